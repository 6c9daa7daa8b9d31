#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Flat figures laid round the effect: a pair of rings, the four quarter arcs of a grand cross,
// a target mark, green and blue magic squares of four quarter-turned parts, and a two-sided
// halo. Every call takes the master's position; each launch is one primitive with render flags
// 5, the effect's duration and one texture, whose named parts are on from age 0 and the rest
// off.
namespace recipe {

// On frame 0, two rings a quarter turn apart (kind 37): black for a variant other than 0, else
// yellow.
void LaunchGroundRingPair(CQenEffect& effect, std::uint8_t variant);
// On frame 0, the grand-cross wave and four quarter arcs (kind 34) at the given alpha.
void LaunchGrandCrossRings(CQenEffect& effect, std::int16_t layerAlpha, std::uint8_t variant);
// On frame 0, one target mark (kind 112).
void LaunchMagicTargetMark(CQenEffect& effect);
// On frame 5, the green square (kind 75) turned by the angle. With angle 0 the call then steps
// the effect's clip at the master (offset 0) and returns that step's result; any other angle
// returns true without stepping, so the tables' two calls per frame step the clip once.
bool LaunchGreenMagicSquare(CQenEffect& effect, std::int16_t angle);
// The blue square (kind 75), smaller, on every call: the tables limit it to one frame.
void LaunchBlueMagicSquare(CQenEffect& effect, std::int16_t angle);
// On frame 0, and again after the endless wrap at 99999998, two facing halves of a halo
// (kind 28) sized by variant.
void LaunchRestartingHalo(CQenEffect& effect, std::string_view texture, std::uint8_t variant);

} // namespace recipe
