/*
 * Builds the default icon paths and search colours, and overwrites the settings with what the Lua
 * getters return. The small readers collect a getter's numbers in local variables and pack them
 * into colours or sizes only when the call succeeds, which is how defaults survive a failed call.
 * Both search arrays share one slot layout, so the slot constants must suit the colours and the
 * icon names alike.
 */
#include "windows/hud/worldviewsettings.h"

#include "gamedata/luabridge.h"

#include <string_view>

namespace {

// Slot 0 is the map, 1 to 5 are the monsters, 6 to 9 have no picture, 10 is the NPC and 11 to 15
// repeat the five monster slots for Npc_Mob. The last one, 11 + 5 - 1 = 15, just fits kIconSlots,
// so raising the monster count means moving the later slots and enlarging the arrays.
constexpr std::size_t kSettingsMobSlots = 5;
constexpr std::size_t kSettingsNpcSlot = 10;
constexpr std::size_t kSettingsNpcMobSlot = 11;

// Masking keeps a channel from spilling into its neighbours when packed: 256 becomes 0 and -1
// becomes 255, so values wrap and are not clamped.
std::uint32_t SettingByte(int value)
{
    return static_cast<std::uint32_t>(value) & 0xFF;
}

std::uint32_t SettingRgb(int r, int g, int b)
{
    return SettingByte(r) << 16 | SettingByte(g) << 8 | SettingByte(b);
}

// Red ends up in the lowest byte: (255, 128, 0) gives 0x000080FF here and 0x00FF8000 from
// SettingRgb.
std::uint32_t SettingBgr(int r, int g, int b)
{
    return SettingByte(b) << 16 | SettingByte(g) << 8 | SettingByte(r);
}

// The alpha comes last in the arguments but lands in the top byte: (255, 128, 0, 128) gives
// 0x80FF8000.
std::uint32_t SettingArgb(int r, int g, int b, int a)
{
    return SettingByte(a) << 24 | SettingRgb(r, g, b);
}

// A getter of four font sizes.
void ReadViewFontSizes(CLuaBridge& lua, const char* name, SWorldViewSettings::FontSizes& sizes)
{
    int s[4] = {};
    if (lua.Call(name, ">dddd", &s[0], &s[1], &s[2], &s[3])) {
        sizes = { s[0], s[1], s[2], s[3] };
    }
}

// A getter of two BGR colours (six channels).
void ReadViewBgrPair(CLuaBridge& lua, const char* name, std::uint32_t& first, std::uint32_t& second)
{
    int c[6] = {};
    if (lua.Call(name, ">dddddd", &c[0], &c[1], &c[2], &c[3], &c[4], &c[5])) {
        first = SettingBgr(c[0], c[1], c[2]);
        second = SettingBgr(c[3], c[4], c[5]);
    }
}

// A getter of one ARGB colour given as r, g, b, a.
void ReadViewArgb(CLuaBridge& lua, const char* name, std::uint32_t& color)
{
    int c[4] = {};
    if (lua.Call(name, ">dddd", &c[0], &c[1], &c[2], &c[3])) {
        color = SettingArgb(c[0], c[1], c[2], c[3]);
    }
}

// One call delivers seven alphas, for slots 0 to 5 and for slot 10; if it fails, no colour is
// asked for and all slots keep their earlier values.
void ReadViewSearchColors(CLuaBridge& lua, SWorldViewSettings& settings)
{
    int a[7] = {};
    if (!lua.Call("Get_Worldview_info_Sreach_Alpha", ">ddddddd", &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6])) {
        return;
    }
    auto& colors = settings.searchColors;
    // Assigning the shifted alpha also zeroes the low 24 bits, so the colour added below fills
    // them exactly: alpha 128 and (255, 0, 0) give 0x80FF0000. If the colour call fails, the slot
    // stays black with that alpha.
    for (std::size_t s = 0; s <= kSettingsMobSlots; ++s) {
        colors[s] = SettingByte(a[s]) << 24;
    }
    colors[kSettingsNpcSlot] = SettingByte(a[6]) << 24;
    for (std::size_t s = 0; s < SWorldViewSettings::kIconSlots; ++s) {
        int r = 0;
        int g = 0;
        int b = 0;
        if (lua.Call("Get_Worldview_info_Sreach_Color", "d>ddd", static_cast<int>(s), &r, &g, &b)) {
            colors[s] += SettingRgb(r, g, b);
        }
    }
    // Slots 1 to 5 are copied to 11 to 15. This has to follow the loop above, which writes those
    // slots too; the copy decides their final value.
    for (std::size_t s = 0; s < kSettingsMobSlots; ++s) {
        colors[kSettingsNpcMobSlot + s] = colors[1 + s];
    }
}

} // namespace

