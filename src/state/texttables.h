#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The records of the client state's small text tables and the scanners that read their files.
// The scanners take the file's bytes and fill records; they touch no global, so each can be
// tested from a few bytes and fuzzed alone.

// A map's record of a per-map table: the world file name and its values as texts (nine camera
// values of "ViewPointTable.txt", four fog values of "fogParameterTable.txt").
struct SMapValueRecord {
    std::string name;
    std::vector<std::string> values;
};

// A rectangle of the world map, in pixels of a 1280 x 1024 screen until ScaleMapPosTable.
struct SMapPosRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int set = 0; // 1 in every stored rectangle
};

using MapPosByName = std::map<std::string, SMapPosRect>;

// The map-position tables, as the client state keeps them.
struct SMapPosTables {
    int groupCount = -1; // -1 until the count line is read
    std::vector<MapPosByName> groups; // groupCount maps
    MapPosByName byName; // over all groups; a later record of a name replaces the earlier one
    std::map<int, SMapPosRect> groupBounds; // the bounding box of each group's rectangles
};

// One saved mini-party entry of the own character.
struct SWindowPos {
    int m_valid = 0; // 1 in stored entries
    int m_key = 0;
    int m_value = 0;
};

// The largest group count a map-position file may announce.
inline constexpr int kMaxMapPosGroups = 1024;
// Character names have at most this many bytes; a longer name in the mini-party file is no
// character's.
inline constexpr std::size_t kMaxCharNameBytes = 23;

// Records of `valueCount` values: every '#' ends a token and every line break starts a new
// one. The first non-empty token of a record is its name, the next `valueCount` tokens its
// values; the text after the last '#' of a line is ignored, and an incomplete record at the
// end is dropped. The records are sorted by name (byte order, equal names in file order).
std::vector<SMapValueRecord> ScanMapValueRecords(std::string_view bytes, std::size_t valueCount);

// Reads "mapPosTable.txt" into `tables`, whose name table, bounds and groups are replaced and
// whose count is kept when set. A count line "N@" (N from 1 to kMaxMapPosGroups, only the
// first one counts) comes before the records; each record is six '#'-ended tokens: group
// number, map name, x1, y1, x2, y2. A change of group number closes the previous group's
// bounding box. Records met before a valid count line or with a group outside 0 to N-1 are
// skipped.
void ScanMapPosTable(std::string_view bytes, SMapPosTables& tables);

// Scales the group rectangles and bounds (not the name table) from 1280 x 1024 to a screen of
// width x height, below a 17-pixel title row: x' = x * w/1280 rounded, y' = y * (h-17)/1024
// rounded, plus 17.
void ScaleMapPosTable(SMapPosTables& tables, int width, int height);

// The entries "{name,valid,key,value}" of the mini-party file whose name is exactly
// `ownName`, in file order and with valid 1. An entry ends at the brace that ends its line,
// and the three numbers are read from its end, so a name holding ',' or a brace still reads;
// an entry without its closing brace ends the scan.
std::vector<SWindowPos> ScanMiniPartyInfo(std::string_view bytes, std::string_view ownName);
