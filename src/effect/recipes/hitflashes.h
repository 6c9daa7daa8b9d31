#pragma once

class CQenEffect;

// The short flashes that mark a blow landing on the master: rings facing away from its
// heading with sprays of sparks, or lens flares drawn on the screen at it. They act on their
// frames only (most on frame 0) and keep no state of their own.
namespace recipe {

// A blue ring behind the master, and two sparks each way unless effects are simplified.
void ProcessHitRing(CQenEffect& effect);
// The screen anchor on every call; on frame 0 a wave and eight lens flares in a star, bluish
// for a non-zero tint flag.
void ProcessHitFlares(CQenEffect& effect, int tintFlag);
// Two lens rings and eight shrinking sparks, with a wave.
void ProcessHitLensBurst(CQenEffect& effect);
// The screen anchor on every call; on frame 0 a wave, one lens ring and five shrinking sparks.
void ProcessHitLens(CQenEffect& effect);
// The screen anchor on every call; on frame 0 a wave and two crossed turning flares.
void ProcessHitCrossFlare(CQenEffect& effect);
void ProcessHitCrossFlareSmall(CQenEffect& effect);
// The blue ring with dark sparks, whatever the simplified-effects option says.
void ProcessHitRingDark(CQenEffect& effect);
// A widening yellow ring every 20 frames while the frame is below the effect's repeat count
// times 20, with shrinking sparks from the second ring on.
void ProcessRepeatedHitRings(CQenEffect& effect);

} // namespace recipe
