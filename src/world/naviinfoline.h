#pragma once

#include <cstdint>
#include <string>

// One line of the navigation window's destination panel: font kind (1 map titles, 2 NPC and
// monster texts), position in the panel, text and colours (0x00RRGGBB).
struct NaviInfoLine {
    std::int32_t font = 1;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::string text;
    std::uint32_t color = 0;
    std::uint32_t shadowColor = 0;
};
