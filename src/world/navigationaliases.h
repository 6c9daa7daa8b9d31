#pragma once

#include "world/navilink.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Other parts of the program call the navigation manager's operations by other names. The
// names below forward to the ones the manager defines, so that both read the same code.
// Three names are left out on purpose because they mean different things to different
// callers: the manager's current map (FindCurrentMap of the graph for the player's map,
// GetRouteTargetMap for the guide's), its search results (GetResultEntry) and its route
// (GetRouteLink) are called by those names only.
template <class Manager> class CNavigationMgrAliases {
public:
    // OnPlayerMove.
    void OnPlayerDestination(std::int32_t x, std::int32_t y) { Self().OnPlayerMove(x, y); }
    // MapCellToPicture.
    std::pair<std::int32_t, std::int32_t> FindMapRoute(
        std::string_view mapName, std::int32_t x, std::int32_t y, float size) const
    {
        return ConstSelf().MapCellToPicture(mapName, x, y, size);
    }
    // RequestMapService.
    void SendPrivateAirplaneRequest(std::string_view mapFileName, std::int32_t value)
    {
        Self().RequestMapService(mapFileName, value);
    }
    // UpdateGuide: the whole update, so that a destination on another map is guided to as well.
    std::int32_t GuideOnCurrentMap(std::int32_t x, std::int32_t y) { return Self().UpdateGuide(x, y); }
    // ClearSaved, ClearCurrent, ClearResults.
    void StopGuide() { Self().ClearSaved(); }
    void ClearDestination() { Self().ClearCurrent(); }
    void ClearRoute() { Self().ClearResults(); }
    // AddCellResult.
    bool SetRoute(const std::vector<std::string>& tokens) { return Self().AddCellResult(tokens); }
    // SetGuideState and GetRouteIndex.
    bool SetSearchMode(std::int32_t state) { return Self().SetGuideState(state); }
    std::int32_t GetSearchState() const { return ConstSelf().GetRouteIndex(); }
    // SelectGroupedResult, GroupResults, GroupEachResult.
    bool SelectEntry() { return Self().SelectGroupedResult(); }
    void RegroupEntries() { Self().GroupResults(); }
    void GroupEachEntry() { Self().GroupEachResult(); }
    // ReloadArrowTextures.
    void UpdateGridTextureNames() { Self().ReloadArrowTextures(); }
    // GetRouteLinkCount, and the map a route link is on. (A "route step" in the navigation
    // window's sense is an entry of the search results: GetResultEntry.)
    std::size_t GetRouteStepCount() const { return ConstSelf().GetRouteLinkCount(); }
    NaviMapEntry* GetRouteStepMap(std::size_t index) const
    {
        const CNavi_Link* link = ConstSelf().GetRouteLink(index);
        return link ? link->GetMap() : nullptr;
    }

private:
    Manager& Self() { return static_cast<Manager&>(*this); }
    const Manager& ConstSelf() const { return static_cast<const Manager&>(*this); }
};
