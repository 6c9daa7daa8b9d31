/*
 * Owns the NPCs, monsters and links of one map and finds them by id, position, cell, value or
 * name. The lookups are linear and return the first match in the order of adding, or null. The
 * returned pointers stay owned by the map. The map also carries the visited mark that the route
 * search reads.
 */
#include "world/navimapentry.h"

#include "world/navilink.h"

#include <algorithm>

namespace {

template <class T> T* FindByIdOrPosition(const std::vector<std::unique_ptr<T>>& list, std::int32_t n, bool byId)
{
    if (byId) {
        const auto found = std::find_if(list.begin(), list.end(), [n](const auto& item) { return item->GetId() == n; });
        return found == list.end() ? nullptr : found->get();
    }
    // Positions run from 0 to size minus 1, so with three items 2 is the last valid one and 3
    // gives null.
    return n >= 0 && static_cast<std::size_t>(n) < list.size() ? list[static_cast<std::size_t>(n)].get() : nullptr;
}

template <class T, class Pred> T* FindFirst(const std::vector<std::unique_ptr<T>>& list, Pred pred)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& item) { return pred(*item); });
    return found == list.end() ? nullptr : found->get();
}

// An object without a map gives an empty name, so two such objects compare as being on the same
// map.
std::string ObjectMapName(const CNavi_Object& object)
{
    const NaviMapEntry* map = object.GetMap();
    return map ? map->GetMapName() : std::string();
}

} // namespace

NaviMapEntry::NaviMapEntry(std::int32_t index, std::int32_t type, std::string name, std::string displayName,
    std::int32_t width, std::int32_t height)
    : m_index(index)
    , m_type(type)
    , m_name(std::move(name))
    , m_displayName(std::move(displayName))
    , m_width(width)
    , m_height(height)
{
}

// Defined here, where CNavi_Link and CNavi_Object are complete, so that the unique_ptr lists can
// delete their items.
NaviMapEntry::~NaviMapEntry() = default;

bool NaviMapEntry::AddNpc(std::unique_ptr<CNavi_Object> npc)
{
    if (!npc) {
        return false;
    }
    m_npcs.push_back(std::move(npc));
    return true;
}

bool NaviMapEntry::AddMonster(std::unique_ptr<CNavi_Object> monster)
{
    if (!monster) {
        return false;
    }
    m_monsters.push_back(std::move(monster));
    return true;
}

bool NaviMapEntry::AddLink(std::unique_ptr<CNavi_Link> link)
{
    if (!link) {
        return false;
    }
    m_links.push_back(std::move(link));
    return true;
}

CNavi_Link* NaviMapEntry::FindLink(std::int32_t n, bool byId) const
{
    return FindByIdOrPosition(m_links, n, byId);
}

CNavi_Object* NaviMapEntry::FindMonster(std::int32_t n, bool byId) const
{
    return FindByIdOrPosition(m_monsters, n, byId);
}

CNavi_Object* NaviMapEntry::FindNpc(std::int32_t n, bool byId) const
{
    return FindByIdOrPosition(m_npcs, n, byId);
}

CNavi_Object* NaviMapEntry::FindNpcAt(std::int32_t x, std::int32_t y) const
{
    // Both coordinates have to match exactly; an NPC one cell away is not found.
    return FindFirst(m_npcs, [&](const CNavi_Object& npc) {
        std::int32_t nx = 0;
        std::int32_t ny = 0;
        npc.GetPos(nx, ny);
        return nx == x && ny == y;
    });
}

CNavi_Object* NaviMapEntry::FindMonsterByValue(std::int32_t number) const
{
    return FindFirst(m_monsters, [&](const CNavi_Object& monster) { return monster.GetValue() == number; });
}

CNavi_Object* NaviMapEntry::FindMonsterByName(std::string_view name) const
{
    return FindFirst(m_monsters, [&](const CNavi_Object& monster) { return name == monster.GetName(); });
}

CNavi_Link* NaviMapEntry::FindLinkLike(const CNavi_Link& link) const
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    link.GetPos(x, y);
    // Taken once before the scan. For a scroll this is the map the player is on, as its GetMap
    // looks that up.
    const std::string sourceName = ObjectMapName(link);
    const std::string destName = link.GetDestMapName();
    // Compares cells and map names, not pointers or ids, so a separate link object describing the
    // same way also matches.
    return FindFirst(m_links, [&](const CNavi_Link& own) {
        std::int32_t ox = 0;
        std::int32_t oy = 0;
        own.GetPos(ox, oy);
        return ox == x && oy == y && own.GetDestX() == link.GetDestX() && own.GetDestY() == link.GetDestY()
            && ObjectMapName(own) == sourceName && own.GetDestMapName() == destName;
    });
}

void NaviMapEntry::SetSearchMark(bool mark)
{
    // Other map types stay unmarked, so the route search may enter them through several links,
    // while a field map is closed once a link to it is queued.
    if (m_type == kFieldMap) {
        m_searchMark = mark;
    }
}
