#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Pictures sent through the air: an icon tossed up or thrown at the target (the effect's launch
// vector), icons and coins flying out, a boomerang, bolts from the master to the target, and
// potion icons floating about the player. Every call follows the master, except RainPotions,
// which follows the player.
namespace recipe {

// An icon that falls spinning onto the effect's place and fades, on frame 0 (kind 87).
void LaunchTossedIcon(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four icons flying out toward the target at `speed`, on frame 0; the effect then stands 12
// units higher until it next follows (kind 43).
void LaunchFlyingIcons(CQenEffect& effect, std::string_view texture, float speed, std::int8_t variant);
// The same with four coins.
void LaunchFlyingCoins(CQenEffect& effect, std::string_view texture);
// Five boomerangs through the effect's place from random directions, on frames 0 to 12 every
// third (kind 116).
void ThrowShieldBoomerang(CQenEffect& effect, std::string_view texture);
// A spinning object thrown at the target that turns back (kind 42).
void ThrowSpinningObject(CQenEffect& effect, std::string_view texture);
// A blue ivy bolt toward the target and on (kind 97).
void ShootIvyBolt(CQenEffect& effect);
// A bolt to the target that glances off it (kind 42).
void ShootSpiritBolt(CQenEffect& effect);
// An item icon thrown at the target on an arch, on frame 0 (5 for variant 10, 10 for variant
// 11) (kind 53).
void ThrowItemIcon(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four potion icons floating about the player at the ground's height there, on frame 0 (kind
// 123); a variant above 2 launches them without a texture.
void RainPotions(CQenEffect& effect, std::int8_t variant);

} // namespace recipe
