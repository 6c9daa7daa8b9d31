#pragma once

#include <cstdint>

// The screen state the renderer reads beside its own: a kind and a value that the own
// character's statuses set (kind 2 with value 10000 turns the screen over; kind 1 value 1)
// and the game mode reads at world entry. Main thread only.
struct SScreenStatePair {
    std::uint8_t kind = 0;
    std::int32_t value = 0;
};

extern SScreenStatePair g_screenStatePair;
