#pragma once

#include "gamedata/luabridge.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class CClientState;

// The command switches: the chat commands that turn a setting on or off ("/fog", "/noctrl",
// "/aura" ...), by command number. Their flags live in the client state, the camera and game
// mode globals and the sound manager; the option scripts read and set them through two Lua
// functions while the options are loaded and saved, before any game mode exists. Main thread
// only.

// One switch named by the option scripts, in the order they named them; the command-list
// window shows them on its first tab.
struct SCmdSwitchEntry {
    std::string text;
    int command = 0;
    int value = 0;
};

// Where one command's flag lives, with the flag's own width: a byte flag is never stored to
// as a word, so its neighbours keep their bytes. The sound manager's two switches (7 music,
// 11 sound effects) are reached through it while it exists.
class CCommandSwitch {
public:
    enum class ESound : std::uint8_t { Music, Effects };

    CCommandSwitch() = default;
    explicit CCommandSwitch(int* flag) : m_flag(flag) { }
    explicit CCommandSwitch(std::uint8_t* flag) : m_flag(flag) { }
    explicit CCommandSwitch(ESound sound) : m_flag(sound) { }

    // False for "no switch", and for a sound switch without a sound manager.
    bool Exists() const;
    int Get() const;
    // A byte flag stores 1 for any non-zero value.
    void Set(int value) const;

private:
    std::variant<std::monostate, int*, std::uint8_t*, ESound> m_flag;
};

// A chat-command text's command number and its switch; command kChatUnknownCommand (3) and
// no switch for an empty text, the number and no switch for a command without one.
struct SCommandSwitchEntry {
    int command = 3;
    CCommandSwitch flag;
};

// The switch of a command number in a client state (no switch for the others).
CCommandSwitch CommandSwitchOf(CClientState& state, int command);
// The text's switch in the target client state (see SetCmdSwitchTarget).
SCommandSwitchEntry FindCommandSwitch(std::string_view text);
// Sets the text's switch (and the minimal-effect option that follows "/mineffect") and lists the text for the
// command-list window; nothing for an empty text or a command without a switch. A command set
// twice is listed twice.
void SetCommandSwitch(std::string_view text, int value);

// The flag's value; nullopt when the number names no switch (or its owner does not exist).
std::optional<int> GetCmdSwitchValue(const CClientState& state, int command);
// Sets the flag (a byte flag stores 1 for any non-zero value); false when there is none.
bool SetCmdSwitchValue(CClientState& state, int command, int value);

// The switches the option scripts named, and the client state the Lua functions below work
// on (g_clientState unless a test chooses another).
std::vector<SCmdSwitchEntry>& CmdSwitchList();
void SetCmdSwitchTarget(CClientState* state);

// c_SetCmdOnOffList(text, value): the command word's switch is set to the value and listed.
// c_GetCmdOnOffValue(text): the switch's value as one unsigned byte, or -1 when the word names
// no switch.
int LuaSetCmdOnOffList(lua_State* lua);
int LuaGetCmdOnOffValue(lua_State* lua);
inline constexpr SLuaFunction kCmdSwitchLuaFunctions[] = {
    { "c_SetCmdOnOffList", &LuaSetCmdOnOffList },
    { "c_GetCmdOnOffValue", &LuaGetCmdOnOffValue },
};
