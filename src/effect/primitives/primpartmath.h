#pragma once

#include "effect/primitives/effectprim.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Small rules that the part-record kinds (rings, squares, walls, strips, fringes, beam,
// shield) share: alpha steps with their floors and caps, turning a start angle, and building
// corner points. Plain functions, no state.

// alpha -= by, not below 0.
inline void FadePartAlpha(SPrimPart& part, int by)
{
    part.alpha = std::int16_t(std::max(part.alpha - by, 0));
}

// alpha += by; an alpha above cap becomes cap.
inline void RaisePartAlpha(SPrimPart& part, int by, int cap)
{
    part.alpha = std::int16_t(std::min(part.alpha + by, cap));
}

// angle + by; 360 or more loses 360 once.
inline std::int16_t TurnDegrees(int angle, int by)
{
    const int turned = angle + by;
    return std::int16_t(turned >= 360 ? turned - 360 : turned);
}

// Calls visit(part, k) for the parts first..last whose state is 1, after adding 1 to the
// part's age.
template <class Visit> void StepLiveParts(CEffectPrim& prim, int first, int last, Visit&& visit)
{
    for (int k = first; k <= last; ++k) {
        SPrimPart& part = prim.m_part[std::size_t(k)];
        if (part.state != 1) {
            continue;
        }
        ++part.age;
        visit(part, k);
    }
}

inline std::array<float, 3> PointSum(const std::array<float, 3>& a, const std::array<float, 3>& b)
{
    return { a[0] + b[0], a[1] + b[1], a[2] + b[2] };
}

inline std::array<float, 3> PointScaled(const std::array<float, 3>& a, float by)
{
    return { a[0] * by, a[1] * by, a[2] * by };
}

inline SPrimQuad MakePrimQuad(const std::array<float, 3>& p0, const std::array<float, 3>& p1,
    const std::array<float, 3>& p2, const std::array<float, 3>& p3)
{
    SPrimQuad quad;
    quad.p = { p0, p1, p2, p3 };
    return quad;
}

// The look of one part quad: alpha, colour, blending (0 additive, 1 alpha), texture slot and
// depth mode, over the whole texture.
inline SQuadLook PartLook(int alpha, int red, int green, int blue, int blendMode, bool absolute = false,
    int textureSlot = 0, int depthMode = 0)
{
    SQuadLook look;
    look.alpha = alpha;
    look.red = red;
    look.green = green;
    look.blue = blue;
    look.blendMode = blendMode;
    look.absolute = absolute;
    look.textureSlot = textureSlot;
    look.depthMode = depthMode;
    return look;
}

// Blend modes of EmitQuad as the part kinds name them.
constexpr int kPartAdditive = 0;
constexpr int kPartAlphaBlend = 1;
