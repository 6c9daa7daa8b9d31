/*
 * Turns the character server's packets into plain structures, with no state kept between calls.
 * Fixed fields are read by offset through CPacketFields, while the lists divide the bytes behind
 * the head by the record size. Character records are copied raw and then go through
 * CheckRecordMapName before a caller sees them. Some lists report a size that does not fit as text
 * in sizeError, so callers should look at that as well as at the records.
 */
#include "net/charserverreplies.h"

#include "net/packetfields.h"
#include "platform/fs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using R = SCharacterRecord;

SBillingBlock ReadBillingBlock(const CPacketFields& fields, std::size_t offset)
{
    SBillingBlock block;
    const std::span<const std::uint8_t> bytes = fields.Field(offset, SBillingBlock::kSize);
    std::copy(bytes.begin(), bytes.end(), block.bytes.begin());
    for (std::size_t i = 0; i < block.values.size(); ++i) {
        const std::size_t at = 1 + 4 * i;
        // Built by shifts, so the result does not depend on the host's byte order: bytes 00 00 01
        // 02 give 258.
        block.values[i] = std::uint32_t { block.bytes[at] } << 24 | std::uint32_t { block.bytes[at + 1] } << 16
            | std::uint32_t { block.bytes[at + 2] } << 8 | block.bytes[at + 3];
    }
    return block;
}

// Whole records from `body`, at most kMaxCharacterRecords, each with its map name checked.
std::vector<SCharacterRecord> ReadRecords(std::span<const std::uint8_t> body)
{
    // The division drops a partial record at the end, and records past the cap are dropped without
    // an error.
    const std::size_t count = std::min(body.size() / R::kSize, kMaxCharacterRecords);
    std::vector<SCharacterRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::copy_n(body.begin() + i * R::kSize, R::kSize, records[i].bytes.begin());
        CheckRecordMapName(records[i]);
    }
    return records;
}

// A format with a single %d simply leaves the second number unused. The sizes are cast to int
// because %d reads an int, not a size_t.
std::string SizeErrorText(const char* format, std::size_t first, std::size_t second = 0)
{
    char text[128] = {};
    std::snprintf(text, sizeof(text), format, static_cast<int>(first), static_cast<int>(second));
    return text;
}

} // namespace

bool CheckRecordMapName(SCharacterRecord& record)
{
    const std::span<std::uint8_t> field = std::span(record.bytes).subspan(R::kMapName, R::kMapNameBytes);
    const auto* text = reinterpret_cast<const char*>(field.data());
    // The length is bounded by the field, as a name that fills all 16 bytes has no ending zero.
    const std::string_view name(text, strnlen(text, field.size()));
    // A name passes when SafeComponent returns it unchanged. An empty one passes too, since there
    // is nothing to clear.
    if (name.empty() || plat::SafeComponent(name) == name) {
        return true;
    }
    std::fill(field.begin(), field.end(), 0);
    return false;
}

SCharacterList ReadCharacterList(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SCharacterList list;
    // The 4-byte head is the one without a billing block; the test below relies on a longer head
    // meaning that there is one.
    std::size_t headBytes = 4;
    switch (fields.Id()) {
    case 0x006B:
        headBytes = 27;
        break;
    case 0x028B:
        headBytes = 24;
        break;
    default:
        break;
    }
    if (headBytes > 4) {
        list.hasBilling = true;
        list.billing = ReadBillingBlock(fields, 4);
    }
    // A packet shorter than its head counts as an empty body; the plain subtraction would wrap to
    // a huge size.
    const std::size_t bodyBytes = packet.size() > headBytes ? packet.size() - headBytes : 0;
    // The second list's records end at the packet's end: bytes past its 24-byte head that make
    // no whole record lead them.
    const std::size_t recordsAt = fields.Id() == 0x028B ? headBytes + bodyBytes % R::kSize : headBytes;
    // A 0x028B packet of 344 bytes has 320 behind its head: 320 % 155 = 10, so its two records
    // start at 34.
    list.records = ReadRecords(fields.Tail(recordsAt));
    // The number in the text counts the whole records in the packet, before the cap is applied.
    if (fields.Id() == 0x006B && (packet.size() < headBytes || bodyBytes % R::kSize != 0)) {
        list.sizeError = SizeErrorText(
            "CHARACTER_INFO size error!! character num : %d  CHARACTER_INFO size : %d", bodyBytes / R::kSize, R::kSize);
    }
    return list;
}

SCharacterList ReadCharacterPage(std::span<const std::uint8_t> packet)
{
    SCharacterList page;
    // The size is tested first because the unsigned subtraction would wrap below 4. Exactly 4
    // bytes make a valid page without records.
    if (packet.size() < 4 || (packet.size() - 4) % R::kSize != 0) {
        page.sizeError = SizeErrorText("CHARACTER_INFO size error!! CHARACTER_INFO size : %d", R::kSize);
        return page;
    }
    page.records = ReadRecords(packet.subspan(4));
    return page;
}

