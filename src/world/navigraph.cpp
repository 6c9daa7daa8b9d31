/*
 * Owns the maps and teleport scrolls and searches for routes over the links between maps. A search
 * needs the target map and the start set, plus the goal set unless only the map matters. FindRoute
 * then queues links level by level in m_nodes and follows the previous indexes back from the best
 * goal. Marks on maps and links stop the search from queueing the same way again. EndSearch drops
 * the nodes and the best cost, while the target and both sets stay until ResetSearch.
 */
#include "world/navigraph.h"

#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kHomeMapName = "raduveri";

} // namespace

NaviGraph::NaviGraph() = default;

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
NaviGraph::~NaviGraph() = default;

void NaviGraph::Clear()
{
    m_homeMap = nullptr;
    // The nodes and both pass sets hold raw pointers to links, so they are emptied before the
    // owning lists are.
    ResetSearch();
    m_scrolls.clear();
    m_maps.clear();
}

void NaviGraph::ResetSearch()
{
    m_targetMap = nullptr;
    m_targetX = -1;
    m_targetY = -1;
    m_bestCost = kNoCost;
    m_nodes.clear();
    m_startSet.clear();
    m_goalSet.clear();
}

NaviMapEntry* NaviGraph::FindMap(std::string_view name) const
{
    // The comparison is exact, case included, and the first map added wins if two share a name.
    const auto found = std::find_if(
        m_maps.begin(), m_maps.end(), [&](const auto& map) { return map->GetMapName() == name; });
    return found == m_maps.end() ? nullptr : found->get();
}

CNavi_Link* NaviGraph::FindScroll(std::int32_t n, bool byId) const
{
    if (!byId) {
        return n >= 0 && static_cast<std::size_t>(n) < m_scrolls.size() ? m_scrolls[static_cast<std::size_t>(n)].get()
                                                                          : nullptr;
    }
    const auto found
        = std::find_if(m_scrolls.begin(), m_scrolls.end(), [n](const auto& scroll) { return scroll->GetId() == n; });
    return found == m_scrolls.end() ? nullptr : found->get();
}

bool NaviGraph::AddMap(std::unique_ptr<NaviMapEntry> map)
{
    if (!map) {
        return false;
    }
    m_maps.push_back(std::move(map));
    return true;
}

bool NaviGraph::AddScroll(std::unique_ptr<CNavi_Link> scroll)
{
    if (!scroll) {
        return false;
    }
    // Without the graph pointer a scroll's GetMap returns null.
    scroll->SetGraph(this);
    m_scrolls.push_back(std::move(scroll));
    return true;
}

void NaviGraph::CollectLinksInto(const NaviMapEntry* destMap, std::vector<CNavi_Link*>& links) const
{
    for (const auto& map : m_maps) {
        for (const auto& link : map->Links()) {
            // Pointers are compared, so a null destMap collects the links that have no
            // destination.
            if (link->GetDestMap() == destMap) {
                links.push_back(link.get());
            }
        }
    }
    for (const auto& scroll : m_scrolls) {
        if (scroll->GetDestMap() == destMap) {
            links.push_back(scroll.get());
        }
    }
}

void NaviGraph::SetTarget(NaviMapEntry* map, std::int32_t x, std::int32_t y)
{
    m_targetMap = map;
    m_targetX = x;
    m_targetY = y;
}

void NaviGraph::UpdateHomeMap()
{
    m_homeMap = FindMap(kHomeMapName);
}

