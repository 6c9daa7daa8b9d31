#pragma once

class CQenEffect;

// Primitives drawn with a sprite and its action file instead of textured quads: sparks on a
// circle, sprites flying from the master to the effect's target point (its launch vector's x
// and z), a looping sprite, and figures standing around the master.
namespace recipe {

// On frames 0 and 1, a drifting sprite (kind 167) of four sparks a frame, eight directions in
// all, 5 units out; variant 20 draws the second spark sprite, and 9, 10 and 20 pick their look.
void SpawnSpriteCircle(CQenEffect& effect, int variant);
// On frames 0, 2, 4 and 6 a rocket punch flies to the target, the later three as fading
// copies; its action follows the direction from which the camera sees the flight.
void LaunchRocketPunch(CQenEffect& effect);
// The same tinted green, each copy 80 alpha fainter than the one before (the last below 0).
void LaunchGreenRocketPunch(CQenEffect& effect);
// Three bursts of four blue fireballs on frames 0..3, 6..9 and 12..15: straight at the target,
// 5 degrees to one side and 5 to the other; the wave at the listener on frame 5.
void LaunchFireballVolley(CQenEffect& effect);
// The same with paler blues.
void LaunchPaleFireballVolley(CQenEffect& effect);
// One looping sprite (kind 168) launched on frame 0 that lasts as long as the effect; one frame
// before the effect's end both the effect's and the sprite's step counters return to 0, so
// neither ends while the effect is stepped. Only variant 1240 has a sprite.
void SpawnDigitalSpace(CQenEffect& effect, int variant);
// On frames 0..9, a mavka sprite (kind 152) of four wandering copies whose look is `look`.
void SpawnMavkaSprites(CQenEffect& effect, int look);
// One monster figure (kind 153) a frame, up to the variant's count, placed on a circle about
// the master and standing on the ground; all of them end with the effect. Variants 0 to 15
// have their own figures and placements, those above 15 share variant 10's.
void SpawnSummonedMonsters(CQenEffect& effect, int variant);

} // namespace recipe
