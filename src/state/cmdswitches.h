#pragma once

#include "gamedata/luabridge.h"

#include <optional>
#include <string>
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

// The flag's value; nullopt when the number names no switch (or its owner does not exist).
std::optional<int> GetCmdSwitchValue(const CClientState& state, int command);
// Sets the flag (a byte flag stores 1 for any non-zero value); false when there is none.
bool SetCmdSwitchValue(CClientState& state, int command, int value);

// The switches the option scripts named, and the client state the Lua functions below work
// on (g_clientState unless a test chooses another).
std::vector<SCmdSwitchEntry>& CmdSwitchList();
void SetCmdSwitchTarget(CClientState* state);

// c_SetCmdOnOffList(text, value): the command word's switch is set to the value and listed.
// c_GetCmdOnOffValue(text): the switch's value, or -1 when the word names no switch.
int LuaSetCmdOnOffList(lua_State* lua);
int LuaGetCmdOnOffValue(lua_State* lua);
inline constexpr SLuaFunction kCmdSwitchLuaFunctions[] = {
    { "c_SetCmdOnOffList", &LuaSetCmdOnOffList },
    { "c_GetCmdOnOffValue", &LuaGetCmdOnOffValue },
};
