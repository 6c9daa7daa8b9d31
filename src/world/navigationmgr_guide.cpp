/*
 * Guides the player on foot to the saved destination, on the current map or across several.
 * UpdateGuide tests for arrival, tries a direct walk through CheckTargetOnCurrentMap, otherwise
 * fills the graph's goal and start sets and lets the graph search a route, and then hands over to
 * StartGuide. StartGuide picks either the target itself or the next route link to walk to, and
 * FindCellPath leaves that walk in m_cellPath. RenderGuide draws from this path and from the
 * target kept in m_graph, while OnPlayerMove ends the guide through Arrive. Results are passed
 * back as codes, negative when no guide could be started.
 */
#include "world/navigationmgr.h"

#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "gamedata/formatmsg.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "world/3dground.h"
#include "world/navigationhooks.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint8_t kNaviMover = 13;
constexpr std::int32_t kSubCellCentre = 8;
constexpr std::int32_t kArrowRange = 10;
// Counted per axis, so the arrival zone is a square of 11 by 11 cells around the target.
constexpr std::int32_t kArrivalRange = 5;
constexpr std::uint32_t kArrowStepMs = 100;
constexpr std::uint32_t kMarkerStepMs = 150;
constexpr int kMarkerFrames = 4;
constexpr std::uint32_t kBrightArrow = 0xEEFFFFFF;
constexpr std::uint32_t kDimArrow = 0x99FFFFFF;
constexpr float kArrowTexCoords[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };

// A value that TruncToInt32 cannot convert becomes 0, so callers need no error path.
std::int32_t Trunc(float value)
{
    return TruncToInt32(value).value_or(0);
}

// Gives (0, 0) when there is no player cell, which looks like a real cell; BuildStartSet and
// CheckTargetOnCurrentMap therefore test HasGameMode first.
std::pair<std::int32_t, std::int32_t> PlayerCell()
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (!GetPlayerCellPos(x, y)) {
        return { 0, 0 };
    }
    return { x, y };
}

// Where an objective lies: its map and its cell.
struct SNaviTarget {
    NaviMapEntry* map = nullptr;
    std::int32_t x = -1;
    std::int32_t y = -1;
};

// A null object gives a null map and the cell (-1, -1).
SNaviTarget ObjectTarget(const CNavi_Object* object)
{
    SNaviTarget target;
    if (object) {
        target.map = object->GetMap();
        object->GetPos(target.x, target.y);
    }
    return target;
}

} // namespace

// The longer side fills the picture and the shorter one is centred. For a 252 x 126 map and size
// 126 the scale is 0.5 and offsetY is 126 * 0.5 * 0.5 = 31.5, cut to 31.
float MinimapScale(std::int32_t& offsetX, std::int32_t& offsetY, std::int32_t width, std::int32_t height, float size)
{
    offsetX = 0;
    offsetY = 0;
    if (width <= 0 || height <= 0) {
        return 0.0f;
    }
    if (width > height) {
        const float scale = size / static_cast<float>(width);
        offsetY = Trunc(static_cast<float>(width - height) * 0.5f * scale);
        return scale;
    }
    if (width < height) {
        const float scale = size / static_cast<float>(height);
        offsetX = Trunc(static_cast<float>(height - width) * 0.5f * scale);
        return scale;
    }
    return size / static_cast<float>(width);
}

std::pair<std::int32_t, std::int32_t> CNavigationMgr::CellToPicture(
    const NaviMapEntry* map, std::int32_t x, std::int32_t y, float size) const
{
    if (!map) {
        return { -1, -1 };
    }
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    const float scale = MinimapScale(offsetX, offsetY, map->GetWidth(), map->GetHeight(), size);
    if (scale == 0.0f) {
        return { -1, -1 };
    }
    // Map y grows upwards and picture y downwards, so y is taken from the size. With the 252 x 126
    // map in a 126 picture, cell (100, 20) gives x = 50 and y = 126 - (10 + 31) = 85.
    return { Trunc(static_cast<float>(x) * scale + static_cast<float>(offsetX)),
        Trunc(size - (static_cast<float>(y) * scale + static_cast<float>(offsetY))) };
}

std::pair<std::int32_t, std::int32_t> CNavigationMgr::MapCellToPicture(
    std::string_view mapName, std::int32_t x, std::int32_t y, float size) const
{
    return CellToPicture(FindMapOrAlias(mapName), x, y, size);
}

