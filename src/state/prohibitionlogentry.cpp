/*
 * Converts chat-ban records between entries in memory and the bytes of the log; no function here
 * opens a file itself. Reading checks each name before it is stored and keeps the records decoded
 * before the first bad one. Both writers go through PutRecord, so its field order and the reading
 * loop must change together. Appending copies the old records as raw bytes instead of decoding
 * them.
 */
#include "state/prohibitionlogentry.h"

#include "nlib/bytereader.h"

#include <algorithm>
#include <cstring>

namespace {

// Equals the size of the name arrays. ReadName copies up to this many bytes with no other bound,
// so the two must change together.
constexpr std::uint32_t kMaxNameBytes = 32;
// Two length fields, the shortest names (their zeros) and five numbers.
constexpr std::size_t kSmallestRecordBytes = 4 + 1 + 4 + 1 + 5 * 4;

// Without a zero the view covers the whole array and never runs past it. It points into the field,
// so it lives no longer than the entry.
std::string_view FieldText(const std::array<char, 32>& field)
{
    const auto end = std::find(field.begin(), field.end(), '\0');
    return { field.data(), static_cast<std::size_t>(end - field.begin()) };
}

void SetField(std::array<char, 32>& field, std::string_view text)
{
    field.fill('\0');
    // Without a zero, find gives npos, the largest size, and the other two limits decide: a
    // 40-byte name keeps min(npos, 40, 31) = 31 bytes. The last byte thus stays zero.
    const std::size_t length = std::min({ text.find('\0'), text.size(), field.size() - 1 });
    std::copy_n(text.begin(), length, field.begin());
}

// One name field of the file into `field`; false when its length or zero is missing.
bool ReadName(NByteReader& reader, std::array<char, 32>& field)
{
    const std::uint32_t length = reader.ReadU32();
    // The length counts the terminating zero, so even an empty name has length 1.
    if (reader.Failed() || length < 1 || length > kMaxNameBytes) {
        return false;
    }
    const std::span<const std::uint8_t> bytes = reader.ReadSpan(length);
    if (reader.Failed() || std::find(bytes.begin(), bytes.end(), 0) == bytes.end()) {
        return false;
    }
    // Clears what a longer earlier name would leave behind the new one.
    field.fill('\0');
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(field.data()));
    return true;
}

// Shifts the low byte out first, whatever the machine's byte order: 0x01020304 becomes 04 03 02
// 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutName(std::vector<std::uint8_t>& out, std::string_view name)
{
    // "abc" is written with length 4. A terminated field holds at most 31 characters, so the
    // length stays within the 32 that ReadName accepts.
    PutU32(out, static_cast<std::uint32_t>(name.size() + 1));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

void PutRecord(std::vector<std::uint8_t>& out, const ProhibitionLogEntry& entry)
{
    PutName(out, entry.CharName());
    PutName(out, entry.ServerName());
    for (const std::int32_t value : { entry.aid, entry.charId, static_cast<std::int32_t>(entry.minutes), entry.date,
             entry.time }) {
        PutU32(out, static_cast<std::uint32_t>(value));
    }
}

} // namespace

std::string_view ProhibitionLogEntry::CharName() const
{
    return FieldText(charName);
}

std::string_view ProhibitionLogEntry::ServerName() const
{
    return FieldText(serverName);
}

void ProhibitionLogEntry::SetNames(std::string_view character, std::string_view server)
{
    SetField(charName, character);
    SetField(serverName, server);
}

std::vector<ProhibitionLogEntry> ReadProhibitionLogBytes(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    const std::uint32_t count = reader.ReadU32();
    std::vector<ProhibitionLogEntry> entries;
    if (reader.Failed()) {
        return entries;
    }
    // The count comes from the file, so the bytes left limit the reservation: with 300 bytes left,
    // at most 300 / 30 = 10 entries are reserved, however large the count.
    entries.reserve(std::min<std::size_t>(count, reader.Remaining() / kSmallestRecordBytes));
    for (std::uint32_t i = 0; i < count; ++i) {
        ProhibitionLogEntry entry;
        if (!ReadName(reader, entry.charName) || !ReadName(reader, entry.serverName)) {
            break;
        }
        entry.aid = reader.ReadI32();
        entry.charId = reader.ReadI32();
        entry.minutes = reader.ReadU32();
        entry.date = reader.ReadI32();
        entry.time = reader.ReadI32();
        if (reader.Failed()) {
            break;
        }
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::uint8_t> AppendProhibitionLogRecord(
    std::optional<std::span<const std::uint8_t>> file, const ProhibitionLogEntry& entry)
{
    std::vector<std::uint8_t> out;
    std::uint32_t count = 0;
    std::span<const std::uint8_t> records;
    // With no file, or one under 4 bytes, the count stays 0 and no old records are copied, so the
    // result holds just the new record.
    if (file && file->size() >= 4) {
        NByteReader reader(*file);
        count = reader.ReadU32();
        records = file->subspan(4);
    }
    PutU32(out, count + 1);
    out.insert(out.end(), records.begin(), records.end());
    PutRecord(out, entry);
    return out;
}

std::vector<std::uint8_t> MakeProhibitionLogBytes(std::span<const ProhibitionLogEntry> entries)
{
    std::vector<std::uint8_t> out;
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const ProhibitionLogEntry& entry : entries) {
        PutRecord(out, entry);
    }
    return out;
}
