#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Light on one texture: sparks flying out from the master, one travelling orb, and flickering
// rays from the launch point. Each follows the master on every call and launches one primitive
// whose parts carry up to three sparks or rays.
namespace recipe {

// Twelve sparks in random directions, three per part, on frame 30 only (kind 115).
void LaunchLightBurst(CQenEffect& effect, std::string_view texture);
// One orb arching over the master on frame 0 (kind 109). The kind starts the light rays on the
// actor named by the launch vector's y: its exact id when the launch carried one, else the
// number in the float.
void LaunchLightPillar(CQenEffect& effect, std::string_view texture);
// Six flickering rays from the launch vector in parts 0 and 1, on frame 0 (kind 111); parts 2
// and 3 stay off.
void LaunchLightRays(CQenEffect& effect, std::string_view texture, std::int8_t variant);

} // namespace recipe
