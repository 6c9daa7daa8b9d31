#pragma once

#include <cstdint>
#include <string>

// A destination request: kind 0 a cell on the map, 1 the map, 2 the NPC on (x, y), 3 the
// monster of that number. Options: bit 0 services, bit 1 scrolls, bit 2 airship. Quiet keeps
// the navigation window from opening.
struct NaviRequest {
    std::string mapName;
    std::int32_t kind = 0;
    std::uint8_t options = 0;
    std::uint8_t quiet = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t monsterNumber = 0;
};
