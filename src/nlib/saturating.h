#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Counts, prices and amounts come from the server, and sums of them can pass any integer
// range: such a sum stays at the end of its range instead of overflowing.

// A count or amount computed in 64 bits, held to the int range.
inline int ClampedCount(std::int64_t count)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// a + b, held to the int64 range.
inline std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b)
{
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    if (b > 0 && a > kMost - b) {
        return kMost;
    }
    if (b < 0 && a < kLeast - b) {
        return kLeast;
    }
    return a + b;
}

// What `count` pieces at `price` each add to a total: the product of two ints always fits 64
// bits, the sum is held to the int64 range.
inline std::int64_t AddLineTotal(std::int64_t total, int count, int price)
{
    return SaturatingAdd(total, std::int64_t { count } * price);
}
