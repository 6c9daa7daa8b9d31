#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

// The warp-service tables that the world map reads: the destinations of each map's warp
// service (map file name to its destination map file names, in script order) and the
// per-map frame offsets. Only the two script callbacks below write them; the world map
// empties both right before it runs the scripts that fill them. Main thread only.
struct SWarpServicePos {
    int x = 0;
    int y = 0;
};

std::map<std::string, std::vector<std::string>, std::less<>>& WarpServiceMapList();
std::map<std::string, SWarpServicePos, std::less<>>& WarpServicePositions();
void ClearWarpServiceTables();
// Whether the destination table holds the map (a look-up that adds nothing).
bool IsWarpServiceMap(std::string_view mapName);

// "AddItmeToporterServiceMapList"(map, destination): appends the destination under the map.
int LuaAddPorterServiceMap(lua_State* lua);
// "AddItmeToExceptionMiniMapPosList"(map, x, y): stores (x, y), each truncated toward zero,
// under the map, replacing what was stored before.
int LuaAddPorterMiniMapPos(lua_State* lua);
