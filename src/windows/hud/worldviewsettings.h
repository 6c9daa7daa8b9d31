#pragma once

#include <array>
#include <cstdint>
#include <string>

class CLuaBridge;

// The colours, font sizes and icon bitmaps of the world map, with their defaults. ARGB
// colours are 0xAARRGGBB as the renderer's vertex colours; BGR colours are 0x00BBGGRR as the
// window text functions take them. Font sizes are per screen class (0 to 3).
struct SWorldViewSettings {
    static constexpr std::size_t kIconSlots = 16;
    using FontSizes = std::array<int, 4>;

    std::uint32_t dungeonColor = 0;
    std::uint32_t dungeonIconColor = 0;
    std::uint32_t dungeonTextColor = 0xFFFFFFFF;
    std::uint32_t dungeonShadowColor = 0xFF000000;
    FontSizes dungeonFontSize { 10, 10, 10, 10 };
    // 0x00RRGGBB, made opaque where it is used.
    std::uint32_t dungeonSelectRgb = 0xFFFFFFFF;
    std::uint32_t dungeonSelectBgr = 0xFFFFFFFF;
    std::uint32_t mobTextColor = 0xFFFFFFFF;
    std::uint32_t mobShadowColor = 0xFF000000;
    FontSizes mobFontSize { 10, 10, 10, 10 };
    std::uint32_t mobLevelTextColor = 0xFFFFFFFF;
    std::uint32_t mobLevelOutlineColor = 0xFF000000;
    FontSizes mobLevelFontSize { 10, 10, 10, 10 };
    std::uint32_t boxLineColor = 0x282828;
    std::array<std::uint32_t, kIconSlots> searchColors = MakeSearchColors();
    std::array<std::string, kIconSlots> iconNames = MakeIconNames();
    std::uint32_t runColor = 0;
    // Read from the scripts; no drawing uses them.
    std::uint32_t runTextColor = 0xFF000000;
    std::uint32_t runShadowColor = 0;
    FontSizes runFontSize { 10, 10, 10, 10 };
    std::uint32_t selectBoxColor = 0;

    static std::array<std::uint32_t, kIconSlots> MakeSearchColors();
    static std::array<std::string, kIconSlots> MakeIconNames();
};

// Reads the settings getters of the world-view scripts into `settings`; a getter whose call
// fails leaves its fields as they were. Each result counts by its low 8 bits.
void LoadWorldViewSettings(CLuaBridge& lua, SWorldViewSettings& settings);
