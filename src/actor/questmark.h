#pragma once

#include <cstdint>

// A quest or notice mark the game mode keeps for a non-player character, filled by the packet
// handlers: the cell, the mark kind (9999: none) and the icon number.
struct SQuestMark {
    std::int16_t cellX = 0;
    std::int16_t cellY = 0;
    std::int16_t kind = 9999;
    std::uint16_t icon = 0;
};

constexpr std::int16_t kNoQuestMark = 9999;
