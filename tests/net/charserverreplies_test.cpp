/*
 * Checks the readers that turn character-server replies into records, lists and small answer
 * structures. CharReplyRecord builds one record, and CharReplyList puts head bytes and records
 * behind a header whose length it fills in last; the tests feed the result to a reader and compare
 * what comes out. The record lists are tried at, below and beyond their limits, because the packet
 * kinds differ in how they treat leftover bytes. The remaining tests cover the paged record
 * defaults, map name clearing, and the deletion, password, map state and blocked character
 * answers. No state passes from one test to another.
 */
#include "net/charserverreplies.h"

#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using CharReplyBytes = std::vector<std::uint8_t>;
using CharReplyRec = SCharacterRecord;

// The map name is copied without a length check or an ending zero, so it must fit its 16-byte
// field. Shorter names end properly only because the rest of the field is zero.
SCharacterRecord CharReplyRecord(std::uint32_t id, std::uint8_t slot, std::string_view mapName = "town01.gat")
{
    SCharacterRecord record;
    record.Set<std::uint32_t>(CharReplyRec::kCharacterId, id);
    record.Set<std::uint8_t>(CharReplyRec::kSlot, slot);
    record.SetName("char" + std::to_string(id));
    std::copy(mapName.begin(), mapName.end(), record.bytes.begin() + CharReplyRec::kMapName);
    return record;
}

// A variable packet: the id, the total length, the head bytes and the records.
CharReplyBytes CharReplyList(
    std::uint16_t id, const CharReplyBytes& head, const std::vector<SCharacterRecord>& records, std::size_t tail = 0)
{
    // The length goes in as 0 here and is overwritten once the whole packet is built.
    CharReplyBytes packet = ByteWriter().U16(id).U16(0).Data();
    packet.insert(packet.end(), head.begin(), head.end());
    for (const SCharacterRecord& record : records) {
        packet.insert(packet.end(), record.bytes.begin(), record.bytes.end());
    }
    // The tail stands for leftover bytes after the last record and counts towards the length.
    packet.resize(packet.size() + tail, 0x5A);
    // Low byte first, header included: 4 bytes of header, 23 of head, two records of 155 and a
    // tail of 10 make 347, or 0x015B, stored as 5B 01.
    packet[2] = static_cast<std::uint8_t>(packet.size());
    packet[3] = static_cast<std::uint8_t>(packet.size() >> 8);
    return packet;
}

// Ids count up from 150000 and the slot equals the index, so each record differs from its
// neighbours and a shifted read shows.
std::vector<SCharacterRecord> CharReplyRecords(std::size_t count)
{
    std::vector<SCharacterRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        records.push_back(CharReplyRecord(static_cast<std::uint32_t>(150000 + i), static_cast<std::uint8_t>(i)));
    }
    return records;
}

// The billing block: a lead byte and three values in network byte order.
CharReplyBytes CharReplyBilling()
{
    // After the lead byte 9 come 1, 0x12345678 and 0xFFFFFFFE, high byte first, then seven more
    // bytes: 20 in all.
    return { 9, 0, 0, 0, 1, 0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFE, 1, 2, 3, 4, 5, 6, 7 };
}

