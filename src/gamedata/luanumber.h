#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A Lua number as the int the program stores: truncated toward zero and clamped to the int
// range, NaN as 0 (a plain cast of an out-of-range double is undefined).
inline int LuaNumberToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<int>(value);
}

// A Lua number as an unsigned 32-bit id: truncated toward zero through a 64-bit value, whose
// low 32 bits are kept; NaN as 0.
inline std::uint32_t LuaNumberToUint32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kLimit = 9.2e18; // inside the int64 range, so the cast is defined
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit)));
}

// A Lua number as a float: values beyond the float range become its largest finite values
// (a plain conversion of those is undefined); NaN stays NaN.
inline float LuaNumberToFloat(double value)
{
    constexpr double kLimit = std::numeric_limits<float>::max();
    return std::isnan(value) ? std::numeric_limits<float>::quiet_NaN()
                             : static_cast<float>(std::clamp(value, -kLimit, kLimit));
}
