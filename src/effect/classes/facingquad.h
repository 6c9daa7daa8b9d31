#pragma once

// The transform of a quad that faces the camera, by the view's angles (EffectViewPitch and
// EffectViewYaw, beside the game view). Main thread only.
#include "effect/particle.h"

class CMatrix;

// Scale(size, size, 1), then a turn about X by the view's pitch: drawn in mode 0, which adds
// the camera's yaw, the quad faces the camera.
void MakeFacingQuadMatrix(CMatrix& matrix, float size);
