#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// One flat or camera-facing picture on the effect, launched on its frame 0 as a single
// primitive whose part 0 the routine fills (the other parts off): glows and icons over an
// actor, torch and dust animations, heal sparkles, footprints, cloud puffs, flash discs and
// guard shields. Every routine but the cloud burst first takes the master's position on every
// call; the kinds step and draw the rest.
namespace recipe {

// A camera-facing glow (kind 82) sized, raised and turned by its variant; variants 10..18 take
// the effect's message size when it is above 0, and variant 22 stands on the master's sprite.
void LaunchGlowBillboard(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// A camera-facing texture animation (kind 128): dust (0), red, green, violet torches (1..3) or
// the staff (4); a variant of 5 or more has no texture set and launches nothing.
void LaunchTorchAnimation(CQenEffect& effect, std::uint8_t variant);
// A red torch (kind 133) standing at the launch point, turned away from the effect.
void LaunchRedTorchTowardTarget(CQenEffect& effect, std::uint8_t variant);
// One heal sparkle over the master (kind 58) with the heal wave.
void LaunchHealSparkle(CQenEffect& effect);
// One footprint decal (kind 67) turned by the first value of the launch vector.
void LaunchFootprint(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// Four cloud puffs (kind 66) drifting to a point above and behind the effect; that point
// becomes the effect's launch vector.
void LaunchCloudBurst(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// A flash disc (kind 88) in a colour scheme by variant, shown after `startDelay` frames when
// that is negative.
void LaunchFlashBillboard(CQenEffect& effect, std::string_view texture, int startDelay, std::uint8_t variant);
// Two-texture guard shields (kind 61) with their waves.
void LaunchPowerSwordGuard(CQenEffect& effect, std::string_view texture);
void LaunchKyrieGuard(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// A white half disc (kind 104).
void LaunchWhiteDisc(CQenEffect& effect, std::string_view texture);

} // namespace recipe
