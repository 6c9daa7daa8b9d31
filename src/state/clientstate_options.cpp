// The options file "SaveData\OptionInfo.lua": read back through the option scripts at
// start-up, written anew at shut-down.
#include "state/clientstate.h"

#include "appbase/errormsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/luaquote.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "state/clientstatehooks.h"
#include "state/displaysettings.h"
#include "state/luabulkcall.h"
#include "state/viewsettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr const char* kOptionFile = "SaveData\\OptionInfo.lua";
constexpr const char* kDefaultSkin = "<Basic Skin>";
// A skin is a folder name; a longer name from the file is no skin of ours.
constexpr std::size_t kMaxSkinNameBytes = 255;
// Lowest saved height that LoadOptionInfo accepts; below it the whole screen size falls back to
// 1024 by 768.
constexpr int kMinScreenHeight = 664;
// The largest screen side accepted when no display mode is known.
constexpr int kMaxScreenSide = 16384;
// The two options whose keys are message texts; the untagged texts, so the keys never depend
// on the keyboard layout.
constexpr int kFarOutdoorViewKey = 3513;
// Load and save must fetch the key through this same number, or the saved line would not be found
// again.
constexpr int kMsg3526OptionKey = 3526;

// Reduces any non-zero value to 1 before it is stored in a byte. A plain narrowing would turn 256
// into 0 and so switch the option off.
std::uint8_t ByteFlag(int value)
{
    return value != 0 ? 1 : 0;
}

void AppendNumber(std::string& out, int value)
{
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits and its
    // error code needs no check.
    char digits[16];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, result.ptr);
}

// Starts an assignment into the Lua table OptionInfoList. The key goes through LuaQuote because
// some keys are message texts, not fixed plain words.
void AppendLineStart(std::string& out, std::string_view key)
{
    out += "OptionInfoList[";
    out += LuaQuote(key);
    out += "] = ";
}

// Both comparisons are false for NaN, which would pass through unchanged; ReadOptionFloat has
// already replaced NaN by the fallback before values get here.
float Clamped(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}

constexpr const char* kOptionFunction = "l_GetOptionValue";
constexpr const char* kDefaultOptionFunction = "l_GetDefaultOptionValue";

// Reads one option through the option script's look-up: through the loader's guarded call
// while the options are being loaded, else directly.
template <class T>
void ReadOptionValue(CLuaBridge* bridge, CLuaBulkCall* loading, const char* function, std::string_view signature,
    const char* key, T& value)
{
    // Only look-ups of saved values go through the loader. A default look-up made during loading
    // still calls the bridge directly. With neither at hand, the value stays as the caller preset
    // it, which the readers below take as "not found".
    if (loading && std::string_view(function) == kOptionFunction) {
        loading->Call(signature, key, &value);
    } else if (bridge) {
        bridge->Call(function, signature, key, &value);
    }
}

} // namespace

// Presets -1 and takes -1 afterwards as "no value", so a stored -1 cannot be told from a missing
// option and also gives the fallback.
int CClientState::ReadOptionInt(const char* function, const char* key, int fallback)
{
    int value = -1;
    ReadOptionValue(m_luaBridge.get(), m_optionLoad, function, "s>d", key, value);
    return value == -1 ? fallback : value;
}

