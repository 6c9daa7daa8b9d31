#pragma once

#include "3dlib/renderer.h"
#include "actor/screenpixels.h"

#include <cstdint>

// Widens the pick span [low, high] to at least `minimum` pixels, half of the shortfall on
// each side (integer halving), so that tiny sprites can still be pointed at. Any float is
// taken: the span's length counts in screen pixels.
inline void WidenPickSpan(float& low, float& high, int minimum)
{
    const std::int64_t size = ScreenPixels(high - low);
    if (size < minimum) {
        const std::int64_t half = (minimum - size) / 2;
        low -= static_cast<float>(half);
        high += static_cast<float>(half);
    }
}

// The least pick size of a sprite: `base` pixels on a 640-pixel-wide screen, scaled by the
// renderer's horizontal scale as it is at each registration, since the screen may change size
// while the program runs; `base` itself without a renderer.
inline int ScaledPickMinimum(int base)
{
    return g_Renderer ? ScreenPixels(float(base) * g_Renderer->GetScaleX()) : base;
}

// The screen scale of a point that a pick box, not a sprite, is sized by: the renderer's
// projection scale at that depth over the fixed divisor 1.34, whatever the screen's height.
inline float PickScreenScale(float rhw)
{
    return g_Renderer ? g_Renderer->GetScreenScale(rhw) / 1.34f : 1.0f;
}
