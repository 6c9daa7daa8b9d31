/*
 * Computes a light factor per colour channel from a surface's direction, then scales colour bytes
 * by it.
 */
#include "world/lighting.h"

#include "3dlib/floatmath.h"

#include <algorithm>
#include <cmath>

namespace lighting {

float Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vec3 Normalize(const Vec3& v)
{
    const float length = SqrtF(Dot(v, v));
    // Written as a negation so that a NaN length is caught too.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return {};
    }
    return { v[0] / length, v[1] / length, v[2] / length };
}

Vec3 LightFactors(const Vec3& normal, const Vec3& lightDir, const Vec3& diffuse, const Vec3& ambient)
{
    // A surface turned away from the light gets 0, leaving just the ambient part. With f = 0.5,
    // diffuse 0.5 and ambient 0.25 the factor is 0.5, which LitColor turns from 255 into 127.
    const float f = std::max(0.0f, Dot(normal, lightDir));
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = std::min(1.0f, diffuse[i] * f + ambient[i]);
    }
    return out;
}

std::uint32_t LitColor(const Vec3& factors, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xFF000000u | ColorByte(factors[0] * float(red)) << 16 | ColorByte(factors[1] * float(green)) << 8
        | ColorByte(factors[2] * float(blue));
}

} // namespace lighting
