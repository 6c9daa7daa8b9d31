#pragma once

#include <cstdint>

class CQenEffect;

// Recipes that throw something from the master at the effect's launch vector (its x and z):
// each launches a primitive that flies by itself and aims it.
namespace recipe {

// 1 to 5 bolts by the effect's level (none for another level), leaving on frames 6, 17, 28,
// 39 and 50 and fanning out by their roll; the brighter sprite for a non-zero choice.
void LaunchSoulBolts(CQenEffect& effect, std::int8_t spriteChoice);
// Four spears on frames 0, 4, 8 and 12, each fainter, facing as the master does on screen.
void LaunchSpearVolley(CQenEffect& effect);
// A water ball with a trail on frame 0.
void LaunchWaterBall(CQenEffect& effect);
// A homing core and an animated shell on frame 0; soft twirls for a non-zero choice.
void LaunchThunderBall(CQenEffect& effect, std::int8_t textureChoice);

} // namespace recipe
