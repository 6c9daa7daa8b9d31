#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// The waterfall effects: four falling water sheets and a primitive of splash droplets at their
// foot, both on frame 0. Every call follows the master.
namespace recipe {

// Four water sheets (kind 79): a turns them to face the other way, b makes a narrow fall (half
// the height), c picks the texture set (another value loads none). The map's first message
// value becomes a byte of every sheet.
void LaunchWaterfall(CQenEffect& effect, std::string_view unusedText, std::uint8_t a, std::uint8_t b, std::uint8_t c);
// Four layers of four droplets (kind 80) with the same a and b.
void LaunchWaterSplash(CQenEffect& effect, std::uint8_t a, std::uint8_t b);
// The recipe of waterfall ids 349 to 356: with k = id - 349, a = k mod 2, b = (k / 2) mod 2,
// c = k / 4; then 40 splashes a frame, 20 for a narrow fall. Nothing for another id.
void LaunchWaterfallOfId(CQenEffect& effect, int effectId);

} // namespace recipe
