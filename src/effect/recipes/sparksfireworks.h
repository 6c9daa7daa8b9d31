#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Spark primitives of four layers, one spark each: thunder and pop sparks about the master,
// sparks at the launch target, and the pieces of the fireworks (glitter, pops thrown outwards,
// rising shells). The thunder, pop, arc and target sparks follow the master on every call; the
// others use the effect's position as it is.
namespace recipe {

// Four delayed thunder sparks about the effect on frame 0 (kind 59).
void LaunchThunderSparks(CQenEffect& effect);
// Four sparks at the launch vector with two textures by variant, on frame 0 (kind 59).
void LaunchBallSparks(CQenEffect& effect, std::string_view unusedTexture, std::int8_t variant);
// A stream of pop sparks on every fourth frame from 0 to 80 (variant 2: 40 to 120) (kind 59).
void LaunchPopSparks(CQenEffect& effect, std::string_view unusedTexture, std::int8_t variant);
// Four pops thrown outwards within the quarter that starts at `angle`, on the fireworks' start
// frame (kind 94).
void LaunchFireworkPops(CQenEffect& effect, std::string_view texture, std::int16_t angle, std::int8_t variant);
// One 135-degree arc over the effect on frame 35 (kind 95).
void LaunchArcFlash(CQenEffect& effect, std::string_view texture);
// Slowly rising glitter on the fireworks' start frame (kind 96): one layer for variant 0, four
// for variant 1, none (an empty primitive) for any other.
void LaunchFireworkGlitter(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Thirty white glitter primitives (LaunchFireworkGlitter) at once.
void LaunchFireworkGlitterBurst(CQenEffect& effect, std::int8_t variant);
// The whole fireworks burst, called on every frame: 30 glitter primitives, then four pops
// (peong 1, 2, 3, 2) for each quarter, 16 pop primitives in all, on the start frame only.
void LaunchFireworksBurst(CQenEffect& effect, std::int8_t variant);
// Four firework shells on frame 0 (kind 52); afterwards the effect's x is 15 lower, and the
// shells start from that shifted position.
void LaunchFireworkShells(CQenEffect& effect);
// Four delayed sparks at the launch target that fly on away from the master (kind 45).
void LaunchTargetSparks(CQenEffect& effect);

// The frame on which the fireworks' pieces leave: 35 for variant 0, 0 for variant 1, else the
// variant itself.
int FireworkStartFrame(std::int8_t variant);

} // namespace recipe
