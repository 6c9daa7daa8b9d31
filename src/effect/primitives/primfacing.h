#pragma once

#include "effect/primitives/effectprim.h"

#include <array>

// Pieces of the camera-facing kinds (part quads, glows, sparks, cards): every step stores the
// camera-facing angles and most take the master's position; every draw lays out flat corners
// in the x-z plane and turns them to the camera. Plain functions; main thread only.

// The camera-facing angles into part 0's and part 1's yaw, then m_pos = the master's position.
void FaceCameraAndFollow(CEffectPrim& prim);
// m_pos = the master's position (kept without a master).
void FollowMaster(CEffectPrim& prim);

// A whole-degree angle brought into 0..359 by one pass: 360 or more loses 360, below 0 gains 360.
int WrapTurn(int degrees);
// The same for the float angles the kinds keep in params (pulse phases, orbit angles).
float WrapTurn(float degrees);
// An int computed from a 16-bit field, saturated back into its range.
std::int16_t Int16Sat(int value);

// Corner k = (cos a_k * r, 0, sin a_k * r) for the whole-degree angles a_k.
SPrimQuad FlatCorners(const std::array<int, 4>& degrees, float radius);
// The square of corners at first, first + 90, first + 180 and first + 270 degrees.
SPrimQuad FlatSquare(int firstDegrees, float radius);
// Turns corners to the camera by part 0's yaw (yaw) and part 1's yaw (pitch).
void TurnToCamera(const CEffectPrim& prim, SPrimQuad& quad);
// Adds a point to every corner.
void MoveQuad(SPrimQuad& quad, const std::array<float, 3>& by);
// The corners in the order B, A, D, C: the texture shown mirrored.
SPrimQuad MirroredOrder(const SPrimQuad& quad);