float CClientState::ReadOptionFloat(const char* function, const char* key, float fallback)
{
    // Read as a double, and narrowed only after the checks below. As with the integers, -1 stands
    // for a missing value.
    double value = -1.0;
    ReadOptionValue(m_luaBridge.get(), m_optionLoad, function, "s>l", key, value);
    if (value == -1.0 || std::isnan(value)) {
        return fallback;
    }
    // Converting a double beyond the float range is undefined in C++, so the value is limited
    // first: 1e300 becomes the largest float, and so does infinity.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// The text "-1" marks a missing value here. An empty string from the script is a value of its own
// and does not give the fallback.
std::string CClientState::ReadOptionString(const char* function, const char* key, std::string_view fallback)
{
    std::string value = "-1";
    ReadOptionValue(m_luaBridge.get(), m_optionLoad, function, "s>s", key, value);
    return value == "-1" ? std::string(fallback) : value;
}

int CClientState::GetOptionValue(const char* key, int fallback)
{
    return ReadOptionInt(kOptionFunction, key, fallback);
}

float CClientState::GetOptionFloat(const char* key, float fallback)
{
    return ReadOptionFloat(kOptionFunction, key, fallback);
}

std::string CClientState::GetOptionString(const char* key, std::string_view fallback)
{
    return ReadOptionString(kOptionFunction, key, fallback);
}

int CClientState::GetDefaultOptionValue(const char* key, int fallback)
{
    return ReadOptionInt(kDefaultOptionFunction, key, fallback);
}

float CClientState::GetDefaultOptionFloat(const char* key, float fallback)
{
    return ReadOptionFloat(kDefaultOptionFunction, key, fallback);
}

std::string CClientState::GetDefaultOptionString(const char* key, std::string_view fallback)
{
    return ReadOptionString(kDefaultOptionFunction, key, fallback);
}

// Adds one complete line to the text being built; nothing reaches the disk until SaveOptionInfo
// writes the whole text.
void CClientState::WriteOptionInt(std::string& out, std::string_view key, int value)
{
    AppendLineStart(out, key);
    AppendNumber(out, value);
    out += "\r\n";
}

void CClientState::WriteOptionFloat(std::string& out, std::string_view key, float value)
{
    AppendLineStart(out, key);
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters, so 64 are enough. Fixed notation writes -45 as -45.000000, with a point
    // whatever the locale.
    char digits[64];
    const auto result
        = std::to_chars(std::begin(digits), std::end(digits), static_cast<double>(value), std::chars_format::fixed, 6);
    out.append(digits, result.ptr);
    out += "\r\n";
}

// The value is quoted as well as the key, since a skin name is free text and must not break the
// Lua syntax of the file.
void CClientState::WriteOptionText(std::string& out, std::string_view key, std::string_view value)
{
    AppendLineStart(out, key);
    out += LuaQuote(value);
    out += "\r\n";
}

// Reads each option with its fallback and puts it into a member, a global or a hook. Where a
// setter hook is not set, the value is in most cases held in m_heldOptions, from which
// SaveOptionInfo takes it when the matching getter is not set either.
void CClientState::LoadOptionInfo()
{
    const SClientStateHooks& hooks = ClientStateHooks();
    // Without the option script every read fails alike: one box says so, not one per option.
    CLuaBulkCall optionLoad(m_luaBridge.get(), "l_GetOptionValue");
    m_optionLoad = &optionLoad;
    // Resets m_optionLoad however the function is left, an exception included. The loader is a
    // local object, so a pointer kept beyond this call would dangle; being declared after it, this
    // guard is destroyed first.
    struct SEndLoad {
        CLuaBulkCall*& current;
        ~SEndLoad() { current = nullptr; }
    } endLoad { m_optionLoad };
    if (m_luaBridge) {
        m_luaBridge->Call("SetCmdOnOffList", "");
    }

    g_trilinearFilter = GetOptionValue("Trilinear", 0);
    const int effectVolume = GetOptionValue("Effect_Volume", 100);
    const int bgmVolume = GetOptionValue("Bgm_Volume", 100);
    if (hooks.setBgmVolume) {
        hooks.setBgmVolume(bgmVolume);
    } else {
        m_heldOptions.bgmVolume = bgmVolume;
    }
    // The target volume is taken from the current volume as it now reads back, not from the option
    // itself, so this must follow the setting of the volume above.
    const int currentBgm = hooks.bgmVolume ? hooks.bgmVolume() : m_heldOptions.bgmVolume;
    if (hooks.setBgmTargetVolume) {
        hooks.setBgmTargetVolume(currentBgm);
    } else {
        m_heldOptions.bgmTargetVolume = currentBgm;
    }
    if (hooks.setEffectVolume) {
        hooks.setEffectVolume(effectVolume);
    } else {
        m_heldOptions.effectVolume = effectVolume;
    }
    // One saved value serves both kinds of effect sound. The 3D volume has no held copy, so
    // without its hook it is simply not set.
    if (hooks.setEffect3dVolume) {
        hooks.setEffect3dVolume(effectVolume);
    }
    m_isShowWhisperWnd = GetOptionValue("AutoOpen1to1Window", 1);
    m_isShowWhisperWnd_Friend = GetOptionValue("AutoOpen1to1Window_Friend", 1);
    m_isPlayWhisperOpenSound = GetOptionValue("PlaySound_Open1to1Window", 1);
    m_isSimpleSkillWnd = GetOptionValue("Simplicity_SkillList", 0);
    m_bShowSkillDescript = GetOptionValue("Show_SkillDescript", 0);
    const bool canSetChatMode = GetOptionValue("ChangeChatMode", 1) != 0;
    if (hooks.setCanSetChatMode) {
        hooks.setCanSetChatMode(canSetChatMode);
    } else {
        m_heldOptions.canSetChatMode = canSetChatMode;
    }
    m_bLockMouse = ByteFlag(GetOptionValue("LockMouse", 0));
    m_channelCopId = GetOptionValue("ChannelCopID", 0);

    g_outdoorViewLatitude = GetOptionFloat("Outdoor_ViewLatitude", -45.0f);
    g_outdoorViewDistance = GetOptionFloat("Outdoor_ViewDistance", 300.0f);
    g_indoorViewLatitude = GetOptionFloat("Indoor_ViewLatitude", -45.0f);
    g_indoorViewDistance = GetOptionFloat("Indoor_ViewDistance", 300.0f);
    // Indoor limits are fixed, so they can be applied at once; the outdoor distance has to wait
    // for the option read next.
    g_indoorViewLatitude = Clamped(g_indoorViewLatitude, -55.0f, -35.0f);
    g_indoorViewDistance = Clamped(g_indoorViewDistance, g_minViewDistance, g_maxIndoorViewDistance);
    m_isFarOutdoorView = GetOptionValue(GetMsgStringRaw(kFarOutdoorViewKey), 0);
    // The outdoor limit depends on the option just read, so it must be set before the distance is
    // clamped. A saved distance of 450 is within the limit of 480 when the option is on, but is
    // cut to 400 when it is off.
    g_maxOutdoorViewDistance = m_isFarOutdoorView != 0 ? 480.0f : 400.0f;
    g_outdoorViewLatitude = Clamped(g_outdoorViewLatitude, -65.0f, -25.0f);
    g_outdoorViewDistance = Clamped(g_outdoorViewDistance, g_minViewDistance, g_maxOutdoorViewDistance);

    std::string skinName = GetOptionString("SkinName", kDefaultSkin);
    // A name that is too long is replaced as a whole, not cut, because a shortened name would
    // point to a different folder.
    if (skinName.size() > kMaxSkinNameBytes) {
        skinName = kDefaultSkin;
    }
    if (hooks.setSkinName) {
        hooks.setSkinName(skinName);
    } else {
        m_heldOptions.skinName = skinName;
    }
    // Not read from the file here: it is derived from another member, reduced to 0 or 1.
    m_isMonsterSnapNoSkill = m_monsterSnapOn_NoSkill != 0 ? 1 : 0;

    m_bShowBattleFieldIcon = ByteFlag(GetOptionValue("ShowBattleFieldIcon", 1));
    m_bMouseExclusive = ByteFlag(GetOptionValue("MouseExclusive", 1));
    g_isFullScreenMode = GetOptionValue("ISFULLSCREENMODE", 0);
    g_screenWidth = GetOptionValue("WIDTH", 1024);
    g_screenHeight = GetOptionValue("HEIGHT", 768);
    g_oldScreenWidth = GetOptionValue("OLD_WIDTH", 0);
    g_oldScreenHeight = GetOptionValue("OLD_HEIGHT", 0);
    // These limits hold when no display modes are listed, and also keep max_element below from
    // being dereferenced on an empty list.
    int largestWidth = kMaxScreenSide;
    int largestHeight = kMaxScreenSide;
    if (!m_displayModes.empty()) {
        // The largest width and the largest height are sought separately and may come from
        // different modes: 1920x1080 and 1600x1200 together allow up to 1920x1200. This is an
        // upper bound, not a check that the exact size is a listed mode.
        largestWidth = std::max_element(m_displayModes.begin(), m_displayModes.end(), [](const auto& a, const auto& b) {
            return a.width < b.width;
        })->width;
        largestHeight
            = std::max_element(m_displayModes.begin(), m_displayModes.end(), [](const auto& a, const auto& b) {
                  return a.height < b.height;
              })->height;
    }
    // As unsigned, a negative height turns into a huge number and passes the first test; the later
    // test for zero or less catches it. One bad side replaces both, so 1920x600 becomes 1024x768,
    // not 1920x768.
    if (static_cast<unsigned>(g_screenHeight) < static_cast<unsigned>(kMinScreenHeight) || g_screenWidth <= 0
        || g_screenHeight <= 0 || g_screenWidth > largestWidth || g_screenHeight > largestHeight) {
        g_screenWidth = 1024;
        g_screenHeight = 768;
    }
    // Copied only after the check above, so the window never starts from a rejected size.
    g_windowWidth = g_screenWidth;
    g_windowHeight = g_screenHeight;
    g_bitPerPixel = GetOptionValue("BITPERPIXEL", 16);
    g_deviceCount = GetOptionValue("DEVICECNT", 0);
    g_modeCount = GetOptionValue("MODECNT", 0);

    g_spriteMode = GetOptionValue("SPRITEMODE", 2);
    if (g_spriteMode == 0) {
        g_spriteHalfWidth = 1;
        g_spriteHalfHeight = 1;
    } else if (g_spriteMode == 1) {
        g_spriteHalfHeight = 1;
    } else {
        g_spriteHalfWidth = 0;
        g_spriteHalfHeight = 0;
    }
    // Mode 0 divides by 4, mode 1 by 2, and any other value by 1. The mode itself is kept as read
    // and is saved again unchanged.
    g_textureMode = GetOptionValue("TEXTUREMODE", 2);
    g_textureDetailDivisor = g_textureMode == 0 ? 4 : (g_textureMode == 1 ? 2 : 1);

    m_bLockItemDropFromItemWnd = ByteFlag(GetOptionValue("bLockItemDropFromItemWnd", 0));
    // The file holds the positive sense and the member the negated one: 1 in the file gives 0
    // here, and a missing line gives 1. SaveOptionInfo turns both of these options round again, so
    // the two places must change together.
    m_noWarningPriceCheck = GetOptionValue("bWarningPriceCheck", 0) == 0 ? 1 : 0;
    m_noSoundEffectInItemSellWnd = GetOptionValue("bSoundEffectInItemSellWnd", 0) == 0 ? 1 : 0;
    m_bGuildMemberListSort = ByteFlag(GetOptionValue("bGuildMemberListSort", 1));
    m_bBlockPrivateTab = ByteFlag(GetOptionValue("bBlockPrivateTab", 0));
    m_bItemDefaultSort = ByteFlag(GetOptionValue("bItemDefaultSort", 0));
    m_bItemAscendingOrder = ByteFlag(GetOptionValue("bItemAscendingOrder", 0));
    m_bItemDescendingOrder = ByteFlag(GetOptionValue("bItemDescendingOrder", 0));
    m_bShowMenuIcon = ByteFlag(GetOptionValue("bShowMenuIcon", 1));
    m_msg3526Option = GetOptionValue(GetMsgStringRaw(kMsg3526OptionKey), 0);
    m_bExtendDamage = GetOptionValue("bExtendDamage", 1);
    m_bShowMapName = GetOptionValue("bShowMapName", 1);
}

// The order matters: the script writes its part to the file first, that part is read back, the
// options are appended in memory, and the whole text is written out. A key or fallback changed
// here needs its counterpart in LoadOptionInfo.
void CClientState::SaveOptionInfo()
{
    // Without the main Lua state, or when its script fails, the scripts have not written their
    // part anew, and adding the options behind the file of the last run would repeat them: the
    // file stays as it is.
    if (!m_luaBridge || !m_luaBridge->Call("SaveToFileCmdOnOffValueEx", "d", 0)) {
        return;
    }
    const SClientStateHooks& hooks = ClientStateHooks();
    // The scripts wrote the command switches; without their part there is nothing to add to.
    const auto switches = plat::ReadWholeFile(kOptionFile);
    if (!switches || switches->empty()) {
        return;
    }
    // The script's part stays at the front, unchanged, since the final write covers the whole file
    // and not only the added lines.
    std::string out(switches->begin(), switches->end());

    WriteOptionInt(out, "Trilinear", g_trilinearFilter);
    // The target volume is saved, not the current one; the next load sets both from this single
    // number.
    WriteOptionInt(out, "Bgm_Volume", hooks.bgmTargetVolume ? hooks.bgmTargetVolume() : m_heldOptions.bgmTargetVolume);
    WriteOptionInt(out, "Effect_Volume", hooks.effectVolume ? hooks.effectVolume() : m_heldOptions.effectVolume);
    WriteOptionInt(out, "AutoOpen1to1Window", m_isShowWhisperWnd);
    WriteOptionInt(out, "AutoOpen1to1Window_Friend", m_isShowWhisperWnd_Friend);
    WriteOptionInt(out, "PlaySound_Open1to1Window", m_isPlayWhisperOpenSound);
    WriteOptionFloat(out, "Outdoor_ViewLatitude", g_outdoorViewLatitude);
    WriteOptionFloat(out, "Outdoor_ViewDistance", g_outdoorViewDistance);
    WriteOptionFloat(out, "Indoor_ViewLatitude", g_indoorViewLatitude);
    WriteOptionFloat(out, "Indoor_ViewDistance", g_indoorViewDistance);
    WriteOptionText(out, "SkinName", hooks.skinName ? hooks.skinName() : m_heldOptions.skinName);
    WriteOptionInt(out, "ChannelCopID", m_channelCopId);
    // Without a main window there is no position to keep; the next start centres the window.
    int windowX = 0;
    int windowY = 0;
    if (hooks.windowPosition && hooks.windowPosition(windowX, windowY)) {
        WriteOptionInt(out, "Window_XPos", windowX);
        WriteOptionInt(out, "Window_YPos", windowY);
    }
    WriteOptionInt(out, "Simplicity_SkillList", m_isSimpleSkillWnd);
    WriteOptionInt(out, "Show_SkillDescript", m_bShowSkillDescript);
    const bool canSetChatMode = hooks.canSetChatMode ? hooks.canSetChatMode() : m_heldOptions.canSetChatMode;
    // Goes through the same hook or held value as at loading and is written as 0 or 1, because the
    // loader tests only for non-zero.
    WriteOptionInt(out, "ChangeChatMode", canSetChatMode ? 1 : 0);
    WriteOptionInt(out, "LockMouse", ByteFlag(m_bLockMouse));
    WriteOptionInt(out, "ShowBattleFieldIcon", ByteFlag(m_bShowBattleFieldIcon));
    WriteOptionInt(out, "MouseExclusive", ByteFlag(m_bMouseExclusive));
    WriteOptionInt(out, "ISFULLSCREENMODE", g_isFullScreenMode);
    WriteOptionInt(out, "WIDTH", g_screenWidth);
    WriteOptionInt(out, "HEIGHT", g_screenHeight);
    // The old size is written from the current size, so the next start reads as its old size the
    // one this run ended with.
    WriteOptionInt(out, "OLD_WIDTH", g_screenWidth);
    WriteOptionInt(out, "OLD_HEIGHT", g_screenHeight);
    WriteOptionInt(out, "BITPERPIXEL", g_bitPerPixel);
    WriteOptionInt(out, "DEVICECNT", g_deviceCount);
    WriteOptionInt(out, "MODECNT", g_modeCount);
    WriteOptionInt(out, "SPRITEMODE", g_spriteMode);
    WriteOptionInt(out, "TEXTUREMODE", g_textureMode);
    WriteOptionInt(out, "bLockItemDropFromItemWnd", ByteFlag(m_bLockItemDropFromItemWnd));
    // Negated back to the sense of the file: a member of 0 is written as 1, which the loader turns
    // into 0 again.
    WriteOptionInt(out, "bWarningPriceCheck", m_noWarningPriceCheck == 0 ? 1 : 0);
    WriteOptionInt(out, "bSoundEffectInItemSellWnd", m_noSoundEffectInItemSellWnd == 0 ? 1 : 0);
    WriteOptionInt(out, "bGuildMemberListSort", ByteFlag(m_bGuildMemberListSort));
    WriteOptionInt(out, "bBlockPrivateTab", ByteFlag(m_bBlockPrivateTab));
    WriteOptionInt(out, "bShowMenuIcon", ByteFlag(m_bShowMenuIcon));
    WriteOptionInt(out, "bItemDefaultSort", ByteFlag(m_bItemDefaultSort));
    WriteOptionInt(out, "bItemAscendingOrder", ByteFlag(m_bItemAscendingOrder));
    WriteOptionInt(out, "bItemDescendingOrder", ByteFlag(m_bItemDescendingOrder));
    // The key is the message text itself. If that text differs at the next start, the look-up
    // misses this line and the fallback of 0 applies.
    WriteOptionInt(out, GetMsgStringRaw(kFarOutdoorViewKey), m_isFarOutdoorView);
    WriteOptionInt(out, GetMsgStringRaw(kMsg3526OptionKey), m_msg3526Option);
    WriteOptionInt(out, "bExtendDamage", m_bExtendDamage);
    WriteOptionInt(out, "bShowMapName", m_bShowMapName);

    // Written as raw bytes with the length of the string, so the line ends go out exactly as they
    // were built above.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(out.data());
    if (!plat::WriteWholeFile(kOptionFile, std::span(bytes, out.size()))) {
        ErrorMsg(kOptionFile);
    }
}
