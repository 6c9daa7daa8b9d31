#pragma once

class CQenEffect;

// Missile recipes: fireballs and spiralling sparks sent from the master to the horizontal
// point (x, z) of the effect's launch vector, each aimed once when launched, and the fire-arrow
// rain that drops as many arrows beside the master as its level says.
namespace recipe {

// A fireball on frames 20, 24, 28 and 32, each with a wave: the first white, the others fainter
// and orange.
void ProcessFireBall(CQenEffect& effect);
// Three fans of four fireballs on frames 0..3, 6..9 and 12..15: straight at the target, 5
// degrees to one side and 5 to the other; the wave at the listener on frame 5.
void ProcessFireBallVolley(CQenEffect& effect);
// Arrows from frame 12 every ten frames while the level allows (the level becomes a frame
// count on frame 12), sparks every fourth frame where the last arrow is, and a ground ring
// after each landing (the effect's state flag, which the ring clears).
void ProcessFireArrow(CQenEffect& effect);
// On frame 0, `count` red sparks spiralling to the target (none for a count of 0 or less).
void LaunchSparkFan(CQenEffect& effect, int count);
// On frame 0, three blue sparks spiralling to the target.
void LaunchSparkFanWide(CQenEffect& effect);

} // namespace recipe
