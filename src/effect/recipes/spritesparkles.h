#pragma once

#include <array>

class CQenEffect;

// Recipes drawn with sprite primitives (kinds 5, 6 and 7): particles scattered with random
// headings, speeds and sizes, each given its sprite pair and motion when it is launched, which
// then animate themselves. The routines only choose when to launch and with which numbers.
namespace recipe {

// Follows the master; on frame 0 a wave and the water-drawing sprite for the effect's life.
void ProcessAqua(CQenEffect& effect);
// Drops circling down around the master on every fifth frame from 65 to 135, a wave on 70.
// The effect's duration is forced to 400; false on the frame that reaches it (the clip is then
// not stepped), else the clip's step and true.
bool ProcessAspersio(CQenEffect& effect);
// Follows the master; on frame 0 a looping decoration with a random action, one time in three
// almost invisibly small.
void ProcessChristmasSprite(CQenEffect& effect);
// Five bouncing coins on frame 20 unless effects are simplified; the clip is stepped on every
// call, and the result is true while the frame is below 100.
bool ProcessCoinBurst(CQenEffect& effect);
// One slow particle circling down on frames 0 and 130; each shortens the effect to 200 frames.
void ProcessSlowOrbit(CQenEffect& effect);
// A red breath sprite on frame 0.
void ProcessDarkBreath(CQenEffect& effect);
// A particle rising from the ground on every fifth frame (fifteenth with simplified effects),
// the wave first on frame 0.
void ProcessDetoxication(CQenEffect& effect);
// One smoke puff at the offset from the effect, rising at a random slant and fading over the
// effect's duration.
void LaunchChimneyPuff(CQenEffect& effect, const std::array<float, 3>& offset);
// Follows the master; on frame 0 a smoke puff at the effect's launch vector.
void SpawnChimneySmoke(CQenEffect& effect);
// A green particle rising on every third frame, with waves on frames 0, 5, 11, 18, 26 and 40.
void ProcessEnchantPoison(CQenEffect& effect);
// Poison particles rising: variant 0 every fifth frame with two waves on frame 0, variant 1
// every ninth frame, smaller and silent.
void ProcessPoisonAttack(CQenEffect& effect, int variant);
// One twinkling spark wandering about on frame 0; the effect lasts 140 frames.
void ProcessWanderingSpark(CQenEffect& effect);

} // namespace recipe
