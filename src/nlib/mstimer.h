#pragma once

#include <cstdint>

// A span of time on the wrapping 32-bit millisecond clock: a start and a length, never an
// absolute end, so that "is it due" is one unsigned difference that stays right across the
// wrap. `lasting` marks a timer that never runs out.
struct SMsTimer {
    std::uint32_t startMs = 0;
    std::uint32_t lengthMs = 0;
    bool lasting = false;

    void Start(std::uint32_t nowMs, std::uint32_t length)
    {
        startMs = nowMs;
        lengthMs = length;
        lasting = false;
    }
    bool IsDue(std::uint32_t nowMs) const { return !lasting && nowMs - startMs >= lengthMs; }
};