// Points the path finder and m_ground at the world of the moment; false when there is none. It is
// run again before path searches on the current map, because BuildGoalSet may have switched the
// path finder to another map.
bool CNavigationMgr::AttachWorld()
{
    const SNavigationHooks& hooks = NavigationHooks();
    // The hooks may be unset, so both are tested before the call; an empty view then stands for no
    // world.
    const SNaviWorldView world
        = hooks.hasGameMode && hooks.hasGameMode() && hooks.gameWorld ? hooks.gameWorld() : SNaviWorldView {};
    // Without a world nothing may keep pointing into the last one's ground or map.
    m_ground = world.attr ? world.ground : nullptr;
    m_pathFinder.SetAttr(world.attr);
    return world.attr != nullptr;
}

// Replaces m_cellPath with the walk from (px, py) to (tx, ty). The minimap points are touched only
// with withMinimap: they are emptied even if the search fails, and filled and redrawn only when a
// path and the current map's entry exist.
bool CNavigationMgr::FindCellPath(
    std::int32_t px, std::int32_t py, std::int32_t tx, std::int32_t ty, bool withMinimap)
{
    // The walking path is always on the current map, which may have changed since the last use.
    AttachWorld();
    m_cellPath.Clear();
    const bool found = m_pathFinder.FindPath(
        0, px, py, kSubCellCentre, kSubCellCentre, tx, ty, 1, m_cellPath, kNaviMover);
    m_pathFinder.Reset();
    if (!withMinimap) {
        return found;
    }
    m_minimapPoints.clear();
    if (!found) {
        return found;
    }
    const NaviMapEntry* map = m_graph.FindCurrentMap();
    if (!map) {
        return found;
    }
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    const float scale = MinimapScale(offsetX, offsetY, map->GetWidth(), map->GetHeight(), kMinimapSize);
    for (const SPathCell& cell : m_cellPath.Cells()) {
        if (scale == 0.0f) {
            break;
        }
        const std::pair point { Trunc(static_cast<float>(cell.x) * scale + static_cast<float>(offsetX)),
            Trunc(kMinimapSize - (static_cast<float>(cell.y) * scale + static_cast<float>(offsetY))) };
        // Neighbouring cells often fall on the same pixel once scaled down, so a point is kept
        // only the first time it appears.
        if (std::find(m_minimapPoints.begin(), m_minimapPoints.end(), point) == m_minimapPoints.end()) {
            m_minimapPoints.push_back(point);
        }
    }
    if (const auto& redraw = NavigationHooks().redrawNaviWindow) {
        redraw();
    }
    return found;
}

// Collects the current map's links that the player can walk to, with the number of path cells as
// the cost of reaching them. False if none can be reached, which UpdateGuide reports as -98.
bool CNavigationMgr::BuildStartSet()
{
    const NaviMapEntry* current = m_graph.FindCurrentMap();
    if (!current) {
        if (const auto& box = NavigationHooks().messageBox) {
            box(GetMsgString(2293));
        }
        return false;
    }
    if (current->GetLinkCount() == 0 || !HasGameMode()) {
        return false;
    }
    const auto [px, py] = PlayerCell();
    AttachWorld();
    std::vector<NaviPass>& startSet = m_graph.StartSet();
    startSet.clear();
    for (const auto& link : current->Links()) {
        std::int32_t lx = 0;
        std::int32_t ly = 0;
        link->GetPos(lx, ly);
        // A local path is used here, so the walk being shown in m_cellPath is not disturbed.
        CPathInfo path;
        if (m_pathFinder.FindPath(1, px, py, kSubCellCentre, kSubCellCentre, lx, ly, 10, path, kNaviMover)) {
            startSet.push_back({ link.get(), static_cast<std::int32_t>(path.Cells().size()) });
        }
        m_pathFinder.Reset();
    }
    return !startSet.empty();
}

