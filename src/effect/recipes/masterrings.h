#pragma once

#include <cstdint>

class CQenEffect;

// Recipes that put a few primitives at the master and let them grow, turn and fade there:
// rings and discs on the ground or upright, textured quads, flashes and animated sprites.
namespace recipe {

// A red ring shooting forward along the master's facing, on frame 0.
void SpawnForwardRedRing(CQenEffect& effect);
// Eight water panels on frame 0, panel pulses every 10th frame and a disc every 20th.
void SpawnPondRipples(CQenEffect& effect);
// A screen flash with sweeping beams on frame 0, the bash wave on 37, a ring on 50.
void SpawnBashFlare(CQenEffect& effect);
// Three flat rings opening out on frame 0, the wave at the listener.
void SpawnIceRings(CQenEffect& effect);
// A flash every 20th frame and a long crackling blast from frame 10; soft twirls for a
// non-zero choice.
void SpawnPlasmaBlast(CQenEffect& effect, std::int8_t textureChoice);
// An opening blue ring on frame 0.
void SpawnTeleportRing(CQenEffect& effect);
// A shrinking magic circle on the ground, then turns that change direction as the effect ages
// (from frame 300 on); the timeline reads the effect's first live primitive and waits while
// there is none.
void SpawnMagicCircle(CQenEffect& effect);
void SpawnThunderStormSprite(CQenEffect& effect);
// A turning mark on the ground, green at level 11, else paler red with each level; restarts
// at 9998.
void SpawnLockOnMark(CQenEffect& effect);
// A torch sprite scaled and paced by the effect's first two message values (each at least 1).
void SpawnTorchSprite(CQenEffect& effect);
void SpawnWaterSplash(CQenEffect& effect);
void SpawnRingSprite(CQenEffect& effect);

} // namespace recipe
