/*
 * Turns the raw bytes of small text files into records by cutting tokens at separators. The two
 * '#' scanners share one rule: a token runs from the last '#' or line break to the next '#', so a
 * break drops unfinished text but not the record being built. Map positions take two steps:
 * ScanMapPosTable fills the tables in 1280 x 1024 coordinates, then ScaleMapPosTable rewrites
 * groups and bounds in place, so a scan is to be followed by one scaling at most. The mini-party
 * scanner works on braces and reads each entry from its right end.
 */
#include "state/texttables.h"

#include "gamedata/luanumber.h"
#include "gamedata/texttablereader.h"

#include <algorithm>
#include <limits>

namespace {

bool IsLineBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

// The first rectangle replaces the box whole, because a zeroed box would hold the minimum at 0; it
// also brings the set mark along.
void IncludeRect(SMapPosRect& box, const SMapPosRect& rect, bool first)
{
    if (first) {
        box = rect;
        return;
    }
    box.x1 = std::min(box.x1, rect.x1);
    box.y1 = std::min(box.y1, rect.y1);
    box.x2 = std::max(box.x2, rect.x2);
    box.y2 = std::max(box.y2, rect.y2);
}

// The record being read by ScanMapPosTable.
struct SMapPosScan {
    bool hasGroup = false;
    bool hasName = false;
    std::string name;
    int coordinates[4] = {};
    int coordinateCount = 0;
    int group = 0;
    bool groupHasRects = false;
    SMapPosRect groupBox;

    void CloseGroup(SMapPosTables& tables)
    {
        // A group whose records were all skipped has no box, so nothing is stored for it.
        if (groupHasRects) {
            tables.groupBounds[group] = groupBox;
        }
        groupHasRects = false;
    }
};

// Adding 0.5 before the conversion rounds: 3 at scale 1.5 gives 4.5, then 5. The limit is compared
// before the offset is added, so a huge value ends at the int maximum instead of overflowing.
int ScaleCoordinate(int value, float scale, int offset)
{
    const float product = static_cast<float>(value) * scale;
    const int scaled = LuaNumberToInt(static_cast<double>(product) + 0.5);
    return scaled > std::numeric_limits<int>::max() - offset ? std::numeric_limits<int>::max() : scaled + offset;
}

void ScaleRect(SMapPosRect& rect, float sx, float sy)
{
    constexpr int kTitleRow = 17;
    rect.x1 = ScaleCoordinate(rect.x1, sx, 0);
    rect.x2 = ScaleCoordinate(rect.x2, sx, 0);
    rect.y1 = ScaleCoordinate(rect.y1, sy, kTitleRow);
    rect.y2 = ScaleCoordinate(rect.y2, sy, kTitleRow);
}

} // namespace

// For valueCount 2, "a#1#2#b#3#" yields one record, a with 1 and 2; b stays incomplete. A
// valueCount of 0 yields none, as the size is compared only after a value was added.
std::vector<SMapValueRecord> ScanMapValueRecords(std::string_view bytes, std::size_t valueCount)
{
    std::vector<SMapValueRecord> records;
    SMapValueRecord record;
    std::size_t tokenStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (IsLineBreak(bytes[i])) {
            tokenStart = i + 1;
        } else if (bytes[i] == '#') {
            const std::string_view token = bytes.substr(tokenStart, i - tokenStart);
            tokenStart = i + 1;
            if (record.name.empty()) {
                record.name = token;
            } else {
                record.values.emplace_back(token);
                if (record.values.size() == valueCount) {
                    records.push_back(std::move(record));
                    record = SMapValueRecord {};
                }
            }
        }
    }
    std::stable_sort(records.begin(), records.end(),
        [](const SMapValueRecord& a, const SMapValueRecord& b) { return a.name < b.name; });
    return records;
}

