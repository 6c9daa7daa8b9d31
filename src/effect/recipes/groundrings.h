#pragma once

class CQenEffect;

// Recipes built mainly from the world-space ring kinds: flat rings and discs that grow outward
// (kind 12), ring bands lifted into cones and columns (kind 13) and growing domes (kind 14),
// some with sprites or streaks besides.
namespace recipe {

// On frame 0 a large explosion dome that stands for 250 frames.
void ProcessBigExplosion(CQenEffect& effect);
// Blue cones from the master's back on frames 0 and 5, and a yellow ground ring on frame 0.
void ProcessBlueRingPair(CQenEffect& effect);
// A bursting ring and a dome with a wave on frames 7 and 20; the clip's step on every call,
// and false once the frame is past 299.
bool ProcessMagnumBreak(CQenEffect& effect);
// On frame 0 a ring that sets no radius (so it draws nothing) and a rising column; a streak
// flying up every fifth frame (fifteenth with simplified effects).
void ProcessYellowRingBurst(CQenEffect& effect);
// On frame 0 a shrinking blue cone and a rising blue column turning the other way.
void ProcessBlueRings(CQenEffect& effect);
// On frame 0 three nested turning columns, red for texture choice 0, else white.
void ProcessRedRing(CQenEffect& effect, int textureChoice);
// Follows the master: a disc and a wave on frame 0, blessing sprites on 0, 3, 6 and 9, and a
// falling sparkle every fourth frame.
void ProcessBlessing(CQenEffect& effect);
// Ten streaks from the master on frame 0, then from frame 36 a green ring every third frame
// until the effect has shown as many as its level. The rings are counted in the effect's own
// state flag, so each beat shows exactly its level.
void ProcessBlitzBeat(CQenEffect& effect);
// Follows the master: a soft column and a wave on frame 0 (the effect then lasts 100 frames),
// and a sparkle circling upward every ninth frame unless effects are simplified.
void ProcessHeal(CQenEffect& effect);

} // namespace recipe
