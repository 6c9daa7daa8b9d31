/*
 * Turns navigation search results and graph objects into bytes and back. Result blocks carry a
 * count, fixed-width map names and 32-bit text lengths, while object and link records use 16-bit
 * lengths for every text. Writer and reader must keep the same field order, since the bytes carry
 * no field tags. A damaged result block still yields its leading records, but a damaged object or
 * link record yields nothing.
 */
#include "world/navirecords.h"

#include "nlib/bytereader.h"
#include "nlib/bytewriter.h"

#include <limits>

namespace {

// The fixed part before the text: kind, name field, x, y and text length, 4 + 20 + 4 + 4 + 4 = 36
// bytes.
constexpr std::size_t kResultHeadBytes = 4 + SNaviResultRecord::kNameBytes + 4 + 4 + 4;
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint16_t>::max();

// A text with its 16-bit length; a longer text keeps what the length can say.
void PutText(NByteWriter& writer, std::string_view text)
{
    // Cutting comes before the length is written, so the prefix matches the bytes that follow:
    // 70000 characters become 65535.
    text = text.substr(0, kMaxTextBytes);
    writer.U16(static_cast<std::uint16_t>(text.size()));
    writer.Text(text);
}

std::string ReadText(NByteReader& reader)
{
    const std::uint16_t length = reader.ReadU16();
    const auto bytes = reader.ReadSpan(length);
    return std::string(bytes.begin(), bytes.end());
}

SNaviObjectRecord ReadObject(NByteReader& reader)
{
    SNaviObjectRecord record;
    record.kind = reader.ReadI32();
    record.value = reader.ReadI32();
    record.x = reader.ReadI32();
    record.y = reader.ReadI32();
    record.name = ReadText(reader);
    record.name2 = ReadText(reader);
    record.mapName = ReadText(reader);
    return record;
}

} // namespace

std::vector<std::uint8_t> WriteNaviResultBlock(std::span<const SNaviResultRecord> records)
{
    // The count precedes the records but is known only after the skips, so the records gather in a
    // buffer of their own.
    NByteWriter body;
    std::uint32_t count = 0;
    for (const SNaviResultRecord& record : records) {
        // The longest name kept has 19 characters, leaving one byte of the field for the zero.
        if (record.mapName.size() >= SNaviResultRecord::kNameBytes) {
            continue;
        }
        body.U32(static_cast<std::uint32_t>(record.kind));
        body.FixedText(record.mapName, SNaviResultRecord::kNameBytes);
        body.U32(static_cast<std::uint32_t>(record.x));
        body.U32(static_cast<std::uint32_t>(record.y));
        body.U32(static_cast<std::uint32_t>(record.text.size()));
        body.Text(record.text);
        ++count;
    }
    if (count == 0) {
        return {};
    }
    NByteWriter block;
    block.U32(count);
    block.Bytes(body.Data());
    return block.Take();
}

std::optional<std::vector<SNaviResultRecord>> ReadNaviResultBlock(std::span<const std::uint8_t> block)
{
    if (block.empty()) {
        return std::nullopt;
    }
    std::vector<SNaviResultRecord> records;
    NByteReader reader(block);
    const std::uint32_t count = reader.ReadU32();
    // The count alone sizes nothing: each turn first needs 36 bytes left, so a huge count ends
    // with the data.
    for (std::uint32_t i = 0; i < count && reader.Has(kResultHeadBytes); ++i) {
        SNaviResultRecord record;
        record.kind = reader.ReadI32();
        record.mapName = reader.ReadFixedString(SNaviResultRecord::kNameBytes);
        record.x = reader.ReadI32();
        record.y = reader.ReadI32();
        const std::uint32_t length = reader.ReadU32();
        // The text length is checked before any byte of it is read; the records already gathered
        // are still returned.
        if (!reader.Has(length)) {
            break;
        }
        const auto text = reader.ReadSpan(length);
        record.text.assign(text.begin(), text.end());
        records.push_back(std::move(record));
    }
    return records;
}

void WriteNaviObjectRecord(NByteWriter& writer, const SNaviObjectRecord& record)
{
    writer.U32(static_cast<std::uint32_t>(record.kind));
    writer.U32(static_cast<std::uint32_t>(record.value));
    writer.U32(static_cast<std::uint32_t>(record.x));
    writer.U32(static_cast<std::uint32_t>(record.y));
    PutText(writer, record.name);
    PutText(writer, record.name2);
    PutText(writer, record.mapName);
}

std::vector<std::uint8_t> WriteNaviLinkRecord(const SNaviLinkRecord& record)
{
    NByteWriter writer;
    // The object part comes first, so ReadNaviObjectRecord can also read the front of a link
    // record; it does not ask whether bytes remain.
    WriteNaviObjectRecord(writer, record.object);
    writer.U32(static_cast<std::uint32_t>(record.destX));
    writer.U32(static_cast<std::uint32_t>(record.destY));
    PutText(writer, record.destMapName);
    return writer.Take();
}

std::optional<SNaviObjectRecord> ReadNaviObjectRecord(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    SNaviObjectRecord record = ReadObject(reader);
    // One test covers all the reads above, so it must stay after the last of them.
    if (reader.Failed()) {
        return std::nullopt;
    }
    return record;
}

std::optional<SNaviLinkRecord> ReadNaviLinkRecord(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    SNaviLinkRecord record;
    record.object = ReadObject(reader);
    record.destX = reader.ReadI32();
    record.destY = reader.ReadI32();
    record.destMapName = ReadText(reader);
    if (reader.Failed()) {
        return std::nullopt;
    }
    return record;
}
