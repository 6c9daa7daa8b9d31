#include "gamedata/mainlua.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/luanumber.h"
#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "platform/msgbox.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

// The functions below are called by Lua, which raises its errors with longjmp: each one reads
// all its arguments through the checked readers before it makes any object with a
// destructor, and lets no C++ exception out.

namespace {

constexpr int kEmotionModeMsg = 31;
constexpr int kVariedEmotion6 = 58; // 58 to 63
constexpr int kVariedEmotion7 = 81; // 81 to 87

CLuaBridge* s_mainBridge = nullptr;
int (*s_emotionRandom)() = nullptr;

int CheckedInt(lua_State* lua, int index)
{
    return LuaNumberToInt(luaL_checknumber(lua, index));
}

// TraceValue(text): shows the text in an OK box captioned "Lua error"; gives its argument back.
int LuaTraceValue(lua_State* lua)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, 1, &length);
    try {
        plat::ShowMessageBox(std::string_view(text, length), "Lua error", plat::MessageStyle {});
    } catch (...) {
    }
    return 1;
}

// c_GetMsgString(id): the message text; empty for a negative id.
int LuaGetMsgString(lua_State* lua)
{
    const int id = CheckedInt(lua, 1);
    lua_pushstring(lua, id < 0 ? "" : GetMsgString(id));
    return 1;
}

// c_ReqEmotion(id): the current mode shows the emotion; two ids stand for a random one of a
// few. Answers the emotion sent, or the negative id that sent nothing.
int LuaReqEmotion(lua_State* lua)
{
    int id = CheckedInt(lua, 1);
    if (id >= 0) {
        if (id == kVariedEmotion6 || id == kVariedEmotion7) {
            const auto random = static_cast<unsigned>(s_emotionRandom ? s_emotionRandom() : std::rand());
            id += static_cast<int>(random % (id == kVariedEmotion6 ? 6u : 7u));
        }
        if (const auto send = GameDataHooks().sendModeMsg) {
            try {
                send(kEmotionModeMsg, id, 0, 0, 0);
            } catch (...) {
            }
        }
    }
    lua_pushnumber(lua, id);
    return 1;
}

// RGB(r, g, b): the colour value r + g * 256 + b * 65536 of the low bytes.
int LuaRgb(lua_State* lua)
{
    const auto red = static_cast<std::uint32_t>(CheckedInt(lua, 1)) & 0xFF;
    const auto green = static_cast<std::uint32_t>(CheckedInt(lua, 2)) & 0xFF;
    const auto blue = static_cast<std::uint32_t>(CheckedInt(lua, 3)) & 0xFF;
    lua_pushnumber(lua, red + (green << 8) + (blue << 16));
    return 1;
}

// Moves "source\file" to "target\file" when only the source exists, making the target's
// folders. Both names stay inside the install root; only a regular file is moved (a link is
// not followed), and an existing target is never replaced, even one made meanwhile.
void MoveDataFile(std::string_view file, std::string_view sourceFolder, std::string_view targetFolder)
{
    const std::string source = std::string(sourceFolder) + "\\" + std::string(file);
    const std::string target = std::string(targetFolder) + "\\" + std::string(file);
    if (plat::ResolvePath(target, plat::PathUse::Read) || !plat::ResolvePath(target, plat::PathUse::Write)) {
        return;
    }
    const auto sourcePath = plat::ResolvePath(source, plat::PathUse::Read);
    std::error_code error;
    if (!sourcePath || !std::filesystem::is_regular_file(std::filesystem::symlink_status(*sourcePath, error))) {
        return;
    }
    if (plat::CreateFolderPath(targetFolder)) {
        plat::RenamePath(source, target);
    }
}

// c_ChangeDirectoryOfDatas(file, source folder, target folder).
int LuaChangeDirectoryOfDatas(lua_State* lua)
{
    std::size_t fileLength = 0;
    std::size_t sourceLength = 0;
    std::size_t targetLength = 0;
    const char* file = luaL_checklstring(lua, 1, &fileLength);
    const char* source = luaL_checklstring(lua, 2, &sourceLength);
    const char* target = luaL_checklstring(lua, 3, &targetLength);
    try {
        MoveDataFile({ file, fileLength }, { source, sourceLength }, { target, targetLength });
    } catch (...) {
    }
    return 0;
}

