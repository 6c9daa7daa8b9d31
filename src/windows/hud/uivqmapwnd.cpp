/*
 * Runs the world map's input and bookkeeping: it builds the child controls, finds what lies under
 * the mouse, starts route searches and keeps the party marks. Mouse moves store the hovered map
 * and party mark, and a button release uses the stored map or opens a list of a dungeon's maps.
 * Choices from that list and from the world combo come back through SendMsg. The shown world and
 * the navigation marks live in the shared g_WorldViewData, while search results come from
 * g_NavigationMgr. Party marks are only appended when built, so they must be cleared before a
 * rebuild.
 */
#include "windows/hud/uivqmapwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/manager/navigationwindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "windows/hud/worldviewdata.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include <algorithm>

namespace {

constexpr int kMapNaviWindowId = 203;
constexpr int kMapDropListId = 26;
constexpr int kMapMsgEnter = 0;
constexpr int kMapMsgButton = 6;
constexpr int kMapMsgLineChosen = 39;
constexpr int kMapMsgRefresh = 60;
constexpr int kMapMsgListAdd = 31;
constexpr int kMapMsgListSelect = 40;
constexpr int kMapMsgListOwner = 83;
constexpr int kMapMsgDetailsLabel = 2440;
constexpr int kMapMsgSearchTip = 2196;
constexpr int kMapMsgUndockTip = 3213;
constexpr int kMapMsgSearchGuide = 2210;
constexpr const char* kMapRsw = ".rsw";
constexpr const char* kMapFolder = "유저인터페이스\\";

// The bitmaps are set before Create because the button takes its size from them. It starts outside
// the window at (-100, -100) until UpdateNaviControls places it, and the caller still has to add
// it as a child.
UIBitmapButton* MakeMapParkedButton(const char* normal, const char* over, const char* pressed, int id, const char* tip)
{
    auto* button = new UIBitmapButton;
    button->SetBitmapName(std::string(kMapFolder) + normal, UIBitmapButton::kNormal);
    button->SetBitmapName(std::string(kMapFolder) + over, UIBitmapButton::kOver);
    button->SetBitmapName(std::string(kMapFolder) + pressed, UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(-100, -100);
    button->SetId(id);
    button->SetToolTip(tip);
    return button;
}

// Null without a window manager, when window 203 is not open, or when that window does not
// implement the interface, so callers test the result.
INavigationWindow* MapNavigationWindow()
{
    return g_WindowMgr ? dynamic_cast<INavigationWindow*>(g_WindowMgr->GetWindow(kMapNaviWindowId)) : nullptr;
}

} // namespace

UIVqMapWnd::UIVqMapWnd()
{
    shipRouteA.kind = 1;
    for (CFlyingShipRouteInfo* route : { &shipRouteA, &shipRouteB }) {
        route->lineBitmap = "유저인터페이스\\worldview_interface\\wv_Airf3.bmp";
        route->lineColor = 0xAAFFFFFF;
    }
}

UIVqMapWnd::~UIVqMapWnd() = default;

std::string UIVqMapWnd::CurrentMapName()
{
    const IGameModeView* view = GetGameModeView();
    return view ? view->GetCurrentMapName() : std::string();
}

void UIVqMapWnd::OnCreate(int width, int /*height*/)
{
    worldCombo = new UIComboBoxDefWnd;
    worldCombo->SetListHeight(67);
    worldCombo->SetBorderColor(100, 100, 100);
    worldCombo->SetBackgroundColor(232, 232, 232);
    worldCombo->Create(110, worldComboHeight);
    worldCombo->Move(17, 0);
    AddChild(worldCombo);
    // Rows are added in world order, so the row number that the combo later reports in message 39
    // serves directly as the world index.
    for (std::size_t i = 0; i < g_WorldViewData.GetWorldCount(); ++i) {
        worldCombo->AddItem(g_WorldViewData.GetWorld(i)->name, 0);
    }
    worldCombo->SetCurSel(g_WorldViewData.FindCurrentWorld());
    g_WorldViewData.PrepareImages(GetWidth(), GetHeight());

    Invalidate();
    // The marks are kept in the shared world-view data, not in this window, so opening the map
    // brings them in line with the navigation manager's present state.
    MarkNaviDestination();
    MarkNaviRouteMaps();
    MarkNaviSearchMaps();

    auto* close = new UIBitmapButton;
    close->SetBitmapName("유저인터페이스\\basic_interface\\world_close_off.bmp", UIBitmapButton::kNormal);
    close->SetBitmapName("유저인터페이스\\basic_interface\\world_close_on.bmp", UIBitmapButton::kOver);
    close->SetBitmapName("유저인터페이스\\basic_interface\\world_close_on.bmp", UIBitmapButton::kPressed);
    close->Create(close->GetMaxWidth(), close->GetMaxHeight());
    close->Move(width - 18, 0);
    close->SetId(kCloseButtonId);
    close->SetToolTip("ctrl+`");
    AddChild(close);

    detailsCheck = MakeCheckBoxEx(kDetailsCheckId, 80, 12, GetMsgString(kMapMsgDetailsLabel), width - 100, 3,
        showDetails != 0, "Tab", 12, 0, "유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");

    naviSearchButton
        = MakeMapParkedButton("navigation_interface\\NaviSearch_A.bmp", "navigation_interface\\NaviSearch_B.bmp",
            "navigation_interface\\NaviSearch_C.bmp", kSearchButtonId, GetMsgString(kMapMsgSearchTip));
    AddChild(naviSearchButton);
    naviListButton = MakeMapParkedButton(
        "scroll0down.bmp", "scroll0down.bmp", "scroll0down.bmp", kUndockButtonId, GetMsgString(kMapMsgUndockTip));
    AddChild(naviListButton);

    naviSearchEdit = new UIEditCtrl;
    naviSearchEdit->Create(200, 18);
    naviSearchEdit->Move(-100, -100);
    naviSearchEdit->SetMaxLength(60);
    naviSearchEdit->SetFillColor(232, 232, 232);
    naviSearchEdit->SetBorderColor(200, 100, 100);
    naviSearchEdit->SetGuideText(GetMsgString(kMapMsgSearchGuide), kGuideTextColor);
    // During a replay a click must not give the search box the keyboard focus.
    if (IsReplayPlaying()) {
        naviSearchEdit->SetFocusOnClick(false);
        naviSearchEdit->Invalidate();
    }
    AddChild(naviSearchEdit);

    // Has to come after the two buttons and the search box exist: it moves them only when all
    // three are set, and they would otherwise stay parked outside the window.
    UpdateNaviControls();
    BuildPartyMarks();
}

// The navigation manager gives bare map names while the world-view data looks them up with the
// extension, so "prontera" is passed as "prontera.rsw". An empty destination clears the selection.
void UIVqMapWnd::MarkNaviDestination()
{
    Invalidate();
    const std::string name = g_NavigationMgr.GetDestinationText();
    if (name.empty()) {
        g_WorldViewData.ClearSelection();
    } else {
        g_WorldViewData.SelectByMapName(name + kMapRsw);
    }
}

void UIVqMapWnd::MarkNaviRouteMaps()
{
    const std::size_t count = g_NavigationMgr.GetResultEntryCount();
    // Returning before the clear leaves the earlier step marks in place when there is no result.
    if (count == 0) {
        return;
    }
    g_WorldViewData.ClearSubList();
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t value = 0;
        const std::string name = g_NavigationMgr.GetResultMapAndWeight(i, value);
        if (!name.empty()) {
            g_WorldViewData.AddStepMark(name + kMapRsw, value);
        }
    }
    Invalidate();
}

