/*
 * Holds the route guide's destinations, results, route and state, and reaches windows, chat,
 * recorder and connection through the hooks. SetDestination saves a requested destination, has the
 * guide updated and then informs the windows and the recorder. SetMapByName changes only the
 * current destination, which is the one displayed, while the saved one is what it can be restored
 * from. Destinations and route steps are plain pointers to graph entries, so they must be reset
 * before the graph is loaded again.
 */
#include "world/navigationmgr.h"

#include "nlib/bytewriter.h"
#include "resource/resmgr.h"
#include "world/navidataloader.h"
#include "world/navigationhooks.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <algorithm>
#include <cstring>

CNavigationMgr g_NavigationMgr;

namespace {

constexpr std::uint16_t kClientEventPacket = 0x08AE;
constexpr std::uint16_t kDestinationEvent = 0x038E;
constexpr std::uint16_t kMapEvent = 0x0390;
constexpr std::size_t kEventNameBytes = 24;
// As the x of SetMapByName, this value selects the map as a whole instead of a cell.
constexpr std::int32_t kWholeMap = 1000;

// Calling an empty std::function throws, so an unset hook is skipped here.
void Call(const std::function<void()>& hook)
{
    if (hook) {
        hook();
    }
}

} // namespace

CNavigationMgr::CNavigationMgr()
{
    ReloadArrowTextures();
    Reset(true);
}

CNavigationMgr::~CNavigationMgr()
{
    Reset(true);
}

bool CNavigationMgr::LoadNaviData(CLuaBridge& lua)
{
    // The results, destinations and route point into the graph that Load clears, so they go first.
    Reset(true);
    NaviDataLoader(lua, m_graph).Load();
    return true;
}

NaviMapEntry* CNavigationMgr::FindMapOrAlias(std::string_view name) const
{
    // The exact name wins; the resource manager's resolved name is tried only when the graph has
    // no such map.
    if (NaviMapEntry* map = m_graph.FindMap(name)) {
        return map;
    }
    return m_graph.FindMap(InstanceCResMgr().ResolveMapName(name));
}

bool CNavigationMgr::HasGameMode() const
{
    const auto& hook = NavigationHooks().hasGameMode;
    return hook && hook();
}

void CNavigationMgr::ChatLine(std::string_view text) const
{
    if (const auto& hook = NavigationHooks().chatLine) {
        hook(text, kChatColor);
    }
}

void CNavigationMgr::MakeNaviWindow() const
{
    Call(NavigationHooks().makeNaviWindow);
}

void CNavigationMgr::RecordEvent(std::uint16_t event, std::string_view mapName, std::span<const std::uint8_t> tail) const
{
    const SNavigationHooks& hooks = NavigationHooks();
    if (!hooks.isRecording || !hooks.recordEvent || !hooks.isRecording()) {
        return;
    }
    NByteWriter writer;
    // The 36 bytes are three 16-bit fields (6), the name (24), a 32-bit zero (4) and a 16-bit zero
    // (2). The 8-byte tail of SetMapByName gives 44, the 18-byte tail of SetDestination 54.
    const std::size_t length = 36 + tail.size();
    writer.U16(kClientEventPacket);
    writer.U16(event);
    writer.U16(static_cast<std::uint16_t>(length));
    writer.FixedText(mapName, kEventNameBytes);
    writer.U32(0);
    writer.U16(0);
    writer.Bytes(tail);
    hooks.recordEvent(writer.Data());
}

bool CNavigationMgr::SetDestination(const NaviRequest& request)
{
    // The unsigned cast rejects negative kinds with the same test: -1 becomes 4294967295.
    if (static_cast<std::uint32_t>(request.kind) > 4 || request.mapName.empty()) {
        return false;
    }
    NaviMapEntry* map = FindMapOrAlias(request.mapName);
    if (!map) {
        return false;
    }
    NaviDestination destination;
    destination.kind = request.kind;
    destination.text = map->GetMapName();
    switch (request.kind) {
    case NaviDestination::kNpc:
    case NaviDestination::kMonster: {
        CNavi_Object* object = request.kind == NaviDestination::kNpc ? map->FindNpcAt(request.x, request.y)
                                                                       : map->FindMonsterByValue(request.monsterNumber);
        if (!object) {
            PrintResult(-94, 1);
            return false;
        }
        destination.text += std::string(" ") + object->GetName();
        destination.object = object;
        break;
    }
    case NaviDestination::kCell:
    case NaviDestination::kMap: destination.map = map; break;
    // Kind 4 passes the range check above and is refused here, before any member has changed.
    default: return false;
    }
    // Set before the guide update below. When that update returns a negative code, nothing here
    // puts the earlier destination back.
    m_saved = destination;
    m_current = m_saved;
    m_searchText = destination.text;
    m_quiet = request.quiet != 0;
    // One bit per means of travel: options 5 allows services and the airship but not scrolls.
    m_services = (request.options & 1) != 0;
    m_scrolls = (request.options & 2) != 0;
    m_airship = (request.options & 4) != 0;

    const std::int32_t code = UpdateGuide(request.x, request.y);
    PrintResult(code, 1);
    if (code < 0) {
        return false;
    }
    const SNavigationHooks& hooks = NavigationHooks();
    Call(hooks.markWorldMapDestination);
    m_showWindow = 1;
    // A window that is already open is laid out again and ends quiet mode; a closed one is opened
    // only when the request is not quiet.
    if (hooks.isNaviWindowOpen && hooks.isNaviWindowOpen()) {
        m_quiet = false;
        Call(hooks.layoutNaviWindow);
    } else if (!m_quiet) {
        MakeNaviWindow();
    }
    NByteWriter tail;
    tail.U32(static_cast<std::uint32_t>(request.kind));
    tail.U8(request.options);
    tail.U8(request.quiet);
    tail.U32(static_cast<std::uint32_t>(request.x));
    tail.U32(static_cast<std::uint32_t>(request.y));
    tail.U32(static_cast<std::uint32_t>(request.monsterNumber));
    // Recorded only after success, with the map name as requested and not the one it resolved to.
    RecordEvent(kDestinationEvent, request.mapName, tail.Data());
    return true;
}

