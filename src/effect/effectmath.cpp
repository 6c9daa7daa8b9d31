#include "effect/effectmath.h"

#include "3dlib/trigtables.h"

#include <cmath>

void MoveAlongHeading(std::array<float, 3>& point, float headingDegrees, float speed)
{
    const int heading = WholeDegrees(headingDegrees);
    point[0] += GetCos(heading) * speed;
    point[2] += GetSin(heading) * speed;
}

std::int16_t GetDirAngle(float dx, float dz)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return 180;
    }
    // The degree tables are built with pi rounded down, so their cosine of 90 degrees is 3e-7
    // rather than 0; the tolerance keeps the four axis directions on 0, 90, 180 and 270.
    constexpr float kTableTolerance = 1e-6f;
    const float c = dx / length;
    for (int i = 0; i <= 180; ++i) {
        if (c + kTableTolerance >= GetCos(i)) {
            return std::int16_t(dz / length < 0.0f ? 360 - i : i);
        }
    }
    return 180;
}