// The path is cleared before the state test, so calling this while no guide runs removes the old
// path. The order of the calls is the order of the path: result maps first, the player's current
// map last. Entries without a map are left out.
void UIVqMapWnd::MarkNaviSearchMaps()
{
    g_WorldViewData.ClearList();
    if (g_NavigationMgr.GetGuideState() != CNavigationMgr::kGuiding) {
        return;
    }
    for (std::size_t i = 0; i < g_NavigationMgr.GetResultEntryCount(); ++i) {
        const NaviMapEntry* map = g_NavigationMgr.GetResultEntry(i).EntryMap();
        if (map) {
            g_WorldViewData.AddPathMark(map->GetMapName() + kMapRsw);
        }
    }
    if (const NaviMapEntry* current = g_NavigationMgr.Graph().FindCurrentMap()) {
        g_WorldViewData.AddPathMark(current->GetMapName() + kMapRsw);
    }
    Invalidate();
}

void UIVqMapWnd::OnMouseMove(int x, int y)
{
    // Nothing is tested while this window holds the mouse capture or when the pointer has not
    // moved, which spares the hit tests and the redraw they request.
    if ((g_WindowMgr && g_WindowMgr->GetCapture() == this) || (x == lastMouseX && y == lastMouseY)) {
        return;
    }
    lastMouseX = x;
    lastMouseY = y;
    FindHoverMark(x, y);
    UpdateHoverMap(x, y);
}

