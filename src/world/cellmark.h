#pragma once

#include <cstdint>

// A ground cell outlined in a colour (0xAARRGGBB); with a radius, every cell of the square
// from (x - radius, y - radius) to (x + radius, y + radius).
struct SCellMark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t color = 0;
    std::int32_t radius = 0;
};
