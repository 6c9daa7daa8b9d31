#pragma once

#include <cstdint>

// The own elemental spirit as its information and parameter packets give it: its id (-1 while
// there is none) and the values of parameter codes 5 to 8 (hit points, their maximum, spell
// points, their maximum), which its gauge shows. Plain record.
struct SElementalInfo {
    std::int32_t id = -1;
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int32_t sp = 0;
    std::int32_t maxSp = 0;
};
