#pragma once

#include "effect/effectmath.h"
#include "effect/particle.h"

// The direction in whole degrees (0..359) of segment j of a band strip that spreads over
// `spread` degrees from `start`: the whole step of spread / 20 per segment.
inline int StripDirection(int spread, float start, int j)
{
    return PosMod(WholeDegrees(float(WholeDegrees(float(spread) / 20.0f) * j) + start), 360);
}

// Draws segment j of a band strip of 21 segments: segment 0 only seeds the strip's edge and is
// never drawn; segment j > 0 shows the texture strip u = (j - 1) / 21 .. j / 21 over the whole
// height, in mode 0. The particle's m_index holds j.
inline void DrawStripSegment(CParticle& segment, int option, int depthTest)
{
    constexpr float kStrips = 21.0f;
    const int j = segment.m_index;
    if (j > 0) {
        segment.RenderQuad(0, 0, 1, float(j - 1) / kStrips, float(j) / kStrips, option, depthTest);
    }
}