// Fills the goal set with the links through which a route may end, and their remaining distance to
// the target. For a cell destination x and y are the cell to reach; the other kinds ignore them.
// The graph's target is changed only on success.
bool CNavigationMgr::BuildGoalSet(std::int32_t x, std::int32_t y)
{
    if (!m_saved.HasEntry()) {
        return false;
    }
    std::vector<NaviPass>& goalSet = m_graph.GoalSet();
    goalSet.clear();
    SNaviTarget target;
    switch (m_saved.kind) {
    case NaviDestination::kNpc:
        if (m_saved.object->GetPassCount() == 0) {
            return false;
        }
        target = ObjectTarget(m_saved.object);
        // An NPC brings its own list of passes with it, so no path search is needed.
        goalSet = m_saved.object->Passes();
        m_graph.SetTarget(target.map, target.x, target.y);
        return true;
    // For a monster or a map, entering the map is enough: the target cell stays (-1, -1) and the
    // links found below get distance 0.
    case NaviDestination::kMonster: target.map = m_saved.object->GetMap(); break;
    case NaviDestination::kMap: target.map = m_saved.map; break;
    case NaviDestination::kCell:
        target = { m_saved.map, x, y };
        // The distances below are walked on the destination map, not the current one, so the path
        // finder must be switched to it first. A cell that cannot be walked on ends the attempt
        // early.
        if (!m_pathFinder.SelectMap(InstanceCResMgr().ResolveMapName(target.map->GetMapName()))
            || !m_pathFinder.IsWalkable(x, y)) {
            return false;
        }
        break;
    default: return false;
    }
    std::vector<CNavi_Link*> entering;
    m_graph.CollectLinksInto(target.map, entering);
    for (CNavi_Link* link : entering) {
        std::int32_t distance = 0;
        if (m_saved.kind == NaviDestination::kCell) {
            // A link that leads exactly onto the target counts as 1; otherwise the distance is the
            // number of cells in the path from its exit, and a link without such a path is left
            // out.
            if (link->GetDestX() == target.x && link->GetDestY() == target.y) {
                distance = 1;
            } else {
                m_pathFinder.Reset();
                CPathInfo path;
                if (!m_pathFinder.FindPath(1, link->GetDestX(), link->GetDestY(), kSubCellCentre, kSubCellCentre,
                        target.x, target.y, 10, path, kNaviMover)) {
                    continue;
                }
                distance = static_cast<std::int32_t>(path.Cells().size());
            }
        }
        goalSet.push_back({ link, distance });
    }
    if (goalSet.empty()) {
        return false;
    }
    m_graph.SetTarget(target.map, target.x, target.y);
    return true;
}

// Tests whether the saved destination can be reached without changing maps. The code -99 means it
// lies elsewhere or has no walking path here, and is the one answer that makes UpdateGuide search
// for a route. A map or monster on this map gives 3 or 2 without a path search, as no exact cell
// is wanted.
std::int32_t CNavigationMgr::CheckTargetOnCurrentMap(std::int32_t x, std::int32_t y)
{
    m_routeStep = -1;
    NaviMapEntry* current = m_graph.FindCurrentMap();
    if (!current) {
        return -93;
    }
    SNaviTarget target;
    switch (m_saved.kind) {
    case NaviDestination::kCell:
        if (x < 0 || y < 0) {
            return -97;
        }
        target = { m_saved.map, x, y };
        break;
    case NaviDestination::kMap: return m_saved.map == current ? 3 : -99;
    case NaviDestination::kNpc: target = ObjectTarget(m_saved.object); break;
    case NaviDestination::kMonster: return m_saved.object && m_saved.object->GetMap() == current ? 2 : -99;
    default: return -99;
    }
    if (target.map != current) {
        return -99;
    }
    if (!HasGameMode()) {
        return -95;
    }
    const auto [px, py] = PlayerCell();
    AttachWorld();
    if (!FindCellPath(px, py, target.x, target.y, false)) {
        return -99;
    }
    m_graph.SetTarget(target.map, target.x, target.y);
    // These flags hold for a direct caller; when UpdateGuide goes on to StartGuide, they are
    // cleared and decided again there.
    m_targetHere = true;
    m_arrows = true;
    m_marker = true;
    m_guideState = kGuiding;
    return 9;
}

// Works out the guide anew for the saved destination; x and y matter only for a cell destination.
// Standing within one cell of the target on both axes returns 11 at once: for target (100, 100),
// (101, 99) is there but (102, 100) is not.
std::int32_t CNavigationMgr::UpdateGuide(std::int32_t x, std::int32_t y)
{
    if (m_saved.kind == NaviDestination::kCell || m_saved.kind == NaviDestination::kNpc) {
        const SNaviTarget target
            = m_saved.kind == NaviDestination::kCell ? SNaviTarget { m_saved.map, x, y } : ObjectTarget(m_saved.object);
        std::int32_t px = 0;
        std::int32_t py = 0;
        if (target.map && target.map == m_graph.FindCurrentMap() && GetPlayerCellPos(px, py)
            && std::abs(px - target.x) <= 1 && std::abs(py - target.y) <= 1) {
            return 11;
        }
    }
    if (CheckTargetOnCurrentMap(x, y) == -99) {
        // The goal set comes first because it may leave the path finder on the destination map;
        // BuildStartSet attaches the current world again before its own searches.
        if (!BuildGoalSet(x, y)) {
            return -97;
        }
        if (!BuildStartSet()) {
            return -98;
        }
        NaviRouteOptions options;
        options.mapOnly = m_saved.kind != NaviDestination::kCell && m_saved.kind != NaviDestination::kNpc;
        options.services = m_services;
        options.scrolls = m_scrolls;
        options.airship = m_airship;
        options.optionWord = m_optionWord;
        // A failed search leaves the old route but not its cost.
        m_routeCost = m_graph.FindRoute(m_route, options);
        // A cost of 0 is the graph's sign that no route was found.
        if (m_routeCost == 0) {
            return -96;
        }
    }
    return StartGuide();
}

