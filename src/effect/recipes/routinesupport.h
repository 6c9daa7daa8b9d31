#pragma once

#include "effect/primitives/effectprim.h"
#include "effect/recipes/recipesteps.h"
#include "effect/scripted/qeneffect.h"
#include "state/clientstate.h"

#include <array>
#include <cstddef>
#include <string>

// Small set-up steps that several routine families of the scripted effects share on top of
// the recipe steps: reading the simplified-effects option, placing a primitive by its own
// turn, and the ring kinds' turn built once from their angles.
namespace recipe {

inline bool SimplifiedEffects()
{
    return g_clientState.m_cmdMinEffect != 0;
}

// The primitive's centre offset: the point turned by its matrix, then raised by `rise`.
inline void OffsetTurned(CEffectPrim& prim, const std::array<float, 3>& point, float rise = 0)
{
    TransformPoint(prim.m_baseOffset, point, prim.m_matrix);
    prim.m_baseOffset[1] += rise;
}

// The primitive's matrix from its pitch, then its heading (the ring kinds rebuild it each
// frame from the two angles; a routine builds it once at launch).
inline void TiltAsSet(CEffectPrim& prim)
{
    SetPitch(prim, prim.m_pitch);
    ThenHeading(prim, prim.m_angle);
}

// A solid chunk's turn from its pitch and heading, kept twice: the chunk kind draws with the
// copy.
inline void OrientChunk(CEffectPrim& prim)
{
    TiltAsSet(prim);
    prim.m_matrix2 = prim.m_matrix;
}

inline void SetPrimColor(CEffectPrim& prim, const std::array<int, 3>& color)
{
    prim.m_red = color[0];
    prim.m_green = color[1];
    prim.m_blue = color[2];
}

// The vector becomes the primitive's velocity and is added once to its offset.
inline void StartAhead(CEffectPrim& prim, const std::array<float, 3>& vector)
{
    TransformPoint(prim.m_vec, vector, prim.m_matrix);
    for (std::size_t axis = 0; axis < 3; ++axis) {
        prim.m_offset[axis] += prim.m_vec[axis];
    }
}

// A light ray on the screen (kind 3) 40 pixels above the anchor, lasting `duration` frames, at
// a random angle and turning at a random speed that slows to a stop by its end; the routine
// sets its width and length.
CEffectPrim* LaunchLightRay(CQenEffect& effect, int duration);
// Twenty such rays fading in to 200 and out over the last third of their life, each a random
// width and length, growing by (grow + a random 0..29) / 10 a frame.
void LaunchBurstRays(CQenEffect& effect, int duration, int grow);

// The direction from the effect's target point (its launch vector) to the effect as the
// camera sees it, 0..359: the camera's heading added (0 without a game mode).
int ViewDirection(const CQenEffect& effect);
// The sprite action of a direction's quadrant: 0..89, 90..179, 180..269 and 270..359.
inline int QuadrantAction(int direction, const std::array<int, 4>& actions)
{
    return actions[std::size_t(direction / 90)];
}

// A sprite (kind 5) that flies from the master to the effect's target point (its launch
// vector's x and z) in its 20 frames and ends within 3 units of it: centred 15 above its point,
// turned toward the target after `facingShift` degrees were added to its facing (brought into
// 0..360), scale 1, one step per frame. With `alongFlight` its picture turns along the flight
// (flag 0x20, facing 180 minus itself). The routine sets its colour and alpha and finishes it;
// null without a world.
CEffectPrim* LaunchFlyingSprite(CQenEffect& effect, const std::string& sprite, float facingShift, bool alongFlight);

} // namespace recipe
