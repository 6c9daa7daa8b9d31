#pragma once

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"

#include <lua.hpp>

#include <string>

// A main Lua state for one test: a bridge opened with the program's registered functions and
// made the main bridge; both go away with the test.
class MainLuaScope {
public:
    MainLuaScope()
    {
        InstallMainLuaFunctions();
        m_opened = m_bridge.Open();
        SetMainLuaBridge(&m_bridge);
    }
    ~MainLuaScope()
    {
        SetMainLuaBridge(nullptr);
        CLuaBridge::SetRegisteredFunctions({});
    }
    MainLuaScope(const MainLuaScope&) = delete;
    MainLuaScope& operator=(const MainLuaScope&) = delete;

    bool IsOpen() const { return m_opened; }
    CLuaBridge& Bridge() { return m_bridge; }
    // Runs a chunk; the error text, or empty when it ran.
    std::string Run(const std::string& source)
    {
        lua_State* lua = m_bridge.GetState();
        std::string error;
        if (luaL_dostring(lua, source.c_str()) != 0) {
            error = lua_tostring(lua, -1);
        }
        lua_settop(lua, 0);
        return error;
    }

private:
    CLuaBridge m_bridge;
    bool m_opened = false;
};
