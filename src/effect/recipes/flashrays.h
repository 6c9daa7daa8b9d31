#pragma once

class CQenEffect;

// Recipes drawn flat on the screen at the master's screen point: fanning light rays, rings and
// discs, flares and drifting quads, some with world-space sparkles. Each refreshes the effect's
// screen anchor on every call before anything else.
namespace recipe {

// On frame 0 the effect lasts 300 frames, a wave, 20 turning rays and four circling sparkles;
// a second wave on frame 30.
void ProcessAdrenalineRush(CQenEffect& effect);
// Follows the master: a rising flare with a wave on frame 0, and a spark on every even frame;
// the pieces step only on logic steps.
void ProcessIncAgiDex(CQenEffect& effect);
// The same with its own wave and flare; the pieces also step on drawn frames without a logic
// step.
void ProcessIncAgility(CQenEffect& effect);
// A wave on frame 0 and an animated explosion flare on each of frames 0 to 14.
void ProcessNapalmBurst(CQenEffect& effect);
// On frame 0 two waves, the effect lasting 9999 frames and a grey ring band of 40 frames.
void ProcessStoneCurseCast(CQenEffect& effect);
// On frame 0 a wave and a grey ring band for the effect's life.
void ProcessStoneCurse(CQenEffect& effect);
// A sand quad drifting across the screen on every even frame up to 58.
void ProcessSandDrift(CQenEffect& effect);
// Nothing before frame 30; then two waves, a flash disc and 20 light rays. Returns the clip's
// step on every call.
bool ProcessSignumCrucis(CQenEffect& effect);

} // namespace recipe