// Starts or resumes the guide from the player's present position, using the target and route
// already held. On the target's map it ends at once for a map or monster, or walks straight to a
// cell or NPC; otherwise it picks a route step.
std::int32_t CNavigationMgr::StartGuide()
{
    const NaviMapEntry* current = m_graph.FindCurrentMap();
    m_targetHere = false;
    m_arrows = false;
    m_marker = false;
    if (!current) {
        return -93;
    }
    const auto [px, py] = PlayerCell();
    if (current == m_graph.GetTargetMap()) {
        switch (m_saved.kind) {
        case NaviDestination::kMap:
        case NaviDestination::kMonster: {
            // Chosen before Arrive, so the code does not depend on what Reset does to the
            // destination.
            const std::int32_t code = m_saved.kind == NaviDestination::kMap ? 6 : 8;
            Arrive();
            return code;
        }
        case NaviDestination::kCell:
        case NaviDestination::kNpc: {
            const std::int32_t tx = m_graph.GetTargetX();
            const std::int32_t ty = m_graph.GetTargetY();
            if (FindCellPath(px, py, tx, ty, true)) {
                m_route.clear();
                m_routeStep = -1;
                // With the route gone, the cost becomes the plain cell distance: from (10, 20) to
                // (13, 24) it is 3 + 4 = 7.
                m_routeCost = std::abs(px - tx) + std::abs(py - ty);
                m_current = m_saved;
                LoadDestinationImage();
                m_targetHere = true;
                m_arrows = true;
                m_marker = true;
                m_guideState = kGuiding;
                return m_saved.kind == NaviDestination::kCell ? 9 : 7;
            }
            // No walk to the target from here, so the route is tried instead: it may leave this
            // map and come back in at another place.
            break;
        }
        default: return -96;
        }
    }
    if (!FindRouteStep(current, px, py)) {
        return -96;
    }
    m_guideState = kGuiding;
    return m_routeStep == 0 && !m_route.empty() && m_route.front()->GetKind() == CNavi_Link::kScroll ? 4 : 5;
}

// Chooses the route link to walk to from cell (x, y) of the map. A route may cross one map twice,
// so the map alone does not settle the step. With links A to B, B to A and A to C, a player on the
// exit cell of the second link gets step 2, while one elsewhere on A is tried with step 0 first.
bool CNavigationMgr::FindRouteStep(const NaviMapEntry* map, std::int32_t x, std::int32_t y)
{
    if (m_route.empty() || !map) {
        return false;
    }
    AttachWorld();
    // Called only after pathTo has succeeded, so m_cellPath already holds the walk to this step
    // when the arrows are switched on.
    const auto select = [this](std::int32_t step) {
        m_routeStep = step;
        RestoreDestination(step);
        m_arrows = true;
        return true;
    };
    const auto pathTo = [&](const CNavi_Link& link) {
        std::int32_t lx = 0;
        std::int32_t ly = 0;
        link.GetPos(lx, ly);
        return FindCellPath(x, y, lx, ly, true);
    };
    std::vector<std::int32_t> candidates;
    // Runs from the last link down to index 1, as the check needs a previous link. The empty test
    // above also keeps size() - 1 from wrapping around.
    for (std::size_t i = m_route.size() - 1; i >= 1; --i) {
        if (m_route[i]->GetMap() != map) {
            continue;
        }
        const CNavi_Link& previous = *m_route[i - 1];
        if (previous.GetDestX() == x && previous.GetDestY() == y) {
            if (pathTo(*m_route[i])) {
                return select(static_cast<std::int32_t>(i));
            }
        } else {
            candidates.push_back(static_cast<std::int32_t>(i));
        }
    }
    if (m_route.front()->GetMap() == map && pathTo(*m_route.front())) {
        return select(0);
    }
    // Gathered from the back, so later steps, nearer to the destination, are tried first.
    for (const std::int32_t step : candidates) {
        if (pathTo(*m_route[static_cast<std::size_t>(step)])) {
            return select(step);
        }
    }
    m_arrows = false;
    // A route that begins with a scroll can start without a walk, so the step is accepted with the
    // arrows off.
    if (m_route.front()->GetKind() == CNavi_Link::kScroll) {
        m_routeStep = 0;
        RestoreDestination(0);
        return true;
    }
    return false;
}

