#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Flashes: a half-circle flare turned to the camera, delayed lens flashes and glints about the
// master, and volleys of streaks from about the master toward the launch vector. Every call
// follows the master.
namespace recipe {

// A half-circle flare facing the camera, on frame 0 (kind 93).
void LaunchFacingFlare(CQenEffect& effect, std::string_view texture);
// Four delayed lens flashes on frame 0; the effect then stands 9 units higher until it next
// follows (kind 44).
void LaunchLensFlashes(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// The same as shorter glints.
void LaunchLensGlints(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four streaks toward the target on each of frames 0 to 3 (kind 69).
void LaunchStreakVolley(CQenEffect& effect);
// Four thin streaks toward the target on each of frames 0 to 8 (kind 69).
void LaunchStreakShower(CQenEffect& effect);
// Broad cloud streaks toward the target on frames 0 and 1, with hit waves on 10, 20 and 30
// (kind 69).
void LaunchCloudStreaks(CQenEffect& effect);

} // namespace recipe
