#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class NByteWriter;

// The byte forms of the navigation manager's stored results and guide: the result block the
// search window keeps, and the object and link records of the replay snapshot. Replay files
// come from other players, so every reader is bounded: a record that does not fit is refused,
// and no length is trusted. The manager resolves the names in them against its graph.

// One map or cell search result: kind, a map name in a 20-byte field, a cell and the text.
struct SNaviResultRecord {
    static constexpr std::size_t kNameBytes = 20;

    std::int32_t kind = 0;
    std::string mapName;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;

    bool operator==(const SNaviResultRecord&) const = default;
};

// A count and the records. A record whose map name does not fit its field with a terminating
// zero is left out, so the count is that of the records written; no records give no bytes.
std::vector<std::uint8_t> WriteNaviResultBlock(std::span<const SNaviResultRecord> records);
// Nothing for an empty block; otherwise the records up to the count or the first that does
// not fit (a lying count or length ends the list, it never reads past the block).
std::optional<std::vector<SNaviResultRecord>> ReadNaviResultBlock(std::span<const std::uint8_t> block);

// An NPC, monster or link object as stored: its kind, value, cell, two names and its map's
// name, the texts each with a 16-bit length.
struct SNaviObjectRecord {
    std::int32_t kind = 0;
    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string name;
    std::string name2;
    std::string mapName;

    bool operator==(const SNaviObjectRecord&) const = default;
};

// A link: the object record, then the cell and map it leads to.
struct SNaviLinkRecord {
    SNaviObjectRecord object;
    std::int32_t destX = 0;
    std::int32_t destY = 0;
    std::string destMapName;

    bool operator==(const SNaviLinkRecord&) const = default;
};

void WriteNaviObjectRecord(NByteWriter& writer, const SNaviObjectRecord& record);
std::vector<std::uint8_t> WriteNaviLinkRecord(const SNaviLinkRecord& record);
// Nothing when the bytes end inside the record.
std::optional<SNaviObjectRecord> ReadNaviObjectRecord(std::span<const std::uint8_t> bytes);
std::optional<SNaviLinkRecord> ReadNaviLinkRecord(std::span<const std::uint8_t> bytes);
