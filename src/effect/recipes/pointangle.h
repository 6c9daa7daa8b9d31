#pragma once

#include <cmath>

namespace recipe {

// The direction in degrees, in [0, 360), from the point (x1, z1) to the point (x2, z2): 0 is
// toward negative z and angles grow toward positive x. Two equal points give 0.
inline float GetPointAngle(float x1, float z1, float x2, float z2)
{
    const float degrees = float(std::atan2(double(x2 - x1), double(-(z2 - z1))) * 180.0 / 3.141592);
    return degrees < 0 ? degrees + 360 : degrees;
}

} // namespace recipe
