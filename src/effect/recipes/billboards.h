#pragma once

class CQenEffect;

// Recipes made of a few textured world-space quads (kind 15) around the master, all launched
// on frame 0: crossed panes turned to the master's back, a turning curse mark, a rising flare
// tinted by variant and a camera-facing fire-ivy picture.
namespace recipe {

// Four green panes swinging in height in a cross behind the master; the effect then lasts 9999
// frames.
void ProcessGreenCross(CQenEffect& effect);
// The same cross, wider, violet and fading in.
void ProcessVioletCross(CQenEffect& effect);
// A curse mark turning above the master's head.
void ProcessCurse(CQenEffect& effect);
// A flare that opens fast, rises and then grows slowly, with the wave and colour of its
// variant (0..8; others white and silent).
void ProcessDetecting(CQenEffect& effect, int variant);
// A wave and a fire-ivy picture facing the camera that rises 25 units over the effect's life.
void ProcessFireIvy(CQenEffect& effect);

} // namespace recipe
