#include "state/clientstatelua.h"

#include "gamedata/luanumber.h"
#include "gamedata/mainlua.h"
#include "state/clientstate.h"
#include "state/cmdswitches.h"

#include <lua.hpp>

// Lua raises its errors with longjmp: each function reads all its arguments through the
// checked readers before it makes any object with a destructor, and lets no C++ exception
// out.

namespace {

constexpr int kMaxChatSettings = 10;

int CheckedInt(lua_State* lua, int index)
{
    return LuaNumberToInt(luaL_checknumber(lua, index));
}

// Exactly "On" chooses the main chat window's tabs, anything else the sub windows.
std::map<int, SSubChatWndSetting>& SettingsFor(std::string_view tabState)
{
    return tabState == "On" ? g_clientState.m_subChatTabSettings : g_clientState.m_subChatWndSettings;
}

// SetSubChatWndList(tab state, tab name, x, y, width, height): adds a window to its map under
// the next index and answers that index; -1, adding nothing, once the two maps hold ten.
int LuaSetSubChatWndList(lua_State* lua)
{
    std::size_t stateLength = 0;
    std::size_t nameLength = 0;
    const char* tabState = luaL_checklstring(lua, 1, &stateLength);
    const char* tabName = luaL_checklstring(lua, 2, &nameLength);
    const int x = CheckedInt(lua, 3);
    const int y = CheckedInt(lua, 4);
    const int width = CheckedInt(lua, 5);
    const int height = CheckedInt(lua, 6);
    int index = -1;
    try {
        const std::size_t held = g_clientState.m_subChatTabSettings.size() + g_clientState.m_subChatWndSettings.size();
        if (held < kMaxChatSettings) {
            std::map<int, SSubChatWndSetting>& settings = SettingsFor({ tabState, stateLength });
            index = static_cast<int>(settings.size());
            SSubChatWndSetting& setting = settings[index];
            setting = SSubChatWndSetting {};
            setting.tabName.assign(tabName, nameLength);
            setting.x = x;
            setting.y = y;
            setting.width = width;
            setting.height = height;
        }
    } catch (...) {
        index = -1;
    }
    lua_pushnumber(lua, index);
    return 1;
}

// SetSubChatWndOption(tab state, index, option 1 to 22, value): sets the option of a window
// that exists; gives its last argument back.
int LuaSetSubChatWndOption(lua_State* lua)
{
    std::size_t stateLength = 0;
    const char* tabState = luaL_checklstring(lua, 1, &stateLength);
    const int index = CheckedInt(lua, 2);
    const int option = CheckedInt(lua, 3);
    const int value = CheckedInt(lua, 4);
    auto& settings = SettingsFor({ tabState, stateLength });
    const auto it = settings.find(index);
    if (it != settings.end() && option >= 1 && option <= SSubChatWndSetting::kOptionCount) {
        it->second.options[static_cast<std::size_t>(option - 1)] = value != 0;
    }
    return 1;
}

// c_AddSkillList(list 0 to 2, skill id, id name, cell, max level, raisable): appends a
// skill-tree entry unless the name is empty or the cell or max level is -1; gives its last
// argument back.
int LuaAddSkillList(lua_State* lua)
{
    const int list = CheckedInt(lua, 1);
    const int skillId = CheckedInt(lua, 2);
    std::size_t nameLength = 0;
    const char* idName = luaL_checklstring(lua, 3, &nameLength);
    const int cell = CheckedInt(lua, 4);
    const int maxLevel = CheckedInt(lua, 5);
    const int raisable = CheckedInt(lua, 6);
    if (nameLength == 0 || cell == -1 || maxLevel == -1 || list < 0
        || list >= static_cast<int>(g_clientState.m_skillTreeLists.size())) {
        return 1;
    }
    try {
        SSkillInfo entry;
        entry.m_valid = 1;
        entry.m_skillId = skillId;
        entry.m_idName.assign(idName, nameLength);
        entry.m_cell = cell;
        entry.m_maxLevel = maxLevel;
        entry.m_raisable = raisable;
        g_clientState.m_skillTreeLists[static_cast<std::size_t>(list)].push_back(std::move(entry));
    } catch (...) {
    }
    return 1;
}

// c_AddNeedSkillList(skill id, needed skill id, needed level): a prerequisite of a listed,
// valid skill-tree entry; gives its last argument back.
int LuaAddNeedSkillList(lua_State* lua)
{
    const int skillId = CheckedInt(lua, 1);
    const int neededId = CheckedInt(lua, 2);
    const int neededLevel = CheckedInt(lua, 3);
    if (skillId == -1 || neededId == -1 || neededLevel == -1) {
        return 1;
    }
    SSkillInfo* entry = g_clientState.FindSkillTreeEntry(skillId);
    if (entry && entry->m_valid) {
        try {
            entry->m_neededSkills.push_back({ neededId, neededLevel });
        } catch (...) {
        }
    }
    return 1;
}

} // namespace

void RegisterClientStateLuaFunctions()
{
    SetMainLuaFunction("SetSubChatWndList", &LuaSetSubChatWndList);
    SetMainLuaFunction("SetSubChatWndOption", &LuaSetSubChatWndOption);
    SetMainLuaFunction("c_SetCmdOnOffList", &LuaSetCmdOnOffList);
    SetMainLuaFunction("c_GetCmdOnOffValue", &LuaGetCmdOnOffValue);
    SetMainLuaFunction("c_AddSkillList", &LuaAddSkillList);
    SetMainLuaFunction("c_AddNeedSkillList", &LuaAddNeedSkillList);
}
