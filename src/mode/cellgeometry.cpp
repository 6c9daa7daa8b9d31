/*
 * Turns an angle into an eighth of the circle: -180 gives 0, 0 gives 4, and 180 wraps round to 0.
 */
#include "mode/cellgeometry.h"

#include "resource/floattoint.h"

int DirectionFromAngle(float angleDegrees)
{
    constexpr std::int64_t kHalfTurn = 180;
    constexpr std::int64_t kEighth = 45;
    const std::int64_t degrees = TruncToInt32(angleDegrees).value_or(0);
    return static_cast<int>((degrees + kHalfTurn) / kEighth % 8);
}
