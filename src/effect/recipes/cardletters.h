#pragma once

#include <cstdint>
#include <string_view>

class CQenEffect;

// Flat cards that appear one after the other (kind 68: glyphs, letters, a skill icon) and the
// casting waves made of two ring waves. Each follows its master on every call.
namespace recipe {

// A white and a yellow ring wave on frame 0.
void CastDoubleRingWave(CQenEffect& effect);
// Two blue ring waves with the spell wave 100 higher, on frame 0.
void CastBlueRingWave(CQenEffect& effect);
// White ring waves and the spell wave on frame 0 (the effect lasts at least 350 frames), then
// a row of three glyph cards on frames 1 and 21; a glyph set other than 0 takes the larger
// second set.
void CastAsuraGlyphs(CQenEffect& effect, std::uint8_t glyphSet);
// The words SOUL (frame 1) and LINK (frame 21) spelled by letter cards.
void SpellSoulLinkLetters(CQenEffect& effect);
// One card on the launch frame: the texture (a launch frame below 1), the icon of skill 2285
// (icon mode 2) or a random skill icon. Skill names become one safe file-name component.
void SpawnIconCard(CQenEffect& effect, std::string_view texture, std::int16_t launchFrame, std::int16_t iconMode);

} // namespace recipe