TEST(CharServerReplies, CharacterListsTakeWholeRecordsUpToTheirCapacity)
{
    const std::vector<SCharacterRecord> two = CharReplyRecords(2);
    CharReplyBytes head006B = CharReplyBilling();
    // This packet's head is 23 bytes, three more than the billing block, so the records start at
    // offset 27.
    head006B.resize(23, 0);

    // Ten bytes are too few for a third record: the two whole ones are kept and the remainder is
    // reported beside them.
    const SCharacterList withRemainder = ReadCharacterList(CharReplyList(0x006B, head006B, two, 10));
    ASSERT_EQ(withRemainder.records.size(), 2u);
    EXPECT_EQ(withRemainder.records[1].bytes, two[1].bytes);
    EXPECT_EQ(withRemainder.sizeError, "CHARACTER_INFO size error!! character num : 2  CHARACTER_INFO size : 155");
    ASSERT_TRUE(withRemainder.hasBilling);
    EXPECT_EQ(withRemainder.billing.values, (std::array<std::uint32_t, 3> { 1, 0x12345678, 0xFFFFFFFE }));
    EXPECT_EQ(withRemainder.billing.bytes[0], 9);

    EXPECT_EQ(ReadCharacterList(CharReplyList(0x006B, head006B, two)).sizeError, "") << "an exact list is no error";

    struct Row {
        const char* name;
        CharReplyBytes packet;
        std::size_t records;
        bool sizeError;
    };
    // No list gives more than 68 records, and cutting it there is no size error. Only 0x006B
    // reports a bad size: 0x028B and 0x0448 drop a remainder silently, even 154 bytes, one short
    // of a record.
    const Row rows[] = {
        { "0x006B with 80 records", CharReplyList(0x006B, head006B, CharReplyRecords(80)), 68, false },
        { "0x006B shorter than its head", CharReplyList(0x006B, CharReplyBytes(20, 0), {}), 0, true },
        { "0x028B", CharReplyList(0x028B, CharReplyBytes(20, 0), two, 100), 2, false },
        { "0x028B shorter than its head", CharReplyList(0x028B, CharReplyBytes(10, 0), {}), 0, false },
        { "0x028B with 70 records", CharReplyList(0x028B, CharReplyBytes(20, 0), CharReplyRecords(70)), 68, false },
        { "0x0448", CharReplyList(0x0448, {}, two, 154), 2, false },
        { "0x0448 with 69 records", CharReplyList(0x0448, {}, CharReplyRecords(69)), 68, false },
    };
    for (const Row& row : rows) {
        const SCharacterList list = ReadCharacterList(row.packet);
        EXPECT_EQ(list.records.size(), row.records) << row.name;
        EXPECT_EQ(!list.sizeError.empty(), row.sizeError) << row.name;
    }
    // The count in the text is that of the whole records read, here 0 because the packet ends
    // inside its head.
    EXPECT_EQ(ReadCharacterList(CharReplyList(0x006B, CharReplyBytes(20, 0), {})).sizeError,
        "CHARACTER_INFO size error!! character num : 0  CHARACTER_INFO size : 155");
}

TEST(CharServerReplies, PagesAreWholeOrRefused)
{
    EXPECT_EQ(ReadCharacterPage(CharReplyList(0x099D, {}, CharReplyRecords(3))).records.size(), 3u);
    const SCharacterList empty = ReadCharacterPage(CharReplyList(0x099D, {}, {}));
    EXPECT_TRUE(empty.records.empty());
    EXPECT_EQ(empty.sizeError, "") << "an empty page ends the list, it is no error";

    // One byte beyond two whole records is enough to lose both, unlike the lists above, which keep
    // what is whole.
    const SCharacterList partial = ReadCharacterPage(CharReplyList(0x099D, {}, CharReplyRecords(2), 1));
    EXPECT_TRUE(partial.records.empty()) << "a page with a remainder is refused whole";
    EXPECT_EQ(partial.sizeError, "CHARACTER_INFO size error!! CHARACTER_INFO size : 155");
    // A packet that ends after its id, before the length field, is reported as an error too.
    EXPECT_FALSE(ReadCharacterPage(CharReplyBytes { 0x9D, 0x09 }).sizeError.empty());
}

TEST(CharServerReplies, PagedRecordDefaults)
{
    SCharacterRecord record = CharReplyRecord(1, 0);
    // 99 gives way to the second argument, 1, which the check below expects.
    record.Set<std::uint8_t>(CharReplyRec::kSex, 99);
    // The field arrives as seconds still to run and becomes a point in time: 3600 is added to the
    // current time passed in.
    record.Set<std::uint32_t>(CharReplyRec::kDeleteTime, 3600);
    // With job 4003 a kLook9 of 0 becomes 1; the second record shows that job 4008 keeps its
    // value.
    record.Set<std::int16_t>(CharReplyRec::kJob, 4003);
    record.Set<std::int16_t>(CharReplyRec::kLook9, 0);
    // A current time past 2038 stays right: the seconds are unsigned.
    ApplyPagedRecordDefaults(record, 1, 0x90000000u);
    EXPECT_EQ(record.Get<std::uint8_t>(CharReplyRec::kSex), 1);
    EXPECT_EQ(record.Get<std::uint32_t>(CharReplyRec::kDeleteTime), 0x90000000u + 3600);
    EXPECT_EQ(record.Get<std::int16_t>(CharReplyRec::kLook9), 1);

    SCharacterRecord plain = CharReplyRecord(2, 1);
    plain.Set<std::uint8_t>(CharReplyRec::kSex, 0);
    plain.Set<std::int16_t>(CharReplyRec::kJob, 4008);
    plain.Set<std::int16_t>(CharReplyRec::kLook9, -3);
    // Comparing all the bytes with this copy also catches a change to a field the test does not
    // name.
    const SCharacterRecord before = plain;
    ApplyPagedRecordDefaults(plain, 1, 1000);
    EXPECT_EQ(plain.bytes, before.bytes) << "sex 0, no deletion time and job 4008 stay as they are";
}

