#pragma once

#include <cstdint>

// The frame a looping count of frame ticks shows: trunc(q) mod n, taken in 64 bits because
// a slowed replay counts far past 32 bits; 0 for a count that is not finite or too large.
inline int LoopFrame(double q, int n)
{
    if (!(q >= 0.0 && q < 9.0e18) || n <= 0) {
        return 0;
    }
    return int(static_cast<std::int64_t>(q) % std::int64_t(n));
}
