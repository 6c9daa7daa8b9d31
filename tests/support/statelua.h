#pragma once

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "state/clientstate.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

// Gives a client state its main Lua bridge with `source` run in it; the error text, or empty
// when the chunk ran.
inline std::string OpenStateLua(CClientState& state, const std::string& source)
{
    state.m_luaBridge = std::make_unique<CLuaBridge>();
    if (!state.m_luaBridge->Open()) {
        return "no state";
    }
    lua_State* lua = state.m_luaBridge->GetState();
    std::string error;
    if (luaL_dostring(lua, source.c_str()) != 0) {
        error = lua_tostring(lua, -1);
    }
    lua_settop(lua, 0);
    return error;
}

// The texts a script collected in its global list `calls`, in order; the list is emptied.
inline std::vector<std::string> TakeLuaCalls(lua_State* lua)
{
    std::vector<std::string> calls;
    lua_getglobal(lua, "calls");
    for (int i = 1; i <= static_cast<int>(lua_objlen(lua, -1)); ++i) {
        lua_rawgeti(lua, -1, i);
        calls.emplace_back(lua_tostring(lua, -1));
        lua_pop(lua, 1);
    }
    lua_pop(lua, 1);
    luaL_dostring(lua, "calls = {}");
    return calls;
}

// Opens the client state's Lua bridge with `source` run in it and makes it the main bridge
// (which the skill record's look-ups use) for the guard's life.
class ScopedStateMainLua {
public:
    ScopedStateMainLua(CClientState& state, const std::string& source) : m_error(OpenStateLua(state, source))
    {
        SetMainLuaBridge(state.m_luaBridge.get());
    }
    ~ScopedStateMainLua() { SetMainLuaBridge(nullptr); }
    ScopedStateMainLua(const ScopedStateMainLua&) = delete;
    ScopedStateMainLua& operator=(const ScopedStateMainLua&) = delete;

    const std::string& Error() const { return m_error; }

private:
    std::string m_error;
};
