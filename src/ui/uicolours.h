#pragma once

#include <cstdint>

// Colours that many windows and controls draw with, as 0x00BBGGRR words, and the
// transparent key colour of their bitmaps.
inline constexpr std::uint32_t kBlack = 0;
inline constexpr int kColorChipColumn = 18;
inline constexpr int kColorChipRow = 2;
inline constexpr std::uint32_t kColorKey = 0xFFFF00FF;
inline constexpr std::uint32_t kKeyColor = 0xFFFF00FF;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
inline constexpr std::uint32_t kRefusalColor = 0x0000FF;
// The grey of an empty field's guide text.
inline constexpr std::uint32_t kGuideTextColor = 0xB1B1B1;

// The colour word of a colour written as 0xRRGGBB.
constexpr std::uint32_t ColorRefFromRgb(std::uint32_t rgb)
{
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// The colour word of a red, green and blue value.
inline std::uint32_t RgbColour(int red, int green, int blue)
{
    return std::uint32_t(red & 0xFF) | std::uint32_t(green & 0xFF) << 8 | std::uint32_t(blue & 0xFF) << 16;
}
