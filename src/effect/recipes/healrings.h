#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Healing and blessing pictures: a column of turning ring bands (kind 60) on the first frame,
// then showers of rising sparkle points (kind 59, "effect\pok1.tga" and "effect\pok3.tga")
// every few frames for the first 50. Every call takes the master's position.
namespace recipe {

// Column A on frame 0 and, for variants 0 and 1, the heal wave and sparkles every 6th frame up
// to 48; variant 1 adds column B on frame 1 and larger sparkles on frames 2, 11, ... 47.
// Variant 2 is column A alone.
void LaunchHealRingsWithSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// A two-band column and the heal wave on frame 0, then sparkles every 6th frame up to 48
// (variant 0) or 24 (variant 1); other variants launch no sparkles.
void LaunchHealRingPairWithSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant);
// Sparkles on every 4th frame for as long as it is called.
void LaunchSparkleShower(CQenEffect& effect, std::uint8_t variant);

} // namespace recipe