std::array<std::uint32_t, SWorldViewSettings::kIconSlots> SWorldViewSettings::MakeSearchColors()
{
    std::array<std::uint32_t, kIconSlots> colors {};
    colors.fill(0xEEFFFFFF);
    return colors;
}

std::array<std::string, SWorldViewSettings::kIconSlots> SWorldViewSettings::MakeIconNames()
{
    // Each name is appended in place: assigning concatenated temporaries here trips a false
    // array-bounds warning of the optimising compiler.
    std::array<std::string, kIconSlots> names;
    // It appends and does not assign, so each slot may be named only once, starting from an empty
    // string.
    const auto name = [&names](std::size_t slot, std::string_view kind, std::string_view number = {}) {
        names[slot].append("유저인터페이스\\worldview_interface\\wv_Sreach").append(kind).append(number).append(".bmp");
    };
    name(0, "Map");
    for (std::size_t s = 1; s <= kSettingsMobSlots; ++s) {
        const std::string number = std::to_string(s);
        name(s, "Mob", number);
        // The number s starts at 1, hence the - 1: s = 1 goes to slot 11 and s = 5 to slot 15.
        name(kSettingsNpcMobSlot + s - 1, "Npc_Mob", number);
    }
    for (std::size_t s = kSettingsMobSlots + 1; s < kSettingsNpcSlot; ++s) {
        name(s, "NoImage");
    }
    name(kSettingsNpcSlot, "Npc");
    return names;
}

// Each getter stands alone, so one failure does not stop the rest. `c` is reused by the
// three-channel calls, so its values may be read only inside the branch of the call that filled
// them.
void LoadWorldViewSettings(CLuaBridge& lua, SWorldViewSettings& settings)
{
    int c[4] = {};
    if (lua.Call("Get_Worldview_info_Dungeon", ">dddd", &c[0], &c[1], &c[2], &c[3])) {
        settings.dungeonColor = SettingArgb(c[0], c[1], c[2], c[3]);
        // The icon takes only the alpha of the dungeon colour and stays white: an alpha of 128
        // gives 0x80FFFFFF.
        settings.dungeonIconColor = SettingByte(c[3]) << 24 | 0xFFFFFF;
    }
    ReadViewBgrPair(lua, "Get_Worldview_info_Dungeon_FontColor", settings.dungeonTextColor, settings.dungeonShadowColor);
    ReadViewFontSizes(lua, "Get_Worldview_info_Dungeon_FontSize", settings.dungeonFontSize);
    // The same three channels are kept in both byte orders, so the two fields must change
    // together.
    if (lua.Call("Get_Worldview_info_Dungeon_SelectColor", ">ddd", &c[0], &c[1], &c[2])) {
        settings.dungeonSelectRgb = SettingRgb(c[0], c[1], c[2]);
        settings.dungeonSelectBgr = SettingBgr(c[0], c[1], c[2]);
    }
    ReadViewBgrPair(lua, "Get_Worldview_info_Mob_Color", settings.mobTextColor, settings.mobShadowColor);
    ReadViewFontSizes(lua, "Get_Worldview_info_Mob_font", settings.mobFontSize);
    ReadViewBgrPair(lua, "Get_Worldview_info_MobLv_Color", settings.mobLevelTextColor, settings.mobLevelOutlineColor);
    ReadViewFontSizes(lua, "Get_Worldview_info_MobLv_font", settings.mobLevelFontSize);
    if (lua.Call("Get_Worldview_info_BoxLine_Color", ">ddd", &c[0], &c[1], &c[2])) {
        settings.boxLineColor = SettingRgb(c[0], c[1], c[2]);
    }
    ReadViewSearchColors(lua, settings);
    ReadViewArgb(lua, "Get_Worldview_info_Run", settings.runColor);
    ReadViewBgrPair(lua, "Get_Worldview_info_Run_fontColor", settings.runTextColor, settings.runShadowColor);
    ReadViewFontSizes(lua, "Get_Worldview_info_Run_font", settings.runFontSize);
    ReadViewArgb(lua, "Get_Worldview_info_SelectBox_Color", settings.selectBoxColor);
}
