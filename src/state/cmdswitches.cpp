#include "state/cmdswitches.h"

#include "gamedata/luanumber.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/viewsettings.h"

#include <lua.hpp>

#include <array>

namespace {

constexpr int kBattleFieldIconSwitch = 195;

struct SMemberSwitch {
    int command;
    int CClientState::*flag;
};

constexpr SMemberSwitch kMemberSwitches[] = {
    { 8, &CClientState::m_isEffectOn },
    { 45, &CClientState::m_monsterSnapOn_Skill },
    { 46, &CClientState::m_monsterSnapOn_NoSkill },
    { 47, &CClientState::m_isItemSnap },
    { 53, &CClientState::m_bMakeMissEffect },
    { 60, &CClientState::m_isFogOn },
    { 103, &CClientState::m_cmdNoShift },
    { 104, &CClientState::m_cmdAura },
    { 105, &CClientState::m_cmdAura2 },
    { 106, &CClientState::m_cmdShowName },
    { 107, &CClientState::m_isNoCtrl },
    { 111, &CClientState::m_cmdSkillFail },
    { 112, &CClientState::m_cmdNoTalkMsg },
    { 118, &CClientState::m_cmdQuickSpell },
    { 119, &CClientState::m_cmdQuickSpell2 },
    { 134, &CClientState::m_cmdNoTrade },
    { 139, &CClientState::m_cmdWindow },
    { 146, &CClientState::m_cmdNoTalkMsg2 },
    { 162, &CClientState::m_onHoUserAI },
    { 163, &CClientState::m_cmdLoginOut },
    { 165, &CClientState::m_cmdShopping },
    { 172, &CClientState::m_onMerUserAI },
    { 199, &CClientState::m_cmdStateInfo },
    { 211, &CClientState::m_cmdMonsterHp },
    { 216, &CClientState::m_cmdCashShop },
    { 217, &CClientState::m_cmdTarnPc },
    { 218, &CClientState::m_cmdRoulette },
    { 219, &CClientState::m_cmdQuake },
    { 221, &CClientState::m_cmdMsg2861 },
    { 227, &CClientState::m_cmdMinEffect },
    { 238, &CClientState::m_cmdMable },
    { 239, &CClientState::m_isFarOutdoorView },
};

std::vector<SCmdSwitchEntry> s_list;
CClientState* s_target = &g_clientState;

// The int flag of a switch outside the byte one; null when there is none.
template <class State> auto IntFlag(State& state, int command) -> decltype(&state.m_isEffectOn)
{
    for (const SMemberSwitch& entry : kMemberSwitches) {
        if (entry.command == command) {
            return &(state.*entry.flag);
        }
    }
    switch (command) {
    case 7:
    case 11: {
        const auto soundSwitch = ClientStateHooks().soundSwitch;
        return soundSwitch ? soundSwitch(command) : nullptr;
    }
    case 54:
        return &g_isFixedCamera;
    case 117:
        return &g_cmdLightmap;
    default:
        return nullptr;
    }
}

int CommandOf(const char* text)
{
    int id = 0;
    std::array<std::string, 3> args;
    s_target->ExecuteChatCommand(text, id, args);
    return id;
}

} // namespace

std::optional<int> GetCmdSwitchValue(const CClientState& state, int command)
{
    if (command == kBattleFieldIconSwitch) {
        return state.m_bShowBattleFieldIcon;
    }
    if (const int* flag = IntFlag(state, command)) {
        return *flag;
    }
    return std::nullopt;
}

bool SetCmdSwitchValue(CClientState& state, int command, int value)
{
    if (command == kBattleFieldIconSwitch) {
        state.m_bShowBattleFieldIcon = value != 0 ? 1 : 0;
        return true;
    }
    int* flag = IntFlag(state, command);
    if (flag) {
        *flag = value;
    }
    return flag != nullptr;
}

std::vector<SCmdSwitchEntry>& CmdSwitchList()
{
    return s_list;
}

void SetCmdSwitchTarget(CClientState* state)
{
    s_target = state ? state : &g_clientState;
}

int LuaSetCmdOnOffList(lua_State* lua)
{
    const char* text = luaL_checkstring(lua, 1);
    const int value = LuaNumberToInt(luaL_checknumber(lua, 2));
    const int command = CommandOf(text);
    if (SetCmdSwitchValue(*s_target, command, value)) {
        s_list.push_back({ text, command, value });
    }
    return 0;
}

int LuaGetCmdOnOffValue(lua_State* lua)
{
    const char* text = luaL_checkstring(lua, 1);
    const std::optional<int> value = GetCmdSwitchValue(*s_target, CommandOf(text));
    lua_pushnumber(lua, value.value_or(-1));
    return 1;
}
