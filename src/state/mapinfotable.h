#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One number of "MapInfoTable.scp": property `column` of map kind `row`.
struct SMapPropertyValue {
    int row = 0;
    int column = 0;
    int value = 0;

    bool operator==(const SMapPropertyValue&) const = default;
};

// "MapInfoTable.scp" holds up to 30 rows of 27 whole numbers, separated by blanks, tabs and
// line ends, with "//" line comments and "/* */" block comments (an open block comment runs
// to the end). The numbers fill the rows in reading order, 27 to a row, whatever the line
// breaks; numbers past row 29 are ignored. A token is read as a decimal number from its
// first 15 bytes (a token that is no number is 0; values beyond the int range are clamped).
// A line may end in CR LF, CR or LF alone.
std::vector<SMapPropertyValue> ScanMapInfoTable(std::span<const std::uint8_t> bytes);
