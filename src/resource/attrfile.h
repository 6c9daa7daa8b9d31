#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One cell of a cell attribute file, 20 bytes as in the file: the heights of the corners
// (c, r), (c + 1, r), (c, r + 1), (c + 1, r + 1), then the cell type. Types 1 and 5 cannot
// be walked on; the other values are interpreted by the users.
struct CAttrCell {
    float h00 = 0.0f;
    float h10 = 0.0f;
    float h01 = 0.0f;
    float h11 = 0.0f;
    std::int32_t type = 0;
};
static_assert(sizeof(CAttrCell) == 20);

// A cell attribute file ("gat"), little-endian:
//   0  4  magic "VXAT"
//   4  1  major version, must be 1
//   5  1  minor version, at most 2 (1.0, 1.1 and 1.2 share the layout)
//   6  4  width (columns), signed 32-bit
//  10  4  height (rows), signed 32-bit
//  14  20 x width x height  the cells, row by row (cell (c, r) at c + r x width)
struct SAttrFile {
    enum class Status {
        Ok,
        BadMagic, // not a cell attribute file (also an empty or missing file)
        UnsupportedVersion, // readable magic, a version this program does not know
        BadSize, // a cut header, a negative size, or cells the file does not hold
    };

    Status status = Status::BadMagic;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<CAttrCell> cells;
};

// Parses the whole file. Only an Ok result holds cells.
SAttrFile ParseAttrFile(std::span<const std::uint8_t> bytes);
