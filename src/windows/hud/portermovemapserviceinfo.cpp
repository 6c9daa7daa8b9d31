/*
 * Keeps the warp destinations and arrow progress for the map under the mouse. The constructor
 * refills the shared warp tables by script, and LoadDestinations reads them. Update drives the
 * rest: a new map loads its destinations and origin, while an unchanged one only advances
 * progress.
 */
#include "windows/hud/portermovemapserviceinfo.h"

#include "gamedata/mainlua.h"
#include "windows/hud/warpservicetables.h"
#include "windows/hud/worldviewdata.h"

#include <algorithm>

CPorterMoveMapServiceInfo::CPorterMoveMapServiceInfo()
{
    ClearWarpServiceTables();
    if (CLuaBridge* lua = MainLuaBridge()) {
        lua->Call("ReadPorterMoveMapServiceInfo", "");
        lua->Call("ReadPorterMiniMapPosInfo", "");
    }
}

void CPorterMoveMapServiceInfo::LoadDestinations(std::string_view mapName)
{
    destinations.clear();
    const auto& table = WarpServiceMapList();
    const auto found = table.find(mapName);
    const SWorldViewWorld* first = g_WorldViewData.GetWorld(0);
    if (found == table.end() || !first) {
        return;
    }
    for (const std::string& name : found->second) {
        if (const SWorldViewMap* map = first->FindMap(name)) {
            destinations.push_back(MakeWorldMapPoint(map->mapName, map->box, map->extra));
        }
    }
}

void CPorterMoveMapServiceInfo::SetOrigin(const SWorldViewMark& mark)
{
    origin = MakeWorldMapPoint(mark.mapName, mark.mapBox, mark.mapExtra);
}

void CPorterMoveMapServiceInfo::Update(const SWorldViewMark* hovered, float dt)
{
    if (!hovered || !IsWarpServiceMap(hovered->mapName)) {
        // Clearing the name makes a return to the same map count as new, so its destinations are
        // loaded again.
        originName.clear();
        destinations.clear();
        return;
    }
    if (hovered->mapName == originName) {
        progress += dt;
    } else {
        originName = hovered->mapName;
        LoadDestinations(originName);
        SetOrigin(*hovered);
        progress = dt;
    }
    // A step may overshoot: 0.9 plus 0.25 is cut to 1.
    progress = std::min(progress, 1.0f);
}