// add_ingredient(a, b): one ingredient line of the tavine box window.
int LuaAddIngredient(lua_State* lua)
{
    const int first = CheckedInt(lua, 1);
    const int second = CheckedInt(lua, 2);
    if (const auto add = GameDataHooks().addTavineIngredient) {
        try {
            add(first, second);
        } catch (...) {
        }
    }
    return 0;
}

// add_ingredient_tavine_upgrade_box(a): one ingredient of the tavine upgrade box window.
int LuaAddUpgradeIngredient(lua_State* lua)
{
    const int value = CheckedInt(lua, 1);
    if (const auto add = GameDataHooks().addTavineUpgradeIngredient) {
        try {
            add(value);
        } catch (...) {
        }
    }
    return 0;
}

// add_cashshop_banner(a, b): one banner of the cash shop window.
int LuaAddCashShopBanner(lua_State* lua)
{
    std::size_t firstLength = 0;
    std::size_t secondLength = 0;
    const char* first = luaL_checklstring(lua, 1, &firstLength);
    const char* second = luaL_checklstring(lua, 2, &secondLength);
    if (const auto add = GameDataHooks().addCashShopBanner) {
        try {
            add({ first, firstLength }, { second, secondLength });
        } catch (...) {
        }
    }
    return 0;
}

// Every row in registration order; rows without a function belong to libraries above.
constexpr std::array<SLuaFunction, 23> kMainRows = { {
    { "TraceValue", &LuaTraceValue },
    { "c_GetMsgString", &LuaGetMsgString },
    { "SetSubChatWndList", nullptr },
    { "SetSubChatWndOption", nullptr },
    { "c_ReqEmotion", &LuaReqEmotion },
    { "c_SetCmdOnOffList", nullptr },
    { "c_GetCmdOnOffValue", nullptr },
    { "c_AddSkillList", nullptr },
    { "c_AddNeedSkillList", nullptr },
    { "RGB", &LuaRgb },
    { "c_ChangeDirectoryOfDatas", &LuaChangeDirectoryOfDatas },
    { "SetEmitterInfo", nullptr },
    { "SetMagicFloorInfo", nullptr },
    { "SetEvilsPawInfo", nullptr },
    { "SetOtherEffectInfo", nullptr },
    { "SetAnimatedEmitterInfo", nullptr },
    { "SetEZ2STRInfo", nullptr },
    { "AddItmeToporterServiceMapList", nullptr },
    { "AddItmeToExceptionMiniMapPosList", nullptr },
    { "AddEntryQueue", nullptr },
    { "add_ingredient", &LuaAddIngredient },
    { "add_ingredient_tavine_upgrade_box", &LuaAddUpgradeIngredient },
    { "add_cashshop_banner", &LuaAddCashShopBanner },
} };

std::array<SLuaFunction, kMainRows.size()> s_rows = kMainRows;
std::array<SLuaFunction, kMainRows.size()> s_filled {};
std::size_t s_filledCount = 0;

void CollectFilledRows()
{
    const auto end = std::copy_if(
        s_rows.begin(), s_rows.end(), s_filled.begin(), [](const SLuaFunction& row) { return row.function; });
    s_filledCount = static_cast<std::size_t>(end - s_filled.begin());
}

} // namespace

CLuaBridge* MainLuaBridge()
{
    return s_mainBridge;
}

void SetMainLuaBridge(CLuaBridge* bridge)
{
    s_mainBridge = bridge;
}

bool SetMainLuaFunction(std::string_view name, lua_CFunction function)
{
    const auto row = std::find_if(s_rows.begin(), s_rows.end(), [name](const SLuaFunction& entry) { return entry.name == name; });
    if (row == s_rows.end()) {
        return false;
    }
    row->function = function;
    CollectFilledRows();
    return true;
}

std::span<const SLuaFunction> MainLuaFunctions()
{
    if (s_filledCount == 0) {
        CollectFilledRows();
    }
    return std::span(s_filled.data(), s_filledCount);
}

void InstallMainLuaFunctions()
{
    CLuaBridge::SetRegisteredFunctions(MainLuaFunctions());
}

void SetEmotionRandom(int (*random)())
{
    s_emotionRandom = random;
}
