#pragma once

#include "state/companionname.h"

#include <array>
#include <cstdint>

// The mercenary as its information window shows it, filled by the mercenary packets. Plain
// record.
struct SMercInfo {
    SCompanionName name;
    std::array<std::int32_t, 8> stats {};
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int32_t job = -1; // -1: the player has no mercenary
    std::int32_t level = 0;
    std::int32_t sp = 0;
    std::int32_t maxSp = 0;
    std::int32_t faith = 0;
    std::int32_t summonCount = 0;
    std::int32_t killCount = 0;
    std::uint32_t contractEnd = 0; // Unix seconds
};
