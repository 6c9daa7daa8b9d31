/*
 * Lays out flat quads around the origin, turns and moves them, and refreshes the angles and
 * position they depend on. FaceCameraAndFollow has to run before TurnToCamera, which reads the
 * stored angles from the yaw of parts 0 and 1. Turn a quad before MoveQuad shifts it, as
 * FacingCard does, or the turn would swing the shift as well.
 */
#include "effect/primitives/primfacing.h"

#include "3dlib/trigtables.h"

#include <algorithm>
#include <cstdint>
#include <limits>

void FaceCameraAndFollow(CEffectPrim& prim)
{
    prim.StoreCameraAngles();
    FollowMaster(prim);
}

void FollowMaster(CEffectPrim& prim)
{
    if (const IPrimMaster* master = prim.Master()) {
        prim.m_pos = master->Position();
    }
}

// One pass is enough for inputs from -360 to 719; 725 would come back as 365.
int WrapTurn(int degrees)
{
    if (degrees >= 360) {
        return degrees - 360;
    }
    if (degrees < 0) {
        return degrees + 360;
    }
    return degrees;
}

float WrapTurn(float degrees)
{
    if (degrees >= 360.0f) {
        return degrees - 360.0f;
    }
    if (degrees < 0) {
        return degrees + 360.0f;
    }
    return degrees;
}

// A bare cast would wrap 40000 to -25536; the clamp gives 32767.
std::int16_t Int16Sat(int value)
{
    return std::int16_t(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
        std::numeric_limits<std::int16_t>::max()));
}

SPrimQuad FlatCorners(const std::array<int, 4>& degrees, float radius)
{
    SPrimQuad quad;
    for (std::size_t k = 0; k < 4; ++k) {
        quad.p[k] = { GetCos(degrees[k]) * radius, 0, GetSin(degrees[k]) * radius };
    }
    return quad;
}

SPrimQuad FlatSquare(int firstDegrees, float radius)
{
    return FlatCorners({ firstDegrees, firstDegrees + 90, firstDegrees + 180, firstDegrees + 270 }, radius);
}

void TurnToCamera(const CEffectPrim& prim, SPrimQuad& quad)
{
    CEffectPrim::RotateQuad(quad, prim.m_part[0].yaw, prim.m_part[1].yaw);
}

void MoveQuad(SPrimQuad& quad, const std::array<float, 3>& by)
{
    for (auto& p : quad.p) {
        for (std::size_t axis = 0; axis < 3; ++axis) {
            p[axis] += by[axis];
        }
    }
}

SPrimQuad MirroredOrder(const SPrimQuad& quad)
{
    SPrimQuad out;
    out.p = { quad.p[1], quad.p[0], quad.p[3], quad.p[2] };
    return out;
}