// Arrival is tested only while m_targetHere is set, that is, when the walk leads to the target
// itself and not to a link. For target (100, 100), (105, 95) arrives and (106, 100) does not.
void CNavigationMgr::OnPlayerMove(std::int32_t x, std::int32_t y)
{
    if (m_guideState == kGuiding) {
        if (const auto& redraw = NavigationHooks().redrawNaviWindow) {
            redraw();
        }
    }
    if (m_targetHere && std::abs(m_graph.GetTargetX() - x) <= kArrivalRange
        && std::abs(m_graph.GetTargetY() - y) <= kArrivalRange) {
        Arrive();
    }
}

// The state and window flag are set after Reset so that it cannot overwrite them. A quiet guide
// keeps the state Reset left and skips the window layout, but the chat line still appears.
void CNavigationMgr::Arrive()
{
    Reset(false);
    m_showWindow = 0;
    if (!m_quiet) {
        m_guideState = kGuideIdle;
        if (const auto& layout = NavigationHooks().layoutNaviWindow) {
            layout();
        }
    }
    ChatLine(GetMsgString(2309));
}

void CNavigationMgr::RenderGuide(const CMatrix& viewMatrix)
{
    if (m_arrows) {
        const auto& cells = m_cellPath.Cells();
        const std::size_t n = cells.size();
        // Arrows go only on cells between the two ends, so a path needs at least three. The return
        // ends the whole call, the marker included.
        if (n < 3) {
            return;
        }
        const auto [px, py] = PlayerCell();
        // Runs from 0 to 9 once a second and makes a light travel along the path. At 12345 ms it
        // is 3, so cells 3, 13 and 23 are bright; arrows sit on odd cells, so even values light
        // none.
        const std::uint32_t bright = (plat::Ms32() % 1000) / kArrowStepMs;
        bool shown = false;
        for (std::size_t i = 1; i < n - 1; i += 2) {
            const SPathCell& cell = cells[i];
            if (std::abs(cell.x - px) > kArrowRange || std::abs(cell.y - py) > kArrowRange) {
                continue;
            }
            shown = true;
            if (m_ground) {
                CTexture* texture
                    = g_TexMgr.GetTexture(m_arrowTextures[static_cast<std::size_t>(cell.direction & 7)], false, false);
                m_ground->DrawTextureOnCellRaised(
                    viewMatrix, cell.x, cell.y, i % 10 == bright ? kBrightArrow : kDimArrow, texture, kArrowTexCoords);
            }
        }
        // The player has strayed more than ten cells from all arrow cells, so the walk to the same
        // end is searched again from here. The end cell is copied because FindCellPath clears the
        // list it comes from.
        if (!shown) {
            const SPathCell last = cells.back();
            FindCellPath(px, py, last.x, last.y, true);
        }
    }
    const NaviMapEntry* target = m_graph.GetTargetMap();
    if (m_marker && target && target->GetMapName() == NaviGraph::CurrentMapName()) {
        const std::uint32_t now = plat::Ms32();
        // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0
        // to 50 is 66 ms. The frame then goes 1, 2, 3, 4 and back to 1.
        if (now - m_markerFrameMs >= kMarkerStepMs) {
            m_markerFrame = m_markerFrame % kMarkerFrames + 1;
            m_markerFrameMs = now;
        }
        if (m_ground) {
            const std::string name = FormatMsgText("유저인터페이스\\navigation_interface3\\location%d.tga",
                std::span<const SMsgArg>({ SMsgArg(m_markerFrame) }));
            m_ground->DrawTextureOnSubCell(viewMatrix, m_graph.GetTargetX(), m_graph.GetTargetY(), 0xFFFFFFFF,
                g_TexMgr.GetTexture(name, false, false));
        }
    }
}

// Builds only the file names; RenderGuide fetches the textures when it draws. SetArrowSet just
// stores the style, so this must run afterwards for a new style to show. Style 1 and direction 3
// give a name ending in navi_grid1_3.tga.
void CNavigationMgr::ReloadArrowTextures()
{
    for (std::size_t direction = 0; direction < m_arrowTextures.size(); ++direction) {
        m_arrowTextures[direction] = "유저인터페이스\\navigation_interface3\\navi_grid" + std::to_string(m_arrowSet)
            + "_" + std::to_string(direction) + ".tga";
    }
}
