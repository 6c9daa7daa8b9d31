#pragma once

#include "resource/floattoint.h"

#include <algorithm>
#include <cstdint>

// Screen positions and sizes come from projecting the world through the camera: a point near
// the eye plane, or a camera placed far away, gives huge or infinite values. In whole pixels
// they are held to +-kScreenPixelLimit, far beyond any screen, so that sums and differences of
// a few of them with window sizes and offsets never leave the int range.
inline constexpr std::int32_t kScreenPixelLimit = 1 << 24;

// The value truncated towards zero and held to the limit; NaN counts 0.
inline std::int32_t ScreenPixels(float value)
{
    constexpr float kLimit = static_cast<float>(kScreenPixelLimit);
    // A NaN passes the clamp unchanged and the checked conversion turns it into 0.
    return TruncToInt32(std::clamp(value, -kLimit, kLimit)).value_or(0);
}
