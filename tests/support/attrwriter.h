#pragma once

#include "resource/attrfile.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes cell attribute files ("gat") for tests, fuzz seeds and benchmarks. Every header field
// is free, so a test can write a wrong magic, version or size; the cells are written as given
// (their count need not match width x height).
struct AttrWriter {
    std::string magic = "VXAT";
    std::uint8_t major = 1;
    std::uint8_t minor = 2;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<CAttrCell> cells;

    // A grid of the size with all cells zero.
    static AttrWriter Grid(std::int32_t width, std::int32_t height);
    CAttrCell& Cell(std::int32_t column, std::int32_t row) { return cells[column + row * width]; }
    std::vector<std::uint8_t> Build() const;
};
