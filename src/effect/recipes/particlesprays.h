#pragma once

#include <cstdint>

class CQenEffect;

// Recipes that scatter many small primitives with random settings: spiralling and orbiting
// motes, bouncing sparks, falling ice shards, light rays about the master's screen point,
// rising streaks and dust puffs. Random numbers are drawn in the order the settings are
// written.
namespace recipe {

// A mote every 10th frame; the effect ends at frame 250 whatever its duration was.
void SpawnSpiralMotes(CQenEffect& effect);
// Ten bouncing sparks and the steal wave on frame 0.
void SpawnStealSparks(CQenEffect& effect);
// The storm wave on frame 0, two ice shards on frames 58, 87, 116 and 145 unless effects are
// simplified; the clip step's answer.
bool SpawnStormGustShards(CQenEffect& effect);
// Twenty light rays on frame 0 about the master's screen point; message 63 to the master on
// frame 35.
void SpawnScreenFlareBurst(CQenEffect& effect);
// A growing yellow ring every 20th frame and an orbiting mote every even frame.
void SpawnYellowRingMotes(CQenEffect& effect);
// A 145-frame loop: a glow, blue rings closing in and orbiting motes.
void SpawnBlueRingPulse(CQenEffect& effect);
// A rising streak every even frame; the soul-change wave for variant 3, else the agility wave.
void SpawnSoulChangeSparks(CQenEffect& effect, std::int8_t variant);
// A dust puff every 5th frame.
void SpawnDustPuffs(CQenEffect& effect);
// The same, the effect kept 4.5 above the ground.
void SpawnGroundDustPuffs(CQenEffect& effect);

} // namespace recipe
