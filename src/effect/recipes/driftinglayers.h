#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Launchers of layered primitives whose parts are small objects at points of their own:
// water sheets, floating symbols, marks, scattered strips, orbs circling the master, rings,
// clouds, fog and stars drifting round the player, snow and wedding sparkles. Several effects
// call one of them many times in one step for many primitives. Each follows its master (the
// sky drift the player) on every call and launches on frame 0 unless said.
namespace recipe {

// Four falling sheets: style, width mode (0, 1 or 10) and texture set (0, 1 or 10; any other
// leaves the three texture slots empty) (kind 79).
void SpawnWaterfall(CQenEffect& effect, std::uint8_t style, std::uint8_t widthMode, std::uint8_t textureSet);
// A symbol or note floating up from the master; modes 2, 5 and 8 pick a random texture
// (kind 47).
void SpawnFloatingSymbol(CQenEffect& effect, std::string_view texture, std::uint8_t mode);
// Two marks rising and fading at the master out of step (one for mode 1) (kind 49).
void SpawnSafelineMarks(CQenEffect& effect, std::string_view texture, std::uint8_t mode);
// Four upright strips round the master; a mode other than 0 to 4 leaves the parts off
// (kind 48).
void SpawnScatterQuads(CQenEffect& effect, std::string_view texture, std::uint8_t mode);
// Up to five orbs of an element circling the master; the launch vector's x is their count,
// none below 1 (kind 32).
void SpawnElementOrbs(CQenEffect& effect, std::uint8_t element);
// Four delayed rings on frames 0 and 10, endless with an endless effect (kind 132).
void SpawnRepeatingRings(CQenEffect& effect, std::string_view texture, std::uint8_t tint);
// Clouds, fog or stars drifting round the player, by mode; endless (kind 33).
void SpawnSkyDrift(CQenEffect& effect, std::uint8_t mode);
// Snow blowing from the launch vector toward the effect (kind 134).
void SpawnSnowDrift(CQenEffect& effect, std::uint8_t snowMode);
// Sparkles falling from high above the master; variant 0 plays the wedding wave (kind 78).
void SpawnWeddingSparkles(CQenEffect& effect, std::string_view texture, std::uint8_t variant);

} // namespace recipe