// Changes the record in place and must run once per received record: a second call would add the
// current time to the deletion time again.
void ApplyPagedRecordDefaults(SCharacterRecord& record, std::uint8_t accountSex, std::uint32_t nowUnix)
{
    if (record.Get<std::uint8_t>(R::kSex) == 99) {
        record.Set<std::uint8_t>(R::kSex, accountSex);
    }
    // The page gives the seconds left; 32-bit seconds since 1970 run to 2106 read unsigned.
    if (const auto secondsLeft = record.Get<std::uint32_t>(R::kDeleteTime); secondsLeft != 0) {
        // Zero is skipped, as adding the current time would turn it into a deletion due right now.
        record.Set<std::uint32_t>(R::kDeleteTime, secondsLeft + nowUnix);
    }
    const std::int16_t job = record.Get<std::int16_t>(R::kJob);
    if (job >= 4001 && job <= 4007 && record.Get<std::int16_t>(R::kLook9) < 1) {
        record.Set<std::int16_t>(R::kLook9, 1);
    }
}

SPagedListHead ReadPagedListHead(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SPagedListHead head;
    // The last two are out of packet order: slotCounts[3] comes from offset 8 and slotCounts[4]
    // from offset 7.
    constexpr std::size_t kSlotCountOffsets[] = { 4, 5, 6, 8, 7 };
    for (std::size_t i = 0; i < head.slotCounts.size(); ++i) {
        head.slotCounts[i] = fields.U8(kSlotCountOffsets[i]);
    }
    head.billing = ReadBillingBlock(fields, 9);
    return head;
}

std::uint32_t ReadPageCount(std::span<const std::uint8_t> packet)
{
    return CPacketFields(packet).U32(2);
}

int CapPageCount(std::uint32_t announcedPages)
{
    // The minimum is taken unsigned, before the cast: 0xFFFFFFFF gives 23, whereas as an int it
    // would be -1 and win.
    return static_cast<int>(std::min<std::uint32_t>(announcedPages, kMaxCharacterPages));
}

SCharacterRecord ReadCharacterRecordPacket(std::span<const std::uint8_t> packet)
{
    SCharacterRecord record;
    const std::span<const std::uint8_t> bytes = CPacketFields(packet).Field(2, R::kSize);
    std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
    CheckRecordMapName(record);
    return record;
}

SDeleteReply ReadDeleteReply(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    // One layout serves all three replies; one that ends before offset 10 gives 0 seconds.
    return { fields.U32(2), fields.I32(6), fields.U32(10) };
}

SMapStateList ReadMapStateList(std::span<const std::uint8_t> packet)
{
    constexpr std::size_t kRecordBytes = 20;
    SMapStateList list;
    if (packet.size() < 4 || (packet.size() - 4) % kRecordBytes != 0) {
        list.sizeError = SizeErrorText("mismatch MapState size(size = %d)", kRecordBytes);
        return list;
    }
    const CPacketFields fields(packet);
    const std::size_t count = (packet.size() - 4) / kRecordBytes;
    for (std::size_t i = 0; i < count && list.enterable.size() < kMaxMapStateEntries; ++i) {
        const std::size_t at = 4 + i * kRecordBytes;
        if (fields.U32(at) == 0) {
            // The index counts the skipped records too: if only the third record is enterable, it
            // is stored with index 2, not 0.
            list.enterable.push_back({ static_cast<int>(i), fields.Text(at + 4, 16) });
        }
    }
    return list;
}

SSecondPasswordState ReadSecondPasswordState(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    SSecondPasswordState state;
    state.value1 = fields.U32(2);
    state.value2 = fields.U32(6);
    state.state = fields.U16(10);
    // The flag lets a caller tell zero tries left from a packet that does not carry the number.
    if (fields.Id() == 0x0AE9) {
        state.hasTriesLeft = true;
        state.triesLeft = fields.U8(12);
    }
    return state;
}

SSecondPasswordReply ReadSecondPasswordReply(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    return { fields.U16(2), fields.U32(4) };
}

std::vector<SBlockedCharacter> ReadBlockedCharacters(std::span<const std::uint8_t> packet)
{
    constexpr std::size_t kRecordBytes = 24;
    const CPacketFields fields(packet);
    // Bytes that make no whole record are ignored here without an error text: 50 bytes behind the
    // head give 2 records.
    const std::size_t count = std::min(fields.Tail(4).size() / kRecordBytes, kMaxBlockedCharacters);
    std::vector<SBlockedCharacter> blocked;
    blocked.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + i * kRecordBytes;
        blocked.push_back({ fields.U32(at), fields.Text(at + 4, 20) });
    }
    return blocked;
}

SShutdownNotice ReadShutdownNotice(std::span<const std::uint8_t> packet)
{
    const CPacketFields fields(packet);
    // Widening from the unsigned value keeps late times positive: 0x80000000 becomes 2147483648.
    return { std::int64_t { fields.U32(2) }, fields.I32(6) };
}
