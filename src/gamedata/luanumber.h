#pragma once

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