TEST(CharServerReplies, UnsafeRecordMapNamesAreCleared)
{
    // Names holding a slash, a backslash or just ".." come back empty. The last record's name is
    // empty from the start and has to pass unchanged.
    const std::vector<SCharacterRecord> records
        = { CharReplyRecord(1, 0, "town01.gat"), CharReplyRecord(2, 1, "..\\x.gat"), CharReplyRecord(3, 2, "a/b.gat"),
              CharReplyRecord(4, 3, ".."), CharReplyRecord(5, 4, "") };
    const SCharacterList list = ReadCharacterList(CharReplyList(0x0448, {}, records));
    ASSERT_EQ(list.records.size(), 5u);
    const auto mapName = [](const SCharacterRecord& record) {
        const auto* text = reinterpret_cast<const char*>(&record.bytes[CharReplyRec::kMapName]);
        // The length is bounded by the field because a name of full length has no ending zero.
        return std::string(text, strnlen(text, CharReplyRec::kMapNameBytes));
    };
    EXPECT_EQ(mapName(list.records[0]), "town01.gat");
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(mapName(list.records[i]), "") << i;
        // Ids were given from 1 up, so index i holds id i + 1; clearing the name must not drop or
        // move a record.
        EXPECT_EQ(list.records[i].Get<std::uint32_t>(CharReplyRec::kCharacterId), i + 1) << "the record itself stays";
    }
    EXPECT_EQ(mapName(list.records[4]), "");

    // A 16-byte name without its zero is read by its field.
    SCharacterRecord full = CharReplyRecord(6, 0, "abcdefghijkl.gat");
    EXPECT_TRUE(CheckRecordMapName(full));
    EXPECT_EQ(mapName(full), "abcdefghijkl.gat");

    // A single-record packet has no length field: the record follows the two id bytes directly.
    const CharReplyBytes created = ByteWriter().U16(0x006D).Data();
    CharReplyBytes packet = created;
    const SCharacterRecord unsafe = CharReplyRecord(7, 2, "..\\..\\a.gat");
    packet.insert(packet.end(), unsafe.bytes.begin(), unsafe.bytes.end());
    const SCharacterRecord read = ReadCharacterRecordPacket(packet);
    EXPECT_EQ(read.Get<std::uint32_t>(CharReplyRec::kCharacterId), 7u);
    EXPECT_EQ(mapName(read), "");
    // Only two record bytes are present, 1 and 2. They land in the low half of the character id,
    // giving 0x0201, and the rest reads as zero.
    EXPECT_EQ(
        ReadCharacterRecordPacket(CharReplyBytes { 0x6D, 0x00, 1, 2 }).Get<std::uint32_t>(CharReplyRec::kCharacterId),
        0x0201u)
        << "a cut record reads the missing bytes as zeros";
}

TEST(CharServerReplies, PagedHeadAndPageCount)
{
    // Five different values make the order visible: the last two counts are read in swapped order.
    // The billing block follows them at offset 9.
    CharReplyBytes head = ByteWriter().U8(1).U8(2).U8(3).U8(4).U8(5).Data();
    const CharReplyBytes billing = CharReplyBilling();
    head.insert(head.end(), billing.begin(), billing.end());
    const SPagedListHead paged = ReadPagedListHead(CharReplyList(0x082D, head, {}));
    EXPECT_EQ(paged.slotCounts, (std::array<std::uint8_t, 5> { 1, 2, 3, 5, 4 })) << "offsets 4, 5, 6, 8, 7";
    EXPECT_EQ(paged.billing.values[1], 0x12345678u);

    // The reader returns the announced count unchanged; limiting it is left to CapPageCount.
    EXPECT_EQ(ReadPageCount(ByteWriter().U16(0x09A0).U32(1000000000).Data()), 1000000000u);
    // Up to 23 pages pass as announced, and 24 already becomes 23. The largest value would turn
    // negative if it were made signed before the limit is applied.
    for (const auto& [announced, asked] :
        { std::pair { 0u, 0 }, { 3u, 3 }, { 23u, 23 }, { 24u, 23 }, { 1000000000u, 23 }, { 0xFFFFFFFFu, 23 } }) {
        EXPECT_EQ(CapPageCount(announced), asked) << announced;
    }
}