// hoveredPartyMark points into partyMarks. The container is a list, so appending marks does not
// move the one pointed at, but clearing the list must also reset the pointer, as ClearPartyMarks
// does. Where boxes overlap, the earliest mark in the list wins.
void UIVqMapWnd::FindHoverMark(int x, int y)
{
    hoveredPartyMark = nullptr;
    for (const SWorldViewMark& mark : partyMarks) {
        if (mark.world == g_WorldViewData.GetCurrentWorldIndex() && mark.mapBox.Contains(x, y)) {
            hoveredPartyMark = &mark;
            break;
        }
    }
    Invalidate();
}

// Keeps a copy of the map's data, so a later click or box comparison does not depend on a pointer
// into the world data. The early returns leave no hovered map and request no redraw; in
// OnMouseMove, FindHoverMark has already requested one.
void UIVqMapWnd::UpdateHoverMap(int x, int y)
{
    hoveredMap.reset();
    if (!g_WorldViewData.HasWorld()) {
        return;
    }
    const SWorldViewWorld& world = g_WorldViewData.GetCurrentWorld();
    int groupIndex = 0;
    const SWorldViewMap* map = world.HitTestMap(groupIndex, x, y);
    if (!map) {
        return;
    }
    const SWorldViewGroup& group = *world.groups[static_cast<std::size_t>(groupIndex)];
    SWorldViewMark mark;
    mark.world = g_WorldViewData.GetCurrentWorldIndex();
    mark.group = group.key;
    mark.mapName = map->mapName;
    mark.mapBox = map->box;
    mark.mapExtra = map->extra;
    mark.groupBox = group.box;
    mark.groupExtra = group.extra;
    hoveredMap = std::move(mark);
    Invalidate();
}

void UIVqMapWnd::OnLBtnUp(int x, int y)
{
    // A dungeon under the pointer takes precedence over the hovered map. A dungeon without maps
    // counts as a miss, so the click then goes to the hovered map.
    if (CollectDungeonTexts(x, y)) {
        OpenDungeonList(x, y);
    } else if (hoveredMap) {
        SearchMap(hoveredMap->mapName);
    }
}

void UIVqMapWnd::SearchMap(std::string_view mapName)
{
    const std::string_view name = mapName.size() > 4 ? mapName.substr(0, mapName.size() - 4) : mapName;
    g_NavigationMgr.Search(name, 0, 0);
    // The search has run by now with or without a navigation window; only showing and selecting
    // result 0 needs one.
    if (INavigationWindow* navigation = MapNavigationWindow()) {
        navigation->ShowSearchResult(0);
        navigation->SelectSearchResult(0);
    }
    UpdateNaviControls();
}

void UIVqMapWnd::OpenDungeonList(int x, int y)
{
    if (!g_WindowMgr) {
        return;
    }
    // A list still open from an earlier click is deleted first, so the new one does not start with
    // another dungeon's lines.
    if (g_WindowMgr->GetWindow(kMapDropListId)) {
        g_WindowMgr->DeleteWindow(kMapDropListId);
    }
    UIWindow* list = g_WindowMgr->MakeWindow(kMapDropListId);
    if (!list) {
        return;
    }
    int widest = 0;
    for (const std::string& name : dungeonTexts) {
        list->SendMsg(this, kMapMsgListAdd, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0, 0);
        widest = std::max(widest, GetTextWidth(name, 0, 0, 14));
    }
    list->SendMsg(this, kMapMsgListSelect, 0, 0, 0, 0);
    // Each line takes 16 pixels up to a limit of 160: three maps give 48, ten or more give 160.
    const int height = std::min(16 * static_cast<int>(dungeonTexts.size()), 160);
    list->Resize(widest, height);
    list->SendMsg(this, kMapMsgListOwner, kWindowId, 0, 0, 0);
    // The list opens just right of and below the pointer, or flush with the window's edge where it
    // would not fit. In a window 800 wide, a list 120 wide opens at 602 for x = 600, but at 680
    // for x = 700, because 700 + 120 + 2 exceeds 800.
    const int left = x + widest + 2 > GetWidth() ? GetWidth() - widest : x + 2;
    const int top = y + height >= GetHeight() ? GetHeight() - height : y + 1;
    list->Move(left, top);
}

