/*
 * Sums in 64 bits, then clamps to int; a counter already at its maximum reports no change when
 * more points arrive.
 */
#include "mode/packets/ownpoints.h"

#include <algorithm>
#include <limits>

bool AddOwnPoints(int& counter, std::int32_t amount)
{
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    const auto saturated = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    const bool changed = saturated != counter;
    counter = saturated;
    return changed;
}
