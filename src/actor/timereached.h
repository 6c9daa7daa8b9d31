#pragma once

#include <cstdint>

// Whether the wrapping millisecond clock has reached a moment: now is at or after `moment`
// when the unsigned difference, read as signed, is not negative.
inline bool TimeReached(std::uint32_t now, std::uint32_t moment)
{
    return static_cast<std::int32_t>(now - moment) >= 0;
}

// now + delayMs for a field in which 0 means "unset": a sum of exactly 0 becomes 1.
inline std::uint32_t SetTimeField(std::uint32_t now, std::uint32_t delayMs)
{
    const std::uint32_t moment = now + delayMs;
    return moment == 0 ? 1 : moment;
}
