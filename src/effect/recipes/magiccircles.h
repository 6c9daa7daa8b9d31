#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Flat magic-circle plates and spark layers laid on the ground under the master. Each routine
// follows the master on every call and launches its one primitive on frame 0.
namespace recipe {

// One flat plate that turns a degree per step (kind 26); variant 14 turns it the other way.
// Variants 4 and 14 take the plate's half-size from the map's first message value when it is
// above 0.
void LaunchMagicCircle(CQenEffect& effect, std::string_view texture, std::int8_t variant);
// Four layers of sparks 2k units above the ground (kind 27).
void LaunchCircleSparkLayer(CQenEffect& effect, std::string_view texture, std::uint8_t k, std::int8_t variant);
// Two flat plates pulsing out of step (kind 28).
void LaunchPulsingPlates(CQenEffect& effect, std::string_view texture);

} // namespace recipe
