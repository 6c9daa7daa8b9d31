#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The fog of one map as the fog table gives it in four texts: start, end, colour and density.
struct SMapFog {
    float start = 0;
    float end = 0;
    std::uint32_t color = 0; // 0xAARRGGBB
    float density = 0;
};

// The four texts read as numbers (start, end and density decimal, the colour hexadecimal);
// none when a number is not finite or a text is missing: the map then has no fog.
std::optional<SMapFog> ParseMapFog(std::span<const std::string> texts);
// The colour text after its two-character prefix ("0x"), four bits a character with the
// last one lowest; a character that is no hexadecimal digit adds nothing but takes its place.
// Only the low 32 bits are kept; a text of fewer than three characters gives 0.
std::uint32_t ParseFogColor(std::string_view text);