std::string NaviGraph::CurrentMapName()
{
    const auto& name = g_clientState.m_mapName;
    // strnlen stops at the array's size, so a name that fills it without a terminator is still
    // read within bounds.
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

NaviMapEntry* NaviGraph::FindCurrentMap() const
{
    const std::string name = CurrentMapName();
    if (NaviMapEntry* map = FindMap(name)) {
        return map;
    }
    return FindMap(InstanceCResMgr().ResolveMapName(name));
}

bool NaviGraph::IsUsable(const CNavi_Link& link, const NaviRouteOptions& options) const
{
    const NaviMapEntry* dest = link.GetDestMap();
    const bool destOpen = dest && !dest->GetSearchMark();
    // Kinds 202 and 203 depend on the option word alone and may lead to a map already marked. The
    // others need a destination that is present and unmarked.
    switch (link.GetKind()) {
    case 202: return options.services && options.optionWord == 2;
    case 203: return options.services && options.optionWord == 1;
    case 204: return options.services && destOpen;
    case 205: return options.airship && destOpen;
    default: return destOpen;
    }
}

void NaviGraph::Enqueue(CNavi_Link& link, std::int32_t previous, std::int32_t cost, std::int32_t mark)
{
    // Marking happens on queueing, not on visiting, so two nodes of one level cannot both queue a
    // way to the same field map.
    if (NaviMapEntry* dest = link.GetDestMap()) {
        dest->SetSearchMark(true);
    }
    link.SetSearchMark(mark);
    m_nodes.push_back({ previous, &link, cost });
}

std::optional<std::int32_t> NaviGraph::GoalCost(const NaviSearchNode& node, bool mapOnly) const
{
    if (node.link->GetDestMap() != m_targetMap) {
        return std::nullopt;
    }
    if (mapOnly) {
        return node.cost;
    }
    // The goal set gives the remaining distance from this link's arrival: a node cost of 40 and a
    // goal distance of 12 make 52. A link into the target map that is not in the set is no goal
    // and is expanded like any other.
    const auto goal = std::find_if(
        m_goalSet.begin(), m_goalSet.end(), [&](const NaviPass& pass) { return pass.target == node.link; });
    if (goal == m_goalSet.end()) {
        return std::nullopt;
    }
    return goal->distance + node.cost;
}

std::int32_t NaviGraph::FindRoute(std::vector<CNavi_Link*>& route, const NaviRouteOptions& options)
{
    m_nodes.clear();
    for (const auto& map : m_maps) {
        map->SetSearchMark(false);
    }
    // The source map of the first start pass counts as visited, so ordinary links do not lead back
    // into it.
    if (!m_startSet.empty() && m_startSet.front().target) {
        if (NaviMapEntry* startMap = m_startSet.front().target->GetMap()) {
            startMap->SetSearchMark(true);
        }
    }
    if (options.scrolls) {
        for (const auto& scroll : m_scrolls) {
            scroll->SetSearchMark(1);
            // Scrolls are seeded at cost 1 without marking their destinations, so a start link to
            // the same map can still be queued.
            m_nodes.push_back({ -1, scroll.get(), 1 });
        }
    }
    for (const NaviPass& pass : m_startSet) {
        // Passes may target objects that are not links; the cast yields null for those and they
        // are skipped.
        auto* link = dynamic_cast<CNavi_Link*>(pass.target);
        if (link && IsUsable(*link, options)) {
            Enqueue(*link, -1, pass.distance, 1);
        }
    }

    bool found = false;
    std::int32_t bestNode = -1;
    std::size_t scan = 0;
    for (std::int32_t level = 1; level < kMaxLevels; ++level) {
        const std::size_t levelEnd = m_nodes.size();
        for (std::size_t i = scan; i < levelEnd; ++i) {
            // Copied, not referenced, because Enqueue below can reallocate m_nodes.
            const NaviSearchNode node = m_nodes[i];
            if (const auto candidate = GoalCost(node, options.mapOnly)) {
                // On a tie the earlier node stays. A cost of 50000 or more never beats kNoCost, so
                // bestNode stays -1 and the result is 0.
                if (*candidate < m_bestCost) {
                    m_bestCost = *candidate;
                    bestNode = static_cast<std::int32_t>(i);
                }
                found = true;
                continue;
            }
            // After the first goal the rest of this level is still compared for cost, but nothing
            // more is expanded.
            if (found) {
                continue;
            }
            for (const NaviPass& exit : node.link->Exits()) {
                auto* next = dynamic_cast<CNavi_Link*>(exit.target);
                // The link's own mark matters for maps that keep no mark and for kinds 202 and
                // 203, which would otherwise be queued over and over.
                if (next && IsUsable(*next, options) && next->GetSearchMark() == 0) {
                    Enqueue(*next, static_cast<std::int32_t>(i), node.cost + exit.distance, level + 1);
                }
            }
        }
        if (m_nodes.size() == levelEnd || found) {
            break;
        }
        scan = levelEnd;
    }

    std::int32_t result = 0;
    if (found && bestNode >= 0) {
        route.clear();
        // If node 7 came from node 3 and node 3 is a start, this collects 7 then 3, and the
        // reversal puts the start first.
        for (std::int32_t i = bestNode; i >= 0; i = m_nodes[static_cast<std::size_t>(i)].previous) {
            route.push_back(m_nodes[static_cast<std::size_t>(i)].link);
        }
        std::reverse(route.begin(), route.end());
        result = m_bestCost;
    }
    // Has to come after the route and the result are taken, since it clears the nodes and the best
    // cost.
    EndSearch();
    return result;
}

void NaviGraph::EndSearch()
{
    m_bestCost = kNoCost;
    m_nodes.clear();
    // Only link marks are cleared here; map marks stay until the next FindRoute resets them.
    for (const auto& map : m_maps) {
        for (const auto& link : map->Links()) {
            link->SetSearchMark(0);
        }
    }
}
