#pragma once

#include <string>
#include <string_view>

struct lua_State;

// The map's effect-tool script: a per-map Lua script whose reader functions tune the steered
// effects (974, 1025, 1039, 1073, 1412) through six native functions that address an effect
// by its id and its index among the live effects of that id. Main thread only.

// The map base name of a world file name: three characters before an '@' at index 4 or later
// go, then everything from the first '.' on. Empty when the result is no safe single file
// name (a "..", a '\' or a '/'), so that no script outside the tool folder is ever loaded.
std::string GetMapBaseName(std::string_view worldFileName);
// "_" + map + "_" + key, with the first '@' removed.
std::string MakeEffectToolName(std::string_view map, std::string_view key);
std::string MakeEmitterTableName(std::string_view map);
std::string MakeEffectTableName(std::string_view map);
// Whether the map's tool data is present in the main Lua state already.
bool IsEffectToolLoaded(std::string_view map);
// Runs the readers of tool data version 0 and 1, and of version 2.
void ReadEffectToolV1(std::string_view map);
void ReadEffectToolV2(std::string_view map);

// The native functions: each finds the effect by (id, index) and writes one numbered
// parameter. Arguments that are no numbers read as 0; nothing happens without an effect
// manager, for an index past the live effects or for a number the function has no row for.
int LuaSetEmitterInfo(lua_State* lua);
int LuaSetAnimatedEmitterInfo(lua_State* lua);
int LuaSetMagicFloorInfo(lua_State* lua);
int LuaSetEvilsPawInfo(lua_State* lua);
int LuaSetOtherEffectInfo(lua_State* lua);
int LuaSetEZ2STRInfo(lua_State* lua);
// Fills the six rows of the main Lua state's functions.
void RegisterEffectToolLuaFunctions();
