#pragma once

#include "3dlib/trigtables.h"
#include "effect/primitives/effectprim.h"

#include <array>

// A camera-facing card: the four corners (cos a x r, 0, sin a x r) at the given whole-degree
// angles, turned by CEffectPrim::RotateQuad with the camera-facing yaw and pitch, each plus
// `point`. The glow, bubble and halo kinds build their quads from it.
inline SPrimQuad FacingCard(
    float r, const std::array<int, 4>& angles, int yaw, int pitch, const std::array<float, 3>& point)
{
    SPrimQuad quad;
    for (std::size_t c = 0; c < 4; ++c) {
        quad.p[c] = { GetCos(angles[c]) * r, 0, GetSin(angles[c]) * r };
    }
    CEffectPrim::RotateQuad(quad, yaw, pitch);
    for (auto& p : quad.p) {
        p = { p[0] + point[0], p[1] + point[1], p[2] + point[2] };
    }
    return quad;
}

// The camera-facing card of a primitive: the angles stored in part 0's and part 1's yaw.
inline SPrimQuad FacingCard(
    const CEffectPrim& prim, float r, const std::array<int, 4>& angles, const std::array<float, 3>& point)
{
    return FacingCard(r, angles, prim.m_part[0].yaw, prim.m_part[1].yaw, point);
}

// The square card with corners at 45, 135, 225 and 315 degrees.
constexpr std::array<int, 4> kFacingSquareAngles { 45, 135, 225, 315 };
