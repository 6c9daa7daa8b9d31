#pragma once

#include "3dlib/matrix.h"
#include "effect/effectmath.h"
#include "effect/particle.h"

#include <array>

// Where a quad particle drawn in mode 0 puts its corners in the world at a camera yaw: the
// corner through the particle's matrix, turned by the yaw and moved to the particle.
inline std::array<std::array<float, 3>, 4> QuadWorldCorners(const CParticle& particle, float yawDegrees)
{
    CMatrix turn;
    turn.MakeYRotation(yawDegrees * kDegreesToRadians);
    turn.AppendTranslation(particle.m_pos.data());
    CMatrix world;
    world.Multiply(particle.m_matrix, turn);
    std::array<std::array<float, 3>, 4> corners {};
    for (std::size_t i = 0; i < 4; ++i) {
        const float corner[3] = { particle.m_corners[i].x, particle.m_corners[i].y, particle.m_corners[i].z };
        corners[i] = world.Apply(corner);
    }
    return corners;
}