TEST(CharServerReplies, DeleteAndSecurityPasswordAnswers)
{
    const SDeleteReply reserved = ReadDeleteReply(ByteWriter().U16(0x0828).U32(150001).I32(1).U32(86400).Data());
    EXPECT_EQ(reserved.characterId, 150001u);
    EXPECT_EQ(reserved.result, 1);
    EXPECT_EQ(reserved.seconds, 86400u);
    // This answer carries no time, so seconds reads as 0 rather than as leftover data.
    const SDeleteReply deleted = ReadDeleteReply(ByteWriter().U16(0x082A).U32(150002).I32(6).Data());
    EXPECT_EQ(deleted.result, 6);
    EXPECT_EQ(deleted.seconds, 0u);

    const SSecondPasswordState state = ReadSecondPasswordState(ByteWriter().U16(0x08B9).U32(7).U32(8).U16(2).Data());
    EXPECT_EQ(state.value1, 7u);
    EXPECT_EQ(state.value2, 8u);
    EXPECT_EQ(state.state, 2);
    EXPECT_FALSE(state.hasTriesLeft);
    // The same layout with one byte more. hasTriesLeft tells a packet without that byte from one
    // that announces zero tries.
    const SSecondPasswordState tries
        = ReadSecondPasswordState(ByteWriter().U16(0x0AE9).U32(7).U32(8).U16(8).U8(2).Data());
    EXPECT_EQ(tries.state, 8);
    EXPECT_TRUE(tries.hasTriesLeft);
    EXPECT_EQ(tries.triesLeft, 2);

    const SSecondPasswordReply reply = ReadSecondPasswordReply(ByteWriter().U16(0x08BB).U16(1).U32(0xABCD).Data());
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.value1, 0xABCDu);
}

TEST(CharServerReplies, MapStateAndBlockedLists)
{
    ByteWriter records;
    // Each entry is a 4-byte value and a 16-byte name, and a nonzero value leaves the map out. The
    // index still counts the skipped entry, so "open1.gat" is 1, not 0. The third name fills its
    // field without an ending zero.
    records.U32(1).Fixed("closed.gat", 16).U32(0).Fixed("open1.gat", 16).U32(0).Bytes(std::string(16, 'm'));
    const SMapStateList list = ReadMapStateList(CharReplyList(0x0840, records.Data(), {}));
    ASSERT_EQ(list.enterable.size(), 2u);
    EXPECT_EQ(list.enterable[0].index, 1);
    EXPECT_EQ(list.enterable[0].mapName, "open1.gat");
    EXPECT_EQ(list.enterable[1].index, 2);
    EXPECT_EQ(list.enterable[1].mapName, std::string(16, 'm'));
    EXPECT_TRUE(list.sizeError.empty());

    // 21 bytes hold one whole entry of 20 and one byte more, and the entire list is refused.
    const SMapStateList mismatch = ReadMapStateList(CharReplyList(0x0840, CharReplyBytes(21, 0), {}));
    EXPECT_TRUE(mismatch.enterable.empty());
    EXPECT_EQ(mismatch.sizeError, "mismatch MapState size(size = 20)");

    // Every enterable map of one packet is offered; a new list replaces the last.
    ByteWriter many;
    for (int i = 0; i < 300; ++i) {
        many.U32(0).Fixed("m.gat", 16);
    }
    const SMapStateList all = ReadMapStateList(CharReplyList(0x0840, many.Data(), {}));
    ASSERT_EQ(all.enterable.size(), 300u);
    EXPECT_EQ(all.enterable.back().index, 299);


    ByteWriter blocked;
    // Each entry takes 24 bytes, the id and a 20-byte text. A hundred are sent to go past the
    // limit, and the odd byte after them must not cost the entries before it.
    for (int i = 0; i < 100; ++i) {
        blocked.U32(static_cast<std::uint32_t>(150000 + i)).Bytes(std::string(20, 'd'));
    }
    blocked.U8(1);
    const std::vector<SBlockedCharacter> entries = ReadBlockedCharacters(CharReplyList(0x020D, blocked.Data(), {}));
    ASSERT_EQ(entries.size(), kMaxBlockedCharacters);
    // Entry 67 still has its own id, so the entries are taken from the front, in order.
    EXPECT_EQ(entries[67].characterId, 150067u);
    EXPECT_EQ(entries[0].untilText, std::string(20, 'd'));

    // Read as a signed 32-bit number, 0xF0000000 would be negative, a time before 1970.
    const SShutdownNotice notice = ReadShutdownNotice(ByteWriter().U16(0x0986).U32(0xF0000000).I32(2).Data());
    EXPECT_EQ(notice.endTimeUnix, std::int64_t { 0xF0000000 }) << "seconds past 2038 widen, unsigned";
    EXPECT_EQ(notice.kind, 2);
}

} // namespace
