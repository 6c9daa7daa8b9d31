#pragma once

#include <cstdint>

class CQenEffect;

// Animated effect sprites, one primitive per launch: a demonstration sprite, a stream of
// ghosts or bats, and falling sakura petals with fire-arrow sounds.
namespace recipe {

// One demonstration sprite at the master on frame 0; later calls change nothing (kind 51).
void LaunchDemonstrationSprite(CQenEffect& effect);
// One ghost (variant 0) or bat (variants 1 and up; a negative one loads no sprite) on each of
// frames 0 to 9, rising from the master (kind 84).
void LaunchGhostBatSprites(CQenEffect& effect, std::int8_t variant);
// One petal on each of frames 0 to 19 on a circle round the effect, and a fire-arrow wave of a
// random number on each of frames 12 to 15 (kind 124).
void LaunchSakuraPetals(CQenEffect& effect);

} // namespace recipe
