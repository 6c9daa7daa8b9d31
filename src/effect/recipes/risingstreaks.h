#pragma once

#include <cstdint>

class CQenEffect;

// Bright streaks and shards thrown out of the effect's position: two segment-streak sets over
// the five "super" textures, four white streak fountains that differ in timing, spread and
// aim, and white shards round the launch point. Each streak is one part; a negative start
// frame delays it.
namespace recipe {

// Up to four parts (n; none for n of 0 or less) of four segments each (kind 99).
void LaunchSuperStreaks(CQenEffect& effect, std::int8_t layerCount, std::uint8_t mode);
// The same wider and longer (kind 35).
void LaunchWideSuperStreaks(CQenEffect& effect, std::int8_t layerCount, std::uint8_t mode);
// A white fountain: frames 0 and 1 for variant 1 (its streaks pre-advanced ten steps), 0 to 4
// for variant 3, frame 0 for any other (kind 100).
void LaunchWhiteStreaks(CQenEffect& effect, std::uint8_t variant);
// White streaks starting late, on frames 6 to 9 (kind 100).
void LaunchDelayedWhiteStreaks(CQenEffect& effect, std::uint8_t variant);
// White streaks fanned away from the launch point, on frames 0 to 2 (kind 100).
void LaunchWhiteStreaksAway(CQenEffect& effect, std::uint8_t variant);
// A short burst on frames 0 to 3 (kind 70).
void LaunchWhiteStreakBurst(CQenEffect& effect, std::uint8_t variant);
// Four white shards round the launch point on frame 0; the effect then stands 9 lower
// (kind 43).
void LaunchWhiteShards(CQenEffect& effect, std::uint8_t variant);

} // namespace recipe