void UIVqMapWnd::OnRBtnUp(int /*x*/, int /*y*/)
{
    if (g_WindowMgr && g_WindowMgr->GetWindow(kMapDropListId)) {
        g_WindowMgr->DeleteWindow(kMapDropListId);
    }
    // The index goes back to the first group together with the list it belonged to.
    dungeonIndex = 0;
}

std::intptr_t UIVqMapWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Enter in a filled search box is turned into a press of the search button, so both take the
    // same path. Testing sender first keeps a null sender from matching a search box that has not
    // been made yet.
    if (message == kMapMsgEnter && sender && sender == naviSearchEdit && !naviSearchEdit->GetText().empty()) {
        return SendMsg(this, kMapMsgButton, kSearchButtonId, 0, 0, 0);
    }
    if (message == kMapMsgButton) {
        switch (value1) {
        case kDetailsCheckId:
            // showDetails holds the state and the check box only mirrors it, so the flag is
            // flipped first and then written to the box.
            showDetails = showDetails ? 0 : 1;
            if (detailsCheck) {
                detailsCheck->SetCheckQuiet(showDetails);
                detailsCheck->Invalidate();
            }
            Invalidate();
            return 0;
        case kUndockButtonId:
            // The button shows beside a minimised navigation window, which the factory will not
            // make a second time: fetch it, or make it when there is none.
            if (g_WindowMgr) {
                UIWindow* navigation = g_WindowMgr->GetWindow(kMapNaviWindowId);
                if (!navigation) {
                    navigation = g_WindowMgr->MakeWindow(kMapNaviWindowId);
                }
                if (navigation) {
                    navigation->SendMsg(this, kMapMsgButton, kUndockButtonId, 0, 0, 0);
                }
            }
            // The navigation window may just have been made or changed its size, so the map's own
            // search controls are placed anew.
            UpdateNaviControls();
            return 0;
        case kCloseButtonId:
            if (g_WindowMgr) {
                g_WindowMgr->DeleteWindow(kWindowId);
            }
            return 0;
        case kSearchButtonId:
            // The step marks are rebuilt only after a successful search; an empty text or a failed
            // search leaves them as they are.
            if (naviSearchEdit && !naviSearchEdit->GetText().empty()
                && g_NavigationMgr.Search(naviSearchEdit->GetText(), 0, 1)) {
                MarkNaviRouteMaps();
            }
            return 0;
        default:
            break;
        }
    }
    if (message == kMapMsgLineChosen) {
        // Both the world combo and the dungeon list report a chosen line as message 39, and the
        // sender tells them apart. Testing sender for null keeps it from matching a combo that is
        // not set.
        if (sender && sender == worldCombo) {
            g_WorldViewData.SetCurrentWorld(static_cast<int>(value1));
            Invalidate();
            return 0;
        }
        // Line i stands for maps[i] of the dungeon, since CollectDungeonTexts adds one text per
        // map in order. The line is checked against the texts and then against the group in the
        // current world, because the shown world can change through the combo after the texts were
        // collected.
        if (value1 >= 0 && static_cast<std::size_t>(value1) < dungeonTexts.size()) {
            const SWorldViewWorld* world = g_WorldViewData.HasWorld() ? &g_WorldViewData.GetCurrentWorld() : nullptr;
            const auto group = static_cast<std::size_t>(dungeonIndex);
            if (world && group < world->groups.size()
                && static_cast<std::size_t>(value1) < world->groups[group]->maps.size()) {
                SearchMap(world->groups[group]->maps[static_cast<std::size_t>(value1)]->mapName);
            }
            Invalidate();
        }
        return 0;
    }
    if (message == kMapMsgRefresh) {
        // BuildPartyMarks only appends, so without this clear a refresh would add the names a
        // second time.
        ClearPartyMarks();
        BuildPartyMarks();
        Invalidate();
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

// Makes one mark per map, not per member: three online members, two of them on the same map, give
// two marks, one with two names. Without a party the player's own character gets the mark. A map
// found in no world gets none.
void UIVqMapWnd::BuildPartyMarks()
{
    const auto& members = g_clientState.m_partyList;
    if (members.empty()) {
        SWorldViewMark mark;
        mark.mapName = CurrentMapName();
        mark.names.push_back(g_clientState.GetCharName());
        if (LocatePartyMark(mark)) {
            partyMarks.push_back(std::move(mark));
        }
        return;
    }
    for (const SMemberInfo& member : members) {
        // Members who are offline or whose entry is not valid are left out.
        if (member.m_valid == 0 || member.m_isOffline != 0) {
            continue;
        }
        // Tried before a new mark is made; otherwise members on the same map would get separate
        // marks over the same box.
        if (AddPartyMemberName(member.m_mapName, member.m_name)) {
            continue;
        }
        SWorldViewMark mark;
        mark.mapName = member.m_mapName;
        mark.names.push_back(member.m_name);
        if (LocatePartyMark(mark)) {
            partyMarks.push_back(std::move(mark));
        }
    }
}

// Searches all the worlds, not just the shown one, so marks stay usable when the combo switches
// worlds; FindHoverMark filters by the world stored here. On failure the mark is left untouched.
bool UIVqMapWnd::LocatePartyMark(SWorldViewMark& mark) const
{
    int world = 0;
    const SWorldViewMap* map = g_WorldViewData.FindMapInAnyWorld(mark.mapName, world);
    if (!map) {
        return false;
    }
    mark.world = world;
    mark.mapBox = map->box;
    mark.mapExtra = map->extra;
    return true;
}

bool UIVqMapWnd::AddPartyMemberName(std::string_view mapName, std::string_view name)
{
    for (SWorldViewMark& mark : partyMarks) {
        if (mark.mapName == mapName) {
            mark.names.emplace_back(name);
            return true;
        }
    }
    return false;
}

// The hover pointer refers to an element of partyMarks and would dangle if it outlived the clear.
// The hovered map, the kept rectangles and the preview texture are dropped too, so the next mouse
// move finds the hover afresh.
void UIVqMapWnd::ClearPartyMarks()
{
    partyMarks.clear();
    hoveredPartyMark = nullptr;
    hoveredMap.reset();
    tooltipRect.reset();
    previewRect.reset();
    previewTexture.Reset();
}

// Refills dungeonTexts on each call, so a release away from a dungeon leaves it empty.
// dungeonIndex changes only on a hit and must go with the texts, because SendMsg uses both to turn
// a chosen line into a map.
bool UIVqMapWnd::CollectDungeonTexts(int x, int y)
{
    dungeonTexts.clear();
    if (!g_WorldViewData.HasWorld()) {
        return false;
    }
    int index = 0;
    const SWorldViewGroup* dungeon = g_WorldViewData.GetCurrentWorld().HitTestDungeon(index, x, y);
    if (!dungeon) {
        return false;
    }
    dungeonIndex = index;
    for (const auto& map : dungeon->maps) {
        dungeonTexts.push_back(map->text);
    }
    return !dungeonTexts.empty();
}

void UIVqMapWnd::UpdateNaviControls()
{
    // A full-size navigation window carries the search itself; beside a minimised one, or
    // without one, the map shows its own and the navigation window hides at its next layout.
    const bool parked
        = g_WindowMgr && g_WindowMgr->GetWindow(kMapNaviWindowId) && !g_NavigationMgr.IsWindowCompact();
    // The three controls move as a set, and only once all of them exist.
    if (naviSearchButton && naviListButton && naviSearchEdit) {
        if (parked) {
            naviSearchButton->Move(-100, -100);
            naviListButton->Move(-100, -100);
            naviSearchEdit->Move(-100, -100);
        } else {
            naviSearchButton->Move(335, 0);
            naviListButton->Move(375, 3);
            naviSearchEdit->Move(131, 0);
            g_NavigationMgr.SetWindowHidden(true);
        }
    }
    Invalidate();
}

// Compares the boxes, not the map names; without a hovered map the answer is false.
bool UIVqMapWnd::IsHoveredBox(const SWorldViewBox& box) const
{
    return hoveredMap && hoveredMap->mapBox == box;
}

float UIVqMapWnd::TakeFrameSeconds()
{
    const std::uint32_t now = plat::Ms32();
    if (firstFrame) {
        lastTick = now;
        firstFrame = 0;
    }
    // The unsigned difference stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms, or 0.032 seconds. On the first call lastTick has just been set to now, which
    // gives 0 instead of the whole time on the clock.
    const float seconds = static_cast<float>(now - lastTick) / 1000.0f;
    lastTick = now;
    return seconds;
}
