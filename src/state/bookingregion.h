#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CLuaBridge;

// One region of the party booking places, as the data scripts answer "queryRegionInfo" and
// "queryMapInfo": its name and its maps, each with a colour 0x00BBGGRR.
struct SBookingMap {
    std::string name;
    std::uint32_t color = 0;
    bool operator==(const SBookingMap&) const = default;
};

struct SBookingRegion {
    std::string name;
    std::vector<SBookingMap> maps;
    bool operator==(const SBookingRegion&) const = default;
};

// The limits of the scan: a region index is a signed byte and a map index a byte on the wire,
// and a run of failed calls means the functions are broken, not that a region is missing.
inline constexpr std::size_t kMaxBookingRegions = 127;
inline constexpr std::size_t kMaxBookingMapsPerRegion = 256;
inline constexpr int kMaxBookingCallFailuresInRow = 32;

// Asks the scripts for region numbers firstRegion, firstRegion + 1, ... until one has no name,
// and for each region found its maps 1, 2, ... until one has no name. The table is kept by
// position: the p-th region found and its maps. A failed call skips its number; 32 failures in
// a row, or the limits above, end a scan. The bridge's error boxes are held back during the
// scan and one box tells afterwards what went wrong (failures, or a table cut at a limit).
// Scripts without the two functions give no regions (or regions without maps) and no box.
std::vector<SBookingRegion> LoadRegionTable(CLuaBridge& lua, int firstRegion);