bool CNavigationMgr::SetMapByName(std::string_view mapName, std::int32_t x, std::int32_t y)
{
    // Only the graph's own names are accepted here; aliases are not resolved.
    NaviMapEntry* map = m_graph.FindMap(mapName);
    if (!map) {
        return false;
    }
    NByteWriter tail;
    tail.U32(static_cast<std::uint32_t>(x));
    tail.U32(static_cast<std::uint32_t>(y));
    RecordEvent(kMapEvent, mapName, tail.Data());

    NaviDestination destination;
    destination.map = map;
    // With x 1000 the text is the map name alone; with x 120 and y 85 it is the name followed by "
    // 120,85".
    if (x == kWholeMap) {
        destination.kind = NaviDestination::kMap;
        destination.text = map->GetMapName();
    } else {
        destination.kind = NaviDestination::kCell;
        destination.x = x;
        destination.y = y;
        destination.text = map->GetMapName() + " " + std::to_string(x) + "," + std::to_string(y);
    }
    m_current = destination;
    m_showWindow = 0;
    m_furtherByte = 0;
    m_quiet = false;
    // The saved destination and the route are left alone, so a guide that is running stays in its
    // state while another map is displayed.
    if (m_guideState != kGuiding) {
        m_guideState = kGuideIdle;
    }
    LoadDestinationImage();
    MakeNaviWindow();
    const SNavigationHooks& hooks = NavigationHooks();
    if (hooks.isNaviWindowOpen && hooks.isNaviWindowOpen()) {
        Call(hooks.showNaviWindowAgain);
    }
    Call(hooks.markWorldMapDestination);
    return true;
}

// With false, the search results and their grouping survive, which EnterMap uses to keep them
// across a map change. The graph itself is not touched.
void CNavigationMgr::Reset(bool clearResults)
{
    if (clearResults) {
        m_resultGroups.clear();
        m_selectedGroup = -1;
        m_selectedItem = -1;
        m_results.clear();
    }
    m_saved = {};
    m_current = {};
    m_routeCost = 0;
    m_route.clear();
    m_targetHere = false;
    m_routeStep = -1;
    m_cellPath.Clear();
    m_arrows = false;
    m_ground = nullptr;
    m_guideState = kGuideReset;
    m_searchKind = 0;
    m_searchText.clear();
    m_optionWord = 0;
    m_pictureKind = 0;
    m_picture = nullptr;
    m_markerX = -1;
    m_markerY = -1;
    m_minimapPoints.clear();
    m_action = nullptr;
    m_sprite = nullptr;
    m_infoLines.clear();
}

void CNavigationMgr::ResetSearchState()
{
    m_marker = false;
    m_graph.ResetSearch();
}

// Ends the guide but leaves the current destination and the search results, so the state becomes
// idle and not reset.
void CNavigationMgr::ClearSaved()
{
    m_saved = {};
    m_targetHere = false;
    m_routeCost = 0;
    m_route.clear();
    m_routeStep = -1;
    m_cellPath.Clear();
    m_arrows = false;
    m_ground = nullptr;
    m_minimapPoints.clear();
    m_guideState = kGuideIdle;
}

void CNavigationMgr::ClearCurrent()
{
    m_current = {};
    LoadDestinationImage();
    m_infoLines.clear();
}

std::int32_t CNavigationMgr::SaveDestination()
{
    // Tested before the range check, which would also refuse kind 6 but with -97 instead of its
    // own code.
    if (m_current.kind == NaviDestination::kLink) {
        return -92;
    }
    if (m_current.kind < NaviDestination::kCell || m_current.kind > NaviDestination::kMonster
        || !m_current.HasEntry()) {
        return -97;
    }
    m_saved = m_current;
    return 0;
}

