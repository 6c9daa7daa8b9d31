#pragma once

#include <cmath>

// Sine and cosine of an angle in radians and the square root, computed in double precision
// and rounded to float, as the whole 3-D code takes them.
inline float SinF(float radians)
{
    return float(std::sin(double(radians)));
}
inline float CosF(float radians)
{
    return float(std::cos(double(radians)));
}
inline float SqrtF(float value)
{
    return float(std::sqrt(double(value)));
}
