#pragma once

#include <cstdint>
#include <optional>

// Converting a float to an integer is undefined when the value is NaN or out of range, and
// positions and sizes from files and callers can be either. Every such conversion goes here.

// The value truncated towards zero, or nothing when it is NaN or does not fit 32 bits.
std::optional<std::int32_t> TruncToInt32(float value);
