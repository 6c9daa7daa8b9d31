/*
 * Holds a link's destination and answers which map it starts from. Ordinary links return their
 * fixed source map, while scrolls ask their graph for the player's current map and cache the
 * answer by map name.
 */
#include "world/navilink.h"

#include "world/navigraph.h"
#include "world/navimapentry.h"

CNavi_Link::CNavi_Link(std::int32_t kind, std::int32_t value, std::string name, std::string name2,
    NaviMapEntry* map, std::int32_t x, std::int32_t y, NaviMapEntry* destMap, std::int32_t destX, std::int32_t destY)
    : CNavi_Object(kind, value, std::move(name), std::move(name2), map, x, y)
    , m_destMap(destMap)
    , m_destX(destX)
    , m_destY(destY)
{
}

NaviMapEntry* CNavi_Link::GetMap() const
{
    if (m_kind != kScroll) {
        return m_map;
    }
    if (!m_graph) {
        return nullptr;
    }
    const std::string name = NaviGraph::CurrentMapName();
    // A failed lookup is not cached: a null map is looked up again on the next call.
    if (!m_cachedMap || name != m_cachedMapName) {
        m_cachedMapName = name;
        m_cachedMap = m_graph->FindCurrentMap();
    }
    return m_cachedMap;
}

void CNavi_Link::SetKind(std::int32_t kind)
{
    // Even kScroll becomes kWarp here, so a scroll's kind cannot be set through this method.
    m_kind = kind >= 200 && kind <= 206 ? kind : kWarp;
}

void CNavi_Link::GetDestPos(std::int32_t& x, std::int32_t& y) const
{
    x = m_destX;
    y = m_destY;
}

std::string CNavi_Link::GetDestMapName() const
{
    return m_destMap ? m_destMap->GetMapName() : std::string();
}
