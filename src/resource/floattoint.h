#pragma once

#include <cstdint>
#include <optional>

// Converting a float to an integer is undefined when the value is NaN or out of range, and
// positions and sizes from files and callers can be either. Every such conversion goes here.
// Inline: the drawing code converts every vertex colour through it.

// The value truncated towards zero, or nothing when it is NaN or does not fit 32 bits.
inline std::optional<std::int32_t> TruncToInt32(float value)
{
    // 2^31 is exact in float; the negated test also rejects NaN.
    if (!(value > -2147483904.0f && value < 2147483648.0f)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The same for a double.
inline std::optional<std::int32_t> TruncToInt32(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}
