#pragma once

#include "world/naviobject.h"

#include <string>

class NaviGraph;

// A way between maps: a warp, an NPC transport service, the airship or another link of one
// map (kinds 200 to 206), or a teleport scroll usable anywhere (kind 400). Its exits are the
// links of the destination map reachable from the arrival cell, with their distances.
class CNavi_Link : public CNavi_Object {
public:
    static constexpr std::int32_t kWarp = 200;
    static constexpr std::int32_t kScroll = 400;

    CNavi_Link(std::int32_t kind, std::int32_t value, std::string name, std::string name2, NaviMapEntry* map,
        std::int32_t x, std::int32_t y, NaviMapEntry* destMap, std::int32_t destX, std::int32_t destY);

    // The value word whole, whatever the kind.
    std::int32_t GetValue() const override { return m_value; }
    // The source map; for a scroll the map the player is on (through the graph it was added to).
    NaviMapEntry* GetMap() const override;
    // Kinds 200 to 206 are kept, any other becomes 200.
    void SetKind(std::int32_t kind) override;

    NaviMapEntry* GetDestMap() const { return m_destMap; }
    void GetDestPos(std::int32_t& x, std::int32_t& y) const;
    std::int32_t GetDestX() const { return m_destX; }
    std::int32_t GetDestY() const { return m_destY; }
    // Empty without a destination map.
    std::string GetDestMapName() const;
    void AddExit(const NaviPass& pass) { m_exits.push_back(pass); }
    std::vector<NaviPass>::const_iterator ExitBegin() const { return m_exits.begin(); }
    std::vector<NaviPass>::const_iterator ExitEnd() const { return m_exits.end(); }
    const std::vector<NaviPass>& Exits() const { return m_exits; }
    void ClearExits() { m_exits.clear(); }
    std::int32_t GetSearchMark() const { return m_searchMark; }
    void SetSearchMark(std::int32_t mark) { m_searchMark = mark; }
    // Scrolls find the current map through the graph that holds them.
    void SetGraph(const NaviGraph* graph) { m_graph = graph; }

private:
    NaviMapEntry* m_destMap = nullptr;
    std::int32_t m_destX = 0;
    std::int32_t m_destY = 0;
    std::int32_t m_searchMark = 0;
    std::vector<NaviPass> m_exits;
    const NaviGraph* m_graph = nullptr;
    // A scroll's current map, kept until the current map name changes.
    mutable std::string m_cachedMapName;
    mutable NaviMapEntry* m_cachedMap = nullptr;
};
