#pragma once

#include "world/naviobject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CNavi_Link;
class NaviMapEntry;
struct NaviDestination;

// One node of the route search: the node it was reached from (-1 for a start node), its link
// and the summed walking distance up to that link.
struct NaviSearchNode {
    std::int32_t previous = -1;
    CNavi_Link* link = nullptr;
    std::int32_t cost = 0;
};

// The route search's options: which service links may be used, and whether scrolls start it.
struct NaviRouteOptions {
    bool mapOnly = false;
    bool services = false;
    bool scrolls = false;
    bool airship = false;
    std::int32_t optionWord = 0;
};

// The navigation graph: every map with its NPCs, monsters and links, the teleport scrolls,
// and the working state of the route search. Filled once from the navigation scripts; the
// pointers it hands out live until the next load. Main thread only.
class NaviGraph {
public:
    static constexpr std::int32_t kNoCost = 50000;
    static constexpr std::int32_t kMaxLevels = 100;

    NaviGraph();
    ~NaviGraph();
    NaviGraph(const NaviGraph&) = delete;
    NaviGraph& operator=(const NaviGraph&) = delete;

    // Deletes every map and scroll and resets the search state.
    void Clear();
    void ResetSearch();
    NaviMapEntry* FindMap(std::string_view name) const;
    // By id when byId, else by position; null when none.
    CNavi_Link* FindScroll(std::int32_t n, bool byId) const;
    // Take ownership; false (nothing added) for null.
    bool AddMap(std::unique_ptr<NaviMapEntry> map);
    bool AddScroll(std::unique_ptr<CNavi_Link> scroll);
    // Appends every map link (in map order), then every scroll, whose destination is the map.
    void CollectLinksInto(const NaviMapEntry* destMap, std::vector<CNavi_Link*>& links) const;
    void SetTarget(NaviMapEntry* map, std::int32_t x, std::int32_t y);
    // Looks the home map up again ("raduveri"); run at the end of every load.
    void UpdateHomeMap();

    // The map the player is on: by the client state's current map name, else by its alias.
    NaviMapEntry* FindCurrentMap() const;
    static std::string CurrentMapName();

    // Breadth-first search over links from the start set to a goal: fewest links first, then
    // the smallest summed distance. The route is replaced only when one is found; returns its
    // cost, 0 when none.
    std::int32_t FindRoute(std::vector<CNavi_Link*>& route, const NaviRouteOptions& options);

    // Search types.
    static constexpr int kSearchOther = 0;
    static constexpr int kSearchWords = 1;
    static constexpr int kSearchAll = 2;
    static constexpr int kSearchLevels = 3;
    static constexpr int kSearchDbName = 4;

    // Cuts the text into words and fills the results from every map; false (results left as
    // they were) when the text holds no word.
    bool SearchText(std::string_view text, std::int32_t kind, std::vector<NaviDestination>& results);
    // The type of the words; a level range leaves exactly its two bounds as the words.
    static int ParseSearchType(std::vector<std::string>& words);

    const std::vector<std::unique_ptr<NaviMapEntry>>& Maps() const { return m_maps; }
    const std::vector<std::unique_ptr<CNavi_Link>>& Scrolls() const { return m_scrolls; }
    NaviMapEntry* GetHomeMap() const { return m_homeMap; }
    NaviMapEntry* GetTargetMap() const { return m_targetMap; }
    std::int32_t GetTargetX() const { return m_targetX; }
    std::int32_t GetTargetY() const { return m_targetY; }
    std::vector<NaviPass>& StartSet() { return m_startSet; }
    std::vector<NaviPass>& GoalSet() { return m_goalSet; }

private:
    bool IsUsable(const CNavi_Link& link, const NaviRouteOptions& options) const;
    // Marks the link's destination map and the link, and queues it.
    void Enqueue(CNavi_Link& link, std::int32_t previous, std::int32_t cost, std::int32_t mark);
    // The cost of reaching the target through the node; none when it is no goal.
    std::optional<std::int32_t> GoalCost(const NaviSearchNode& node, bool mapOnly) const;
    void EndSearch();

    std::vector<std::unique_ptr<NaviMapEntry>> m_maps;
    std::vector<std::unique_ptr<CNavi_Link>> m_scrolls;
    NaviMapEntry* m_targetMap = nullptr;
    std::int32_t m_targetX = -1;
    std::int32_t m_targetY = -1;
    std::int32_t m_bestCost = kNoCost;
    std::vector<NaviSearchNode> m_nodes;
    std::vector<NaviPass> m_startSet;
    std::vector<NaviPass> m_goalSet;
    NaviMapEntry* m_homeMap = nullptr;
};
