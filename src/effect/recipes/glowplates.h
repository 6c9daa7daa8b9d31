#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Layered glow primitives on the effect's place: spinning halo rings, shrinking shock rings, a
// poison or white plate, a four-armed sigil, a tinted glow and a pair of flapping wings. Every
// call takes the master's position; the primitive's kind animates and draws its parts.
namespace recipe {

// On frame 0, four rings at random turns (kind 81); its second texture slot stays empty.
void LaunchOrbitHalos(CQenEffect& effect, std::string_view texture);
// Waves on frames 20 and 30, and on every third frame from 27 to 54 a pair of rings (kind 73)
// that are smaller, lower-tilted and turned further the later they come; at most ten per run
// (the count restarts on frame 0).
void LaunchShockRings(CQenEffect& effect, std::string_view texture);
// On frame 0 (and again after the endless wrap) a plate (kind 72) of poison (variant 0) or
// white texture, 9 below the effect.
void LaunchPoisonPlate(CQenEffect& effect, std::uint8_t variant);
// On frame 0, four arms (kind 75) 90 degrees apart turned by the base angle; always true.
bool LaunchBlueSigil(CQenEffect& effect, int angleBase);
// On frame 0 (and again after the endless wrap) a glow (kind 172) of the colour red + green
// 256 + blue 65536, 9 below the effect; the mode picks its fade.
void LaunchTintedGlow(CQenEffect& effect, std::uint8_t mode, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// On frame 0, two wings (kind 76).
void LaunchWingPlate(CQenEffect& effect, std::string_view texture);

} // namespace recipe
