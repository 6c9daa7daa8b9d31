#pragma once

#include "state/companionname.h"

#include <array>
#include <cstdint>

// The homunculus as its information window shows it, filled by the homunculus packets.
// Plain record; the self-feeding flag is the client state's m_homunAutoFeed.
struct SHomunInfo {
    SCompanionName name;
    std::int32_t flags = 0; // bit 0: the window draws the name as text
    std::int32_t level = 0;
    std::int32_t hunger = 0;
    std::int32_t intimacy = 0;
    std::array<std::int32_t, 8> stats {};
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int32_t sp = 0;
    std::int32_t maxSp = 0;
    std::int32_t exp = 0;
    std::int32_t expNeeded = 0;
    std::int32_t job = -1; // -1: the player has no homunculus
};