void ScanMapPosTable(std::string_view bytes, SMapPosTables& tables)
{
    tables.byName.clear();
    tables.groupBounds.clear();
    tables.groups.clear();
    // A count kept from an earlier scan sizes the groups here, since the '@' branch then ignores
    // the file's count line.
    if (tables.groupCount >= 1) {
        tables.groups.resize(static_cast<std::size_t>(tables.groupCount));
    }
    SMapPosScan scan;
    std::size_t tokenStart = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (IsLineBreak(byte)) {
            tokenStart = i + 1;
            continue;
        }
        if (byte != '#' && byte != '@') {
            continue;
        }
        const std::string_view token = bytes.substr(tokenStart, i - tokenStart);
        if (byte == '@') {
            if (tables.groupCount == -1) {
                const int count = ReadLeadingInt(token);
                if (count >= 1 && count <= kMaxMapPosGroups) {
                    tables.groupCount = count;
                    tables.groups.assign(static_cast<std::size_t>(count), MapPosByName {});
                }
            }
            // The token start stays where it is, so a '@' inside a map name remains part of that
            // name.
            continue;
        }
        tokenStart = i + 1;
        if (!scan.hasGroup) {
            const int group = ReadLeadingInt(token);
            if (group != scan.group) {
                scan.CloseGroup(tables);
                scan.group = group;
            }
            scan.hasGroup = true;
        } else if (!scan.hasName) {
            scan.name = token;
            scan.hasName = true;
        } else {
            scan.coordinates[scan.coordinateCount++] = ReadLeadingInt(token);
            if (scan.coordinateCount < 4) {
                continue;
            }
            const SMapPosRect rect { scan.coordinates[0], scan.coordinates[1], scan.coordinates[2], scan.coordinates[3],
                1 };
            // Until a count is known, groups is empty and this fails for each record. The reset
            // below still runs, so the next token is again read as a group number.
            if (scan.group >= 0 && static_cast<std::size_t>(scan.group) < tables.groups.size()) {
                tables.groups[static_cast<std::size_t>(scan.group)][scan.name] = rect;
                tables.byName[scan.name] = rect;
                IncludeRect(scan.groupBox, rect, !scan.groupHasRects);
                scan.groupHasRects = true;
            }
            scan.hasGroup = false;
            scan.hasName = false;
            scan.coordinateCount = 0;
        }
    }
    // The last group has no change of number after it to close its box.
    scan.CloseGroup(tables);
}

// The bottom edge meets the screen's: at height 785, y 1024 becomes 768 + 17 = 785.
void ScaleMapPosTable(SMapPosTables& tables, int width, int height)
{
    const float sx = static_cast<float>(width) / 1280.0f;
    const float sy = static_cast<float>(height - 17) / 1024.0f;
    for (MapPosByName& group : tables.groups) {
        for (auto& [name, rect] : group) {
            ScaleRect(rect, sx, sy);
        }
    }
    for (auto& [group, rect] : tables.groupBounds) {
        ScaleRect(rect, sx, sy);
    }
}

std::vector<SWindowPos> ScanMiniPartyInfo(std::string_view bytes, std::string_view ownName)
{
    std::vector<SWindowPos> entries;
    std::size_t position = 0;
    while (true) {
        const std::size_t open = bytes.find('{', position);
        if (open == std::string_view::npos) {
            break;
        }
        // The writer ends each entry with its line, so a brace inside a name is no entry's end.
        std::size_t close = bytes.find('}', open + 1);
        // In "{a}b,1,5,7}" the first closing brace is followed by b and passed over.
        while (close != std::string_view::npos && close + 1 < bytes.size()
            && std::string_view("\r\n").find(bytes[close + 1]) == std::string_view::npos) {
            close = bytes.find('}', close + 1);
        }
        if (close == std::string_view::npos) {
            break;
        }
        position = close + 1;
        const std::string_view entry = bytes.substr(open + 1, close - open - 1);
        // Searching from the right, "x,y,1,5,7" gives the name "x,y", key 5 and value 7. The zero
        // checks keep the next search from starting at 0 - 1, which would wrap round and search
        // the whole entry again.
        const std::size_t valueComma = entry.rfind(',');
        if (valueComma == std::string_view::npos || valueComma == 0) {
            continue;
        }
        const std::size_t keyComma = entry.rfind(',', valueComma - 1);
        if (keyComma == std::string_view::npos || keyComma == 0) {
            continue;
        }
        const std::size_t validComma = entry.rfind(',', keyComma - 1);
        if (validComma == std::string_view::npos) {
            continue;
        }
        const std::string_view name = entry.substr(0, validComma);
        if (name.size() > kMaxCharNameBytes || name != ownName) {
            continue;
        }
        entries.push_back({ 1, ReadLeadingInt(entry.substr(keyComma + 1, valueComma - keyComma - 1)),
            ReadLeadingInt(entry.substr(valueComma + 1)) });
    }
    return entries;
}
