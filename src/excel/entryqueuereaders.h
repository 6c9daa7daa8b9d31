#pragma once

#include "gamedata/entryqueueinfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {
class Workbook;
}

// The layout of the entry-queue table's two files and their readers: bytes or a workbook in,
// records out, no file and no box, so that they can be fuzzed alone.

using EntryQueueTable = std::map<std::uint32_t, std::unique_ptr<SEntryQueueInfo>>;

// The spreadsheet: three heading rows, then a record a row with its fields in these columns
// (the key in column 0).
inline constexpr int kEntryQueueHeadingRows = 3;

struct SEntryQueueTextColumn {
    int column;
    std::string SEntryQueueInfo::*field;
};
inline constexpr SEntryQueueTextColumn kEntryQueueTextColumns[] = {
    { 1, &SEntryQueueInfo::name },
    { 2, &SEntryQueueInfo::displayName },
    { 12, &SEntryQueueInfo::text1 },
    { 13, &SEntryQueueInfo::text2 },
    { 14, &SEntryQueueInfo::text3 },
    { 15, &SEntryQueueInfo::text4 },
    { 16, &SEntryQueueInfo::imageName },
};

struct SEntryQueueIntColumn {
    int column;
    int SEntryQueueInfo::*field;
};
inline constexpr SEntryQueueIntColumn kEntryQueueIntColumns[] = {
    { 3, &SEntryQueueInfo::memberLimit },
    { 4, &SEntryQueueInfo::secondCount },
    { 10, &SEntryQueueInfo::ruleValue1 },
    { 11, &SEntryQueueInfo::ruleValue2 },
};

// Columns 5 to 8 feed the four reserved bytes, column 9 the rule kind.
inline constexpr int kEntryQueueFirstByteColumn = 5;
inline constexpr int kEntryQueueLastByteColumn = 9;
std::uint8_t& EntryQueueByteField(SEntryQueueInfo& info, int column);

// The records of a packed entry-queue file, the first of each key kept; nullopt when the
// file is shorter than its count says.
std::optional<EntryQueueTable> ParseEntryQueueBex(std::span<const std::uint8_t> bytes);

// The rows below the headings of the first sheet: the records by key and, in row order, the
// spreadsheet row numbers (counted from 1) whose key was already taken.
struct SEntryQueueSheetRows {
    EntryQueueTable table;
    std::vector<int> duplicateRows;
};
SEntryQueueSheetRows ReadEntryQueueSheet(plat::Workbook& workbook);
