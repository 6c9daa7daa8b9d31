#pragma once

#include <array>
#include <string_view>

class CEffectPrim;
class CQenEffect;

// The arrow rains' shared steps: the level turned into a frame count, arrows falling from a
// start point beside the master toward an aim point near its feet, and the ring each landing
// leaves at the master.
namespace recipe {

// Frame 12 plays the wave `<prefix>N.wav` (N = 1 + rand(3)) and multiplies the level by 10;
// true on the frames that drop an arrow: from 12 every 10 frames while (frame - 12) < level.
bool ArrowRainDue(CQenEffect& effect, std::string_view wavePrefix);
// An arrow (kind 16) that ends where it reaches the ground, telling the effect so, and writes
// its position into the effect's launch vector; the effect keeps its heading and elevation.
// Null without a world.
CEffectPrim* LaunchRainArrow(CQenEffect& effect, const std::array<float, 3>& start, float aimX, float aimZ);
// When an arrow has landed (the effect's state flag), clears the flag and widens a ring on
// the ground at the master.
void RingWhereArrowLanded(CQenEffect& effect, std::string_view texture);

} // namespace recipe
