#pragma once

#include "gamedata/luabridge.h"

#include <span>
#include <string_view>

// The main Lua state: the bridge the client state opens at start-up, and the program's
// functions that every opening registers as its globals. The rows keep one fixed order; the
// game data tables supply most of them, and the libraries above (the client state, the
// effects, the HUD and social windows) fill their named rows at start-up. A row nobody filled
// is not registered, so a script that calls it fails with Lua's own error. Main thread only.

// The main bridge; null before the client state made it and after it closed it.
CLuaBridge* MainLuaBridge();
void SetMainLuaBridge(CLuaBridge* bridge);

// Fills the row of that global name with `function`, or empties it with null. False when the
// name has no row.
bool SetMainLuaFunction(std::string_view name, lua_CFunction function);
// The filled rows in registration order; valid until the next SetMainLuaFunction.
std::span<const SLuaFunction> MainLuaFunctions();
// Hands the filled rows to CLuaBridge::SetRegisteredFunctions, for the next Open.
void InstallMainLuaFunctions();

// The random source of c_ReqEmotion's varied emotions; null goes back to std::rand, which
// the client state seeds.
void SetEmotionRandom(int (*random)());
