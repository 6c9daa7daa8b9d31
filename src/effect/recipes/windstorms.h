#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Wind, sword-slash and storm routines. Most launch one primitive whose four parts are the same
// shape started a few frames apart, so the parts follow each other; the wind cones stretch
// between the effect's two vectors. Every call follows the master except the wind cones'.
namespace recipe {

// Three open wind bands between the launch vector and the second vector, on frame 0 (kind 121).
void LaunchWindCone(CQenEffect& effect, std::string_view texture);
// The same cone drawn dark (its bands in mode 99).
void LaunchMarkedWindCone(CQenEffect& effect);
// Four untextured wind parts travelling toward the target one frame apart (kind 120).
void LaunchWindColumn(CQenEffect& effect, std::int8_t variant);
// Four wind parts circling the actor named by the launch vector's y (kind 122); even variants
// turn one way, odd ones the other.
void LaunchWindSwirl(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four wind parts of random size that curve in toward the actor named by the launch vector's y
// (kind 125); only variants 0 and 1 set the curve's side.
void LaunchWindGust(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// One gust per level point (at most 50; none for a level of 0 or below), alternating variants
// 0 and 1.
void LaunchWindGustsByLevel(CQenEffect& effect, std::string_view texture);
// Five dim wind heads started 5 units apart to the four sides, on frames 0 to 4 (kind 126).
void LaunchWindBurst(CQenEffect& effect, std::string_view texture);
// A spinning wind head with a trail of three after-images (kind 119).
void LaunchWindTrail(CQenEffect& effect, std::string_view texture);
// Four slash parts that fly off along the angle after about 30 frames (kind 92); the primitive
// keeps the offset its launch gave it.
void LaunchPurpleSlash(CQenEffect& effect, std::int16_t angle);
// Four wave parts toward the target after 28 frames (kind 86); variant 1 has four textures.
void LaunchSonicWave(CQenEffect& effect, std::int8_t variant);
// One storm vortex (kind 103).
void LaunchStormVortex(CQenEffect& effect, std::string_view texture, std::int8_t variant);

} // namespace recipe