bool CNavigationMgr::RestoreDestination(std::int32_t step)
{
    m_current = m_saved;
    if (step >= 0 && static_cast<std::size_t>(step) < m_route.size()) {
        CNavi_Link* link = m_route[static_cast<std::size_t>(step)];
        // Emptied first because EntryMap prefers the map member: a map left over from the saved
        // destination would hide the link's own map.
        m_current = {};
        m_current.kind = NaviDestination::kLink;
        m_current.object = link;
        link->GetPos(m_current.x, m_current.y);
        m_current.text = link->GetName();
    }
    LoadDestinationImage();
    return true;
}

void CNavigationMgr::EnterMap()
{
    // Both belong to the world being left, so they are dropped whichever way the function goes on.
    m_ground = nullptr;
    m_pathFinder.SetAttr(nullptr);
    // A step of -1 turns into the largest index here, so GetRouteLink has to answer null for an
    // index past the route.
    const CNavi_Link* step = m_guideState == kGuiding ? GetRouteLink(static_cast<std::size_t>(m_routeStep)) : nullptr;
    const NaviMapEntry* next = step ? step->GetDestMap() : nullptr;
    // The route, the saved destination and the step survive only if the player arrived on the map
    // that the current step leads to.
    if (next && next == m_graph.FindCurrentMap()) {
        // The walk and the drawing belong to the map left; StartGuide finds them again here.
        m_cellPath.Clear();
        m_minimapPoints.clear();
        m_arrows = false;
        m_marker = false;
        return;
    }
    Reset(false);
    ResetSearchState();
}

void CNavigationMgr::ShowGuideWindow()
{
    // In the reset state neither branch runs. While guiding, the route is computed anew before the
    // window opens, and quiet mode holds back the window but not the printed result.
    if (m_guideState == kGuideIdle) {
        LoadDestinationImage();
        MakeNaviWindow();
    } else if (m_guideState == kGuiding) {
        PrintResult(StartGuide(), 1);
        if (!m_quiet) {
            MakeNaviWindow();
        }
    }
}

bool CNavigationMgr::SetGuideState(std::int32_t state)
{
    if (state < kGuideReset || state > kGuiding) {
        return false;
    }
    m_guideState = state;
    return true;
}

void CNavigationMgr::RequestMapService(std::string_view mapFileName, std::int32_t value)
{
    const SNavigationHooks& hooks = NavigationHooks();
    if (mapFileName.empty() || !hooks.sendPacket) {
        return;
    }
    constexpr int kPacketId = 0x0A49;
    constexpr std::size_t kMinLength = 22;
    const int tableLength = hooks.packetLength ? hooks.packetLength(kPacketId) : -1;
    // The fields need 22 bytes: 2 for the id, 16 for the name and 4 for the value. A table length
    // of -1 or 10 therefore gives 22, and 30 gives 30.
    const std::size_t length = tableLength >= static_cast<int>(kMinLength) ? static_cast<std::size_t>(tableLength)
                                                                           : kMinLength;
    NByteWriter writer;
    writer.U16(kPacketId);
    // At most 15 bytes are copied into the 16-byte field, leaving room for a closing zero.
    writer.FixedText(mapFileName.substr(0, 15), 16);
    writer.U32(static_cast<std::uint32_t>(value));
    std::vector<std::uint8_t> packet = writer.Data();
    // Fills with zeros whatever the table length adds beyond the 22 bytes written.
    packet.resize(length);
    hooks.sendPacket(packet);
}

std::string CNavigationMgr::GetDestinationText() const
{
    const NaviMapEntry* map = m_current.EntryMap();
    return map ? map->GetMapName() : std::string();
}

bool CNavigationMgr::IsDestinationMap(std::string_view name) const
{
    const NaviMapEntry* map = m_current.EntryMap();
    return map && (map->GetMapName() == name || map->GetMapName() == InstanceCResMgr().ResolveMapName(name));
}

NaviDestination CNavigationMgr::GetResultEntry(std::size_t index) const
{
    // An index past the end gives a default entry of kind kNone, so callers need no range check of
    // their own.
    return index < m_results.size() ? m_results[index] : NaviDestination {};
}

void CNavigationMgr::GetCurrentPoint(std::int32_t& x, std::int32_t& y) const
{
    x = m_graph.GetTargetX();
    y = m_graph.GetTargetY();
}

std::string CNavigationMgr::GetResultMapAndWeight(std::size_t index, std::int32_t& weight) const
{
    // Set first so that every path defines it: 0 stays for a bad index and for kinds other than
    // monster and NPC.
    weight = 0;
    if (index >= m_results.size()) {
        return {};
    }
    const NaviDestination& result = m_results[index];
    if (result.object && result.kind == NaviDestination::kMonster) {
        weight = result.object->GetUpperValue();
    } else if (result.object && result.kind == NaviDestination::kNpc) {
        weight = 10000;
    }
    const NaviMapEntry* map = result.EntryMap();
    return map ? map->GetMapName() : std::string();
}

bool GetPlayerCellPos(std::int32_t& x, std::int32_t& y)
{
    const SNavigationHooks& hooks = NavigationHooks();
    // When a hook is unset or there is no game mode, x and y keep the caller's values.
    if (!hooks.hasGameMode || !hooks.hasGameMode() || !hooks.playerCell) {
        return false;
    }
    return hooks.playerCell(x, y);
}
