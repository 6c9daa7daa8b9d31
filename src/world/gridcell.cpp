/*
 * Turns a world coordinate into a grid index, clamping where the number would overflow.
 */
#include "world/gridcell.h"

#include "resource/floattoint.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::int32_t GridCell(std::int32_t count, float position, float cellSize)
{
    // floor keeps negative positions apart: count 10, position -1 and cellSize 4 give 5 - 1 = 4,
    // not 5.
    const std::int64_t offset = TruncToInt32(std::floor(position / cellSize))
                                    .value_or(position > 0.0f ? std::numeric_limits<std::int32_t>::max()
                                                              : std::numeric_limits<std::int32_t>::min());
    return std::int32_t(std::clamp<std::int64_t>(count / 2 + offset, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
}
