/*
 * Maps chat command numbers to the on/off settings they control and lets Lua scripts and other
 * code read or store those settings. A command text is first turned into its number by the target
 * state's own chat command parser, then CommandSwitchOf finds the storage behind the number: a
 * member of the state, a global or the sound manager. CCommandSwitch hides which of these it is.
 * Stores made by text are also recorded in a list, while stores made by number are not.
 */
#include "state/cmdswitches.h"

#include "appbase/soundmgr.h"
#include "gamedata/luanumber.h"
#include "state/chatcommand.h"
#include "state/clientstate.h"
#include "state/viewsettings.h"

#include <lua.hpp>

#include <array>

namespace {

constexpr int kMusicSwitch = 7;
constexpr int kEffectSoundSwitch = 11;
constexpr int kFixedCameraSwitch = 54;
constexpr int kLightmapSwitch = 117;
constexpr int kBattleFieldIconSwitch = 195;
constexpr int kMinEffectSwitch = 227;

// Pointers to members let one constant table serve whichever client state is passed in.
struct SMemberSwitch {
    int command;
    int CClientState::*flag;
};

// Only int members of the client state fit here; switches stored elsewhere or in another type are
// cases in CommandSwitchOf. That function takes the first matching row, so a command number must
// appear once.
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
// The state that text look-ups parse with and store into. It is not owned, so a replacement must
// outlive its use here or be reset first with SetCmdSwitchTarget(nullptr).
CClientState* s_target = &g_clientState;

int CommandOf(std::string_view text)
{
    int id = 0;
    std::array<std::string, 3> args;
    s_target->ExecuteChatCommand(std::string(text).c_str(), id, args);
    return id;
}

} // namespace

// For the two sound switches the answer depends on the sound manager existing at the time of the
// call, so the same object can answer false early in start-up and true later.
bool CCommandSwitch::Exists() const
{
    if (std::holds_alternative<ESound>(m_flag)) {
        return g_SoundMgr != nullptr;
    }
    return !std::holds_alternative<std::monostate>(m_flag);
}

int CCommandSwitch::Get() const
{
    if (const auto* flag = std::get_if<int*>(&m_flag)) {
        return **flag;
    }
    if (const auto* flag = std::get_if<std::uint8_t*>(&m_flag)) {
        return **flag;
    }
    if (const ESound* sound = std::get_if<ESound>(&m_flag); sound && g_SoundMgr) {
        return (*sound == ESound::Music ? g_SoundMgr->IsMusicOn() : g_SoundMgr->IsEffectsOn()) ? 1 : 0;
    }
    return 0;
}

// An int flag keeps the value as given, so 5 reads back as 5, while a byte flag and the sounds
// reduce it to 0 or 1. Without a switch or a sound manager the value is dropped silently.
void CCommandSwitch::Set(int value) const
{
    if (const auto* flag = std::get_if<int*>(&m_flag)) {
        **flag = value;
    } else if (const auto* byteFlag = std::get_if<std::uint8_t*>(&m_flag)) {
        **byteFlag = value != 0 ? 1 : 0;
    } else if (const ESound* sound = std::get_if<ESound>(&m_flag); sound && g_SoundMgr) {
        if (*sound == ESound::Music) {
            g_SoundMgr->SetMusicOn(value != 0);
        } else {
            g_SoundMgr->SetEffectsOn(value != 0);
        }
    }
}

CCommandSwitch CommandSwitchOf(CClientState& state, int command)
{
    for (const SMemberSwitch& entry : kMemberSwitches) {
        if (entry.command == command) {
            return CCommandSwitch(&(state.*entry.flag));
        }
    }
    // Reached only for numbers absent from the table. Commands 7, 11, 54 and 117 ignore the state
    // argument, so they act program-wide even when another target is set.
    switch (command) {
    case kMusicSwitch:
        return CCommandSwitch(CCommandSwitch::ESound::Music);
    case kEffectSoundSwitch:
        return CCommandSwitch(CCommandSwitch::ESound::Effects);
    case kFixedCameraSwitch:
        return CCommandSwitch(&g_isFixedCamera);
    case kLightmapSwitch:
        return CCommandSwitch(&g_cmdLightmap);
    case kBattleFieldIconSwitch:
        return CCommandSwitch(&state.m_bShowBattleFieldIcon);
    default:
        return {};
    }
}

SCommandSwitchEntry FindCommandSwitch(std::string_view text)
{
    if (text.empty()) {
        return {};
    }
    const int command = CommandOf(text);
    return { command, CommandSwitchOf(*s_target, command) };
}

void SetCommandSwitch(std::string_view text, int value)
{
    const SCommandSwitchEntry entry = FindCommandSwitch(text);
    // Leaves before the list is touched, so a sound command given while there is no sound manager
    // is neither applied nor recorded.
    if (entry.command == kChatUnknownCommand || !entry.flag.Exists()) {
        return;
    }
    // Command 227 has two homes: the map session's value is stored here and m_cmdMinEffect through
    // its table row below. SetCmdSwitchValue writes only the latter.
    if (entry.command == kMinEffectSwitch) {
        s_target->m_mapSession.alternateEffect = value;
    }
    entry.flag.Set(value);
    // Rows are appended without looking for an earlier one, so setting the same text twice leaves
    // two rows, in call order.
    s_list.push_back({ std::string(text), entry.command, value });
}

std::optional<int> GetCmdSwitchValue(const CClientState& state, int command)
{
    // The switch is only read here; the reference is made the same way as for a store.
    const CCommandSwitch flag = CommandSwitchOf(const_cast<CClientState&>(state), command);
    return flag.Exists() ? std::optional<int>(flag.Get()) : std::nullopt;
}

bool SetCmdSwitchValue(CClientState& state, int command, int value)
{
    const CCommandSwitch flag = CommandSwitchOf(state, command);
    // Set does nothing when there is no switch, so it can run before the existence test that forms
    // the result.
    flag.Set(value);
    return flag.Exists();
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
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, 1, &length);
    // Both arguments are checked before any std::string is made, because a Lua error jumps out
    // without running destructors.
    const int value = LuaNumberToInt(luaL_checknumber(lua, 2));
    // The list keeps its own copy of the text: Lua may collect its string once this returns.
    SetCommandSwitch(std::string_view(text, length), value);
    return 0;
}

int LuaGetCmdOnOffValue(lua_State* lua)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(lua, 1, &length);
    const SCommandSwitchEntry entry = FindCommandSwitch(std::string_view(text, length));
    const bool known = entry.command != kChatUnknownCommand && entry.flag.Exists();
    // Keeping the low byte leaves -1 free to mean an unknown command: a stored -1 is answered as
    // 255, and a stored 256 as 0.
    lua_pushnumber(lua, known ? entry.flag.Get() & 0xFF : -1);
    return 1;
}
