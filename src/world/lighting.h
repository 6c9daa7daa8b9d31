#pragma once

#include "resource/floattoint.h"

#include <algorithm>
#include <array>
#include <cstdint>

// The small vector and colour steps that the ground and the model nodes share when they bake
// the world's light into vertex colours.
namespace lighting {

using Vec3 = std::array<float, 3>;

float Dot(const Vec3& a, const Vec3& b);
// The unit vector; a zero (or non-finite) vector stays zero, so the light factor becomes 0
// and the colour the ambient one, never NaN.
Vec3 Normalize(const Vec3& v);

// min(1, diffuse x f + ambient) per channel, with f = max(0, dot(normal, lightDir)).
Vec3 LightFactors(const Vec3& normal, const Vec3& lightDir, const Vec3& diffuse, const Vec3& ambient);

// A colour channel: the value truncated into 0..255 (NaN gives 0). Inline: every vertex
// drawn goes through it.
inline std::uint32_t ColorByte(float value)
{
    return std::uint32_t(std::clamp(TruncToInt32(value).value_or(value > 0.0f ? 255 : 0), 0, 255));
}
// 0xFF000000 | the three bytes trunc(factor x byte) of red, green and blue.
std::uint32_t LitColor(const Vec3& factors, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// The colour with its red, green and blue bytes times the factors (truncated), alpha kept.
inline std::uint32_t Modulate(std::uint32_t argb, const Vec3& factors)
{
    return (argb & 0xFF000000u) | ColorByte(factors[0] * float(argb >> 16 & 0xFF)) << 16
        | ColorByte(factors[1] * float(argb >> 8 & 0xFF)) << 8 | ColorByte(factors[2] * float(argb & 0xFF));
}

} // namespace lighting
