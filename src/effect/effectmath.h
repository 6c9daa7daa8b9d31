#pragma once

#include "3dlib/trigtables.h"
#include "resource/floattoint.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Number rules shared by every effect: float-to-integer conversion of angles, colour packing,
// periodic tests and degree wrapping. Plain functions, no state.

// Degrees to radians, at the precision the effects' turns were tuned with.
constexpr float kDegreesToRadians = 3.141592f / 180.0f;
// A quarter turn in radians: laying a quad flat on the ground.
constexpr float kQuarterTurnRadians = 1.570796f;

// A float angle (or any float used as a whole number) truncated; NaN and values beyond 32 bits
// give 0, where a plain cast would be undefined.
inline int WholeDegrees(float value)
{
    return TruncToInt32(value).value_or(0);
}

// ARGB from an alpha saturated to 0..255 and the low bytes of the colour channels.
inline std::uint32_t PackArgb(int alpha, int red, int green, int blue)
{
    const auto a = std::uint32_t(std::clamp(alpha, 0, 255));
    return (a << 24) | ((std::uint32_t(red) & 0xFFu) << 16) | ((std::uint32_t(green) & 0xFFu) << 8)
        | (std::uint32_t(blue) & 0xFFu);
}

// The same with a float alpha (truncated).
inline std::uint32_t PackArgb(float alpha, int red, int green, int blue)
{
    return PackArgb(WholeDegrees(alpha), red, green, blue);
}

// True on every period-th counter value (0 included); never for a period of 0 or less, which
// recipes may leave unset.
inline bool IsDue(int counter, int period)
{
    return period > 0 && counter % period == 0;
}

// A part byte read as the signed byte some kinds store there.
inline int SignedByte(std::uint8_t value)
{
    return std::int8_t(value);
}

// One pass of +-360: an angle above 360 loses 360, one below 0 gains 360.
inline int WrapDegrees(int degrees)
{
    if (degrees > 360) {
        return degrees - 360;
    }
    if (degrees < 0) {
        return degrees + 360;
    }
    return degrees;
}

// The remainder of value / modulus in 0..modulus - 1; 0 for a modulus of 0 or less.
inline int PosMod(int value, int modulus)
{
    if (modulus <= 0) {
        return 0;
    }
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

// Moves a point along a heading in the ground plane: x += cos * speed, z += sin * speed.
void MoveAlongHeading(std::array<float, 3>& point, float headingDegrees, float speed);

// Visits the whole-degree angles start, start + step, ... up to start + arc (inclusive): the
// segment edges of round shapes. A step of 0 or less visits nothing.
template <class Visit> void ArcWalk(int startDegrees, int arcDegrees, int stepDegrees, Visit&& visit)
{
    if (stepDegrees <= 0) {
        return;
    }
    for (int d = 0; d <= arcDegrees; d += stepDegrees) {
        visit(startDegrees + d);
    }
}
