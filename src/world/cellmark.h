#pragma once

#include <cstdint>

// A ground cell outlined in a colour (0xAARRGGBB).
struct SCellMark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t color = 0;
};
