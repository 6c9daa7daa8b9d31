#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// One chat ban given from this installation, as the client state lists it.
struct ProhibitionLogEntry {
    std::int32_t aid = 0; // account id of the banned character
    std::int32_t charId = 0;
    std::uint32_t minutes = 0;
    std::int32_t date = 0; // year << 16 | month << 8 | day, local time
    std::int32_t time = 0; // hour << 16 | minute << 8 | second
    std::array<char, 32> charName {}; // zero-terminated
    std::array<char, 32> serverName {};

    std::string_view CharName() const;
    std::string_view ServerName() const;
    // Keeps at most 31 bytes of each name, up to its first zero.
    void SetNames(std::string_view character, std::string_view server);
};
static_assert(sizeof(ProhibitionLogEntry) == 84);

// The log file "ProhibitionLog.gd", little-endian: a 32-bit record count, then the records
// back to back. A record: n1 (32-bit, 1..32), the character name's n1 bytes with its zero,
// n2 and the server name likewise, then the account id, character id, minutes, date and
// time (32 bits each).
//
// The records in order. Reading stops at the first record that does not fit the bytes, has a
// name length outside 1..32 or a name without its zero: a bad length puts every later field
// out of step, so the records before it are all that can be trusted.
std::vector<ProhibitionLogEntry> ReadProhibitionLogBytes(std::span<const std::uint8_t> bytes);
// The whole file for a list of entries.
std::vector<std::uint8_t> MakeProhibitionLogBytes(std::span<const ProhibitionLogEntry> entries);
// The file with one more record: the old count plus one, the old records' bytes as they were,
// then the new record. A file too short to hold its count starts anew.
std::vector<std::uint8_t> AppendProhibitionLogRecord(
    std::optional<std::span<const std::uint8_t>> file, const ProhibitionLogEntry& entry);

