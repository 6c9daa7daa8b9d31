/*
 * Converts angles to eighths of the circle and path positions to cells with sixteenths, with fixed
 * results for unusable floats.
 */
#include "mode/game/cellgeometry.h"

#include "resource/floattoint.h"

#include <cmath>
#include <limits>

int DirectionFromAngle(float angleDegrees)
{
    constexpr std::int64_t kHalfTurn = 180;
    constexpr std::int64_t kEighth = 45;
    const std::int64_t degrees = TruncToInt32(angleDegrees).value_or(0);
    return static_cast<int>((degrees + kHalfTurn) / kEighth % 8);
}

void PathPositionToCellSub(float value, std::int32_t& cell, std::int32_t& sub)
{
    cell = 0;
    sub = 0;
    const double shifted = double(value) + 0.5;
    // Written as a negated comparison so that NaN is caught too.
    if (!(value > 0) || !std::isfinite(shifted) || shifted > double(std::numeric_limits<std::int32_t>::max())) {
        return;
    }
    cell = static_cast<std::int32_t>(shifted);
    // For 2.75 the shifted value is 3.25: cell 3, sub 4.
    sub = static_cast<std::int32_t>((shifted - cell) * 16.0);
}
