/*
 * Owns the two warp-service tables and the Lua callbacks that fill them. Each table is a local
 * static built on first use, so it can be reached at any time. The callbacks check all arguments
 * before writing, so a call with a bad one changes nothing.
 */
#include "windows/hud/warpservicetables.h"

#include "gamedata/luanumber.h"

#include <lua.hpp>

std::map<std::string, std::vector<std::string>, std::less<>>& WarpServiceMapList()
{
    static std::map<std::string, std::vector<std::string>, std::less<>> table;
    return table;
}

std::map<std::string, SWarpServicePos, std::less<>>& WarpServicePositions()
{
    static std::map<std::string, SWarpServicePos, std::less<>> table;
    return table;
}

void ClearWarpServiceTables()
{
    WarpServiceMapList().clear();
    WarpServicePositions().clear();
}

bool IsWarpServiceMap(std::string_view mapName)
{
    const auto& table = WarpServiceMapList();
    return table.find(mapName) != table.end();
}

int LuaAddPorterServiceMap(lua_State* lua)
{
    // Checked before anything with a destructor exists: Lua's errors unwind by longjmp.
    const char* mapName = luaL_checkstring(lua, 1);
    const char* destination = luaL_checkstring(lua, 2);
    // The first destination creates the map's list; a repeated one is appended again.
    WarpServiceMapList()[mapName].emplace_back(destination);
    return 0;
}

int LuaAddPorterMiniMapPos(lua_State* lua)
{
    const char* mapName = luaL_checkstring(lua, 1);
    const double x = luaL_checknumber(lua, 2);
    const double y = luaL_checknumber(lua, 3);
    WarpServicePositions()[mapName] = { LuaNumberToInt(x), LuaNumberToInt(y) };
    return 0;
}
