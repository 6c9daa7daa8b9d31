#pragma once

class CQenEffect;

// Recipes built from animated sprites (kinds 5, 7 and 21): a poison splash, sparkles from a
// removed trap, sparkle and sight-orb spirals, the burst that ends the sight, rising poison
// bubbles, chimney smoke and falling snow.
namespace recipe {

// One poison splash played once, on frame 0.
void ProcessPoisonHit(CQenEffect& effect);
// Twelve sparkles shooting up on frames 0 and 7, with the trap wave on frame 0.
void ProcessRemoveTrap(CQenEffect& effect);
// A sparkle and its shadow on a turning circle every third frame.
void ProcessSpiralSparkles(CQenEffect& effect);
// A faint sight orb on a turning circle every even frame.
void ProcessSightSpiral(CQenEffect& effect);
// A brighter sight orb with a shadow every even frame.
void ProcessSightSpiralShadowed(CQenEffect& effect);
// Ends the master's running sight (message 109 with 22) on frame 0, then rings of eight orbs
// and eight shadows flying outward on frames 0, 5, 10 and 15, and a yellow ring on frame 10.
void ProcessSightRasher(CQenEffect& effect);
// A rising poison bubble every fifth frame, with the wave on frame 0.
void ProcessPoisonAttackSparks(CQenEffect& effect);
// One to four smoke puffs on frame 0.
void ProcessChimneySmoke(CQenEffect& effect);
// Two flakes about the player (not the master) on every frame that leaves more than 160 of
// the effect's duration; the flakes stay where they started.
void ProcessSnowfall(CQenEffect& effect);

} // namespace recipe
