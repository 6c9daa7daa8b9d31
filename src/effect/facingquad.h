#pragma once

class CMatrix;

// The camera angles the quad effects turn their particles by, and the transform of a quad that
// faces the camera. Plain functions over the game view; main thread only.

// The view's pitch (latitude) and yaw (longitude) in degrees; 0 without a game view.
float EffectViewPitch();
float EffectViewYaw();

// Scale(size, size, 1), then a turn about X by the view's pitch: drawn in mode 0, which adds
// the camera's yaw, the quad faces the camera.
void MakeFacingQuadMatrix(CMatrix& matrix, float size);
