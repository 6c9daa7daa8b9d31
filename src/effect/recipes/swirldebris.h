#pragma once

#include <cstdint>

class CQenEffect;

// Many small moving primitives set in motion once at launch: spinning particle trails (kind 8)
// that fly away from the effect, and a field of bouncing stone and ice chips (kind 117) with a
// view shake. None of these takes the master's position.
namespace recipe {

// On frame 0, three particles spun about the line to the launch point.
void LaunchParticleSwirlToTarget(CQenEffect& effect);
// On frames 0..4, three particles round the effect, tinted by variant (0 green-white, 1 light
// grey, 2 dark grey, others white).
void LaunchParticleSwirlBurst(CQenEffect& effect, std::uint8_t variant);
// On frame 0, the view shake and a 5 x 5 field of four chips each: two stone, two ice.
void LaunchStoneIceDebris(CQenEffect& effect);

} // namespace recipe
