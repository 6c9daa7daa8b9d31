/*
 * Builds the window's controls, places them for the compact or full layout and turns their
 * messages into calls on g_NavigationMgr. OnCreate makes the children, and a layout hides a child
 * by moving it far off the window instead of changing its show flag. Presses enter through
 * SendMsg, which passes them to OnControl and on to a handler. View, compact flag, hidden flag and
 * destination are held by the guide, so a handler changes them there and ApplyLayoutMode reads
 * them back to rebuild the window. Close can delete the window while a message is still being
 * handled, so code that follows a dispatch must not use members.
 */
#include "windows/content/uinavigationv4wnd.h"

#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicombobox_bmpwnd.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "windows/content/uilistbox_navisearch.h"
#include "windows/content/uinavigationroadiconwnd.h"
#include "windows/content/uinavigationruidewnd.h"
#include "windows/content/uiprivateairplanewnd.h"
#include "windows/hud/uivqmapwnd.h"
#include "windows/hud/worldviewdata.h"
#include "windows/windowsupport.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr const char* kNaviFolder = "유저인터페이스\\navigation_interface3\\";
// A child placed here on both axes lies outside the window, which is how a layout takes it away
// without touching its show flag.
constexpr int kNaviOffscreen = -1000;
constexpr int kNaviHelpWindowId = 229;
// Sent to the search-kind combo while a replay plays, so that the row it shows follows the
// recorded choice.
constexpr int kNaviComboShowRowMsg = 57;
// The one answer that lets Close stop a running guide; with any other answer the guide goes on.
constexpr int kNaviBoxYes = 170;
constexpr int kNaviYesNoBox = 2;
// Fade target set by Minimize; Maximize goes back to 255.
constexpr std::uint32_t kMinimizedAlpha = 170;
// Lower than kMinimizedAlpha, so a click on the compact window takes its fade target from 170 down
// to 153.
constexpr std::uint32_t kCompactClickAlpha = 153;

// The name is appended as it stands. Single pictures are passed with their extension
// ("bg_search.bmp"), while names meant for NormalOverPressNames are passed as a stem
// ("btn_close").
std::string NaviBitmap(std::string_view name)
{
    std::string full = kNaviFolder;
    full += name;
    return full;
}

// A bitmap button of the three state pictures (the first also for the disabled state when
// `disabledAsNormal`), sized to them.
UIBitmapButton* MakeButton(
    UIWindow& parent, int id, const std::array<std::string, 3>& names, int toolTip, bool disabledAsNormal = false)
{
    // The button starts off the window and comes into view when a layout places it.
    auto* button = AddStateButton<UIBitmapButton>(parent, id, kNaviOffscreen, kNaviOffscreen, names);
    if (disabledAsNormal) {
        button->SetBitmapName(names[0], UIBitmapButton::kDisabled);
    }
    // Zero means no tooltip, as for the airplane button, and no message is looked up for it.
    if (toolTip > 0) {
        button->SetToolTip(GetMsgString(toolTip));
    }
    return button;
}

UICheckBox* MakeBox(UIWindow& parent, int id, bool checked, int toolTip)
{
    auto* box = new UICheckBox;
    box->SetBitmap("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");
    box->Create(110, 12);
    box->SetId(id);
    box->SetCheckQuiet(checked ? 1 : 0);
    box->SetToolTip(GetMsgString(toolTip));
    parent.AddChild(box);
    return box;
}

// The list gets a size but no place here, unlike the buttons, so a layout has to run before the
// window is shown.
UIListBox_NaviSearch* MakeList(UIWindow& parent, int id, int width, int height, int red, int green, int blue)
{
    auto* list = new UIListBox_NaviSearch;
    list->Create(width, height);
    list->SetBackgroundColor(red, green, blue);
    list->SetId(id);
    parent.AddChild(list);
    return list;
}

// Null is accepted because the child pointers start as null: a layout that runs before a child
// exists skips it.
void Place(UIWindow* child, int x, int y)
{
    if (child) {
        child->Move(x, y);
    }
}

// Looked up anew on each call, since the map window can come and go. The result is null when that
// window is not open, so callers test it before use.
UIVqMapWnd* WorldMap()
{
    return dynamic_cast<UIVqMapWnd*>(GetUIHost().GetWindow(UIVqMapWnd::kWindowId));
}

} // namespace

UINavigationV4Wnd::UINavigationV4Wnd() = default;

UINavigationV4Wnd::~UINavigationV4Wnd() = default;

void UINavigationV4Wnd::OnCreate(int, int)
{
    // The children must exist first: ApplyLayoutMode skips null pointers when placing, so children
    // made after it would keep the places they were created with.
    MakeChildren();
    ApplyLayoutMode();
}

// Start values come from the guide (service flag, search kind, arrow set), so a window that is
// opened again shows the choices made before. The auto-minimise box is the exception and starts
// unchecked.
void UINavigationV4Wnd::MakeChildren()
{
    m_compactClose = MakeButton(*this, kCloseId, NormalOverPressNames(NaviBitmap("btn_close")), 3045);
    m_maximize = MakeButton(*this, kMaximizeId, NormalOverPressNames(NaviBitmap("btn_maximize")), 2203);
    m_autoMinimize = MakeBox(*this, kAutoMinimizeId, false, 2204);
    // Style 1 is a starting picture. The SetRoadIconStyle call at the end replaces it with the
    // guide's style, and it stays if that style is outside 1 to 8.
    m_roadIcon = MakeButton(*this, kRoadIconId, NormalOverPressNames(NaviBitmap("btn_roadIocn_select1")), 3211);
    m_routeList = MakeButton(*this, kRouteListId, NormalOverPressNames(NaviBitmap("btn_roadlistwnd")), 3205);
    m_resultList = MakeList(*this, kResultListId, 138, 244, 255, 255, 255);
    m_detailList = MakeList(*this, kDetailListId, 132, 80, 240, 244, 253);
    m_serviceBox = MakeBox(*this, kServiceId, g_NavigationMgr.GetServiceFlag(), 3212);
    const std::string airplaneFolder = "유저인터페이스\\private_airplane\\";
    m_share = MakeButton(*this, kShareId, NormalOverPressNames(airplaneFolder + "btn_share"), 3206);
    m_find = MakeButton(*this, kFindId, NormalOverPressNames(airplaneFolder + "btn_find"), 2197);
    m_airplane = MakeButton(*this, kAirplaneId, NormalOverPressNames(airplaneFolder + "btn_move"), 0);

    m_resultCount = new UIStaticText;
    m_resultCount->Create(100, 20);
    m_resultCount->SetColor(0, 0, 0);
    m_resultCount->SetText(GetMsgString(3207), 0);
    AddChild(m_resultCount);
    m_frameClose = MakeCloseButton(GetMsgString(3045), 0);
    m_frameMinimize = MakeMiniButton(GetMsgString(2204), 0);

    const std::string helpOn = "유저인터페이스\\navigation_interface\\NaviHelp_on.bmp";
    m_help = MakeButton(
        *this, kHelpId, { "유저인터페이스\\navigation_interface\\NaviHelp_off.bmp", helpOn, helpOn }, 2205);
    m_dataFile = MakeButton(*this, kDataFileId, NormalOverPressNames(NaviBitmap("btn_Navidata_Open")), 2201);

    m_searchEdit = new UIBitmapEditCtrl;
    m_searchEdit->Create(113, 18);
    m_searchEdit->SetBitmap(NaviBitmap("bg_search.bmp"));
    m_searchEdit->Resize(m_searchEdit->GetWidth(), m_searchEdit->GetHeight());
    m_searchEdit->SetMaxLength(30);
    m_searchEdit->SetId(kSearchEditId);
    AddChild(m_searchEdit);

    m_search = MakeButton(*this, kSearchId,
        { NaviBitmap("btn_searchbar_normal.bmp"), NaviBitmap("btn_searchbar_over.bmp"),
            NaviBitmap("btn_searchbar_press.bmp") },
        2196, true);
    const std::string backOn = NaviBitmap("bt_back_on.bmp");
    m_back = MakeButton(*this, kBackId, { NaviBitmap("bt_back.bmp"), backOn, backOn }, 3208, true);

    m_searchKind = new UIComboBox_BmpWnd;
    m_searchKind->SetListHeight(67);
    m_searchKind->SetBackgroundColor(232, 232, 232);
    m_searchKind->SetBorderColor(100, 100, 100);
    m_searchKind->Setup(61, 18, NaviBitmap("dropdown_on"), NaviBitmap("bg_combo.bmp"));
    // The row index is the search kind given to the guide, so the order of these texts carries
    // meaning: row 0 (text 2206) is kind 0 and row 3 (text 2209) is kind 3.
    for (const int text : { 2206, 2207, 2208, 2209 }) {
        m_searchKind->AddItem(GetMsgString(text), 0);
    }
    m_searchKind->SetCurSel(g_NavigationMgr.GetSearchKind());
    AddChild(m_searchKind);

    // This has to follow the creation of m_roadIcon, because the call returns early without the
    // button. It also writes the same arrow set back to the guide and refreshes its texture names.
    SetRoadIconStyle(g_NavigationMgr.GetArrowSet());
}

// The compact layout parks the children through this list, so a new child has to be added here or
// it would stay on top of the small window.
std::vector<UIWindow*> UINavigationV4Wnd::LayoutChildren() const
{
    return { m_compactClose, m_maximize, m_help, m_frameClose, m_frameMinimize, m_searchKind, m_searchEdit, m_search,
        m_dataFile, m_back, m_roadIcon, m_autoMinimize, m_routeList, m_resultCount, m_resultList, m_detailList,
        m_serviceBox, m_share, m_find, m_airplane };
}

// Works from the guide's flags alone and places every listed child again, so it can be called
// after any state change without knowing the layout before it.
void UINavigationV4Wnd::ApplyLayoutMode()
{
    if (g_NavigationMgr.IsWindowCompact()) {
        // The size comes first because the places below use GetWidth(): at 134 the close button
        // lands at x 119 and the maximise button at x 102.
        Resize(kCompactWidth, kCompactHeight);
        // All children are parked before the two compact buttons are brought back; in the other
        // order those two would be hidden as well.
        for (UIWindow* child : LayoutChildren()) {
            Place(child, kNaviOffscreen, kNaviOffscreen);
        }
        Place(m_compactClose, GetWidth() - 15, 2);
        Place(m_maximize, GetWidth() - 32, 2);
    } else {
        Resize(kFullWidth, kFullHeight);
        // The guide and map views share one layout, since their picture fills the area where the
        // search view has its lists and buttons.
        if (g_NavigationMgr.GetViewState() != kSearchView) {
            LayoutDestinationView();
        } else {
            LayoutSearchView();
        }
    }
    // A hidden window is still laid out in full, so clearing the flag and applying the layout
    // again is enough to bring it back.
    SetShow(g_NavigationMgr.IsWindowHidden() ? 0 : 1);
    FillSearchResultList();
    ShowResultGroup(g_NavigationMgr.GetSelectedGroup());
    g_NavigationMgr.LoadDestinationImage();
    RebuildTextLines();
    Invalidate();
}

// Does not resize, so the window should already have its full size. The title buttons are placed
// from the right edge: with a width of 272, help is at x 230, minimise at 244 and close at 258.
void UINavigationV4Wnd::LayoutFull(bool searchChildren)
{
    const int width = GetWidth();
    Place(m_compactClose, kNaviOffscreen, kNaviOffscreen);
    Place(m_maximize, kNaviOffscreen, kNaviOffscreen);
    Place(m_help, width - 42, 3);
    Place(m_frameClose, width - 14, 3);
    Place(m_frameMinimize, width - 28, 3);
    Place(m_searchKind, 29, 21);
    Place(m_searchEdit, 94, 21);
    Place(m_search, 207, 21);
    Place(m_dataFile, 236, 21);
    Place(m_back, 4, 21);
    Place(m_roadIcon, 237, 317);
    Place(m_autoMinimize, 9, 321);
    Place(m_routeList, 203, 317);
    struct SSearchPlace {
        UIWindow* child;
        int x;
        int y;
    };
    const SSearchPlace searchPlaces[]
        = { { m_resultCount, 20, 48 }, { m_resultList, 1, 70 }, { m_detailList, 139, 166 }, { m_serviceBox, 146, 247 },
              { m_share, 145, 263 }, { m_find, 207, 263 }, { m_airplane, 145, 288 } };
    // Each child gets either its place or the parking coordinates on every call, so switching
    // between views works in both directions without remembering the last one.
    for (const SSearchPlace& place : searchPlaces) {
        Place(place.child, searchChildren ? place.x : kNaviOffscreen, searchChildren ? place.y : kNaviOffscreen);
    }
    Invalidate();
}

void UINavigationV4Wnd::LayoutSearchView()
{
    LayoutFull(true);
}

void UINavigationV4Wnd::LayoutDestinationView()
{
    LayoutFull(false);
}

// Drawing uses these copies and not the guide's present texts, so a new step or target appears
// after another run, which ApplyLayoutMode gives.
void UINavigationV4Wnd::RebuildTextLines()
{
    // Guide lines 1 and 2 name the step's map and place, the destination line labels the
    // target; the compact lines are the short forms of the step and the target.
    m_textLines[0] = g_NavigationMgr.GetStepMapDisplayName();
    m_textLines[1] = g_NavigationMgr.GetStepPlaceText();
    m_textLines[2] = g_NavigationMgr.GetTargetLabel();
    m_textLines[3] = g_NavigationMgr.GetStepText();
    m_textLines[4] = g_NavigationMgr.GetTargetText();
}

// Answers false before OnCreate has made the box, while the pointer is still null.
bool UINavigationV4Wnd::IsReadyForSearch() const
{
    return m_autoMinimize && m_autoMinimize->GetCheck() != 0 && !g_NavigationMgr.IsWindowCompact();
}

void UINavigationV4Wnd::LeaveCompactLayout()
{
    g_NavigationMgr.SetWindowHidden(false);
    ApplyLayoutMode();
}

void UINavigationV4Wnd::OnReplayText(int message, std::int32_t value, std::string_view text)
{
    // The layout record is the window manager's own: a replay's text never stands in for it.
    if (message == kLayoutMsg) {
        return;
    }
    // The view need not end in a zero byte, but the message carries a plain character pointer. The
    // copy lives until SendMsg returns, so a receiver that wants to keep the text must copy it.
    const std::string copy(text);
    SendMsg(nullptr, message, value, reinterpret_cast<std::intptr_t>(copy.c_str()), 0, 0);
}

// Nothing ends the hint explicitly. Share starts the timer with 5000 ms, and the map view's redraw
// each frame lets the hint vanish once that time is over.
bool UINavigationV4Wnd::IsHintShown() const
{
    return !m_hint.IsDue(plat::Ms32());
}

void UINavigationV4Wnd::OnProcess()
{
    if (g_NavigationMgr.GetViewState() == kMapView) {
        Invalidate();
    }
}

void UINavigationV4Wnd::OnLBtnUp(int x, int y)
{
    UIFrameWnd::OnLBtnUp(x, y);
    // Returning here also keeps a click on the compact window from sharing a cell when the guide's
    // view state is still the map view.
    if (g_NavigationMgr.IsWindowCompact()) {
        SetFadeTarget(kCompactClickAlpha);
        return;
    }
    if (g_NavigationMgr.GetViewState() != kMapView) {
        return;
    }
    const NaviDestination destination = g_NavigationMgr.GetDestination();
    const NaviMapEntry* map = destination.EntryMap();
    // Without a map entry there is no map size to turn the click into a cell.
    if (!map) {
        return;
    }
    // A click beside the picture yields no cell, so nothing is shared for it.
    if (const auto cell = PictureCell(x, y, map->GetWidth(), map->GetHeight())) {
        ShareNaviLink(map->GetMapName(), cell->first, cell->second);
    }
}

void UINavigationV4Wnd::OnMouseMove(int x, int y)
{
    // Both start at -1, which lies outside the picture, so no cursor lines are drawn before the
    // first move.
    m_mouseX = x;
    m_mouseY = y;
    UIFrameWnd::OnMouseMove(x, y);
}

void UINavigationV4Wnd::StoreInfo()
{
    // The record arrives with kLayoutMsg; until then there is nowhere to store the place.
    if (!m_layoutRecord) {
        return;
    }
    m_layoutRecord->w = GetWidth();
    m_layoutRecord->h = GetHeight();
    // The width kept free at the right edge. On a screen 1024 wide, x is at most 752 when 272 is
    // reserved and 796 when 228 is.
    const int widest = m_layoutRecord->more[0] != 0 ? kFullWidth : 228;
    const int x = std::max(0, std::min(GetX(), g_screenWidth - widest));
    // The full height is reserved even for a compact window, which leaves room below it for
    // maximising: on a screen 768 high, y is at most 430. A screen smaller than the window gives
    // 0.
    const int y = std::max(0, std::min(GetY(), g_screenHeight - kFullHeight));
    // The window moves to the corrected place too, so what is on screen and what is stored agree.
    Move(x, y);
    m_layoutRecord->x = x;
    m_layoutRecord->y = y;
}

// The values change meaning with the message: a control id and its state for 6, a pointer to the
// record for kLayoutMsg, a row for 39 and a style for kStyleMsg. The result is 0 in every case.
std::intptr_t UINavigationV4Wnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t)
{
    switch (message) {
    case 0:
        // Enter is passed on as a press of the search button, so it is recorded and handled just
        // like a click. An empty edit does nothing.
        if (sender && sender == m_searchEdit && !m_searchEdit->GetText().empty()) {
            SendMsg(this, 6, kSearchId, 0, 0, 0);
        }
        break;
    case 6:
        // Recording comes before the action, while the window surely still exists. The two lists
        // are left out because their row comes from ListIndex and not from this value.
        if (value1 != kResultListId && value1 != kDetailListId) {
            RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), 0, 0);
        }
        // Close may delete this window inside the call, so nothing after it may use a member.
        OnControl(int(value1), value2);
        break;
    case kLayoutMsg:
        // A null pointer is stored as well and detaches the window from its record; StoreInfo then
        // does nothing.
        m_layoutRecord = reinterpret_cast<SPlacementRecord*>(value1);
        if (m_layoutRecord) {
            // The record is fitted to the present screen before its place is used, since it may
            // have been stored under another screen size.
            UILayoutStore::FitNavigationRecord(*m_layoutRecord, { g_screenWidth, g_screenHeight });
            Move(m_layoutRecord->x, m_layoutRecord->y);
        }
        Invalidate();
        break;
    case 39:
        // Two senders share this message. From the combo the value is a search kind; from anyone
        // else it is an index into the data files, which is ignored while a replay plays.
        if (sender && sender == m_searchKind) {
            g_NavigationMgr.SetSearchKind(std::int32_t(value1));
            // The entries already held are regrouped and listed again; a new kind does not run the
            // search again here.
            g_NavigationMgr.RegroupEntries();
            FillSearchResultList();
            Invalidate();
            if (IsReplayPlaying()) {
                m_searchKind->SendMsg(this, kNaviComboShowRowMsg, value1, 0, 0, 0);
            }
        } else if (!IsReplayPlaying()) {
            LoadNavigationDataFile(int(value1));
        }
        break;
    case UINavigationroadiconWnd::kStyleMsg:
        SetRoadIconStyle(int(value1));
        break;
    default:
        break;
    }
    return 0;
}

// The state matters for the service box and the two lists alone. The auto-minimise box has no case
// because IsReadyForSearch reads its check mark when asked.
void UINavigationV4Wnd::OnControl(int controlId, std::intptr_t state)
{
    switch (controlId) {
    case kRoadIconId:
        ToggleWindow(UINavigationroadiconWnd::kWindowId);
        break;
    case kDataFileId:
        ListDataFiles();
        break;
    case kMaximizeId:
        Maximize();
        break;
    case kCloseId:
        Close();
        break;
    case kMinimizeId:
        Minimize();
        break;
    case kServiceId:
        g_NavigationMgr.SetServiceFlags(state != 0);
        break;
    case kBackId:
        Back();
        break;
    case kSearchId:
        Search();
        break;
    case kResultListId:
        OnResultListClick(state);
        break;
    case kHelpId:
        ToggleWindow(kNaviHelpWindowId);
        break;
    case kShareId:
        Share();
        break;
    case kFindId:
        Find();
        break;
    case kDetailListId:
        OnDetailListClick(state);
        break;
    case kRouteListId:
        // Unlike ToggleWindow, opening needs at least one route link, while closing also works
        // after the route is gone.
        if (GetUIHost().GetWindow(UINavigationRuideWnd::kWindowId)) {
            GetUIHost().DeleteWindow(UINavigationRuideWnd::kWindowId);
        } else if (g_NavigationMgr.GetRouteLinkCount() > 0) {
            GetUIHost().MakeWindow(UINavigationRuideWnd::kWindowId);
        }
        break;
    case kAirplaneId:
        OpenPrivateAirplane();
        break;
    default:
        break;
    }
}

void UINavigationV4Wnd::ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    if (host.GetWindow(windowId)) {
        host.DeleteWindow(windowId);
    } else {
        host.MakeWindow(windowId);
    }
}

void UINavigationV4Wnd::Maximize()
{
    g_NavigationMgr.SetWindowCompact(false);
    SetFadeTarget(255);
    g_NavigationMgr.SetWindowHidden(false);
    ApplyLayoutMode();
}

void UINavigationV4Wnd::Minimize()
{
    // Set before the map window updates its controls and before the layout, both of which follow
    // the change to compact.
    g_NavigationMgr.SetWindowCompact(true);
    SetFadeTarget(kMinimizedAlpha);
    if (UIVqMapWnd* map = WorldMap()) {
        map->UpdateNaviControls();
    }
    ApplyLayoutMode();
}

void UINavigationV4Wnd::Search()
{
    const std::string text = m_searchEdit->GetText();
    // An empty text leaves the earlier results and the destination as they are.
    if (text.empty()) {
        return;
    }
    g_NavigationMgr.SetSearchText(text);
    g_NavigationMgr.RunSearch();
    // The detail list still holds rows of a group from the previous search, so it is emptied along
    // with the old destination.
    m_detailList->ResetContent();
    m_detailList->Invalidate();
    g_NavigationMgr.ClearDestination();
    // Called again after the destination is cleared, so that the picture follows the empty
    // destination and not the old one.
    g_NavigationMgr.LoadDestinationImage();
    FillSearchResultList();
    g_NavigationMgr.SetViewState(kSearchView);
    if (UIVqMapWnd* map = WorldMap()) {
        map->MarkNaviRouteMaps();
    }
    // Moving the children is enough here because the result list has already been refilled.
    LayoutSearchView();
}

// With a saved destination the button swaps views: guide view, or map view without a running
// guide, goes to search, and anything else goes to the guide view. Without one it leaves the map
// view alone, for the guide view while guiding and the search view otherwise; in the other views
// it does nothing.
void UINavigationV4Wnd::Back()
{
    const bool saved = g_NavigationMgr.GetSavedDestination().kind != NaviDestination::kNone;
    const int view = g_NavigationMgr.GetViewState();
    const bool guiding = g_NavigationMgr.GetGuideState() == CNavigationMgr::kGuiding;
    if (saved) {
        if (view == kGuideView || (view == kMapView && !guiding)) {
            g_NavigationMgr.SetViewState(kSearchView);
            g_NavigationMgr.SelectEntry();
        } else {
            g_NavigationMgr.SetViewState(kGuideView);
            g_NavigationMgr.RestoreDestination(g_NavigationMgr.GetSearchState());
        }
        ApplyLayoutMode();
    } else if (view == kMapView && guiding) {
        // The layout does not read the view state, so it may run before the state is changed.
        LayoutDestinationView();
        g_NavigationMgr.SetViewState(kGuideView);
        g_NavigationMgr.RestoreDestination(g_NavigationMgr.GetSearchState());
    } else if (view == kMapView) {
        LayoutSearchView();
        g_NavigationMgr.SetViewState(kSearchView);
        g_NavigationMgr.SelectEntry();
    }
}

void UINavigationV4Wnd::Find()
{
    Invalidate();
    std::int32_t result = g_NavigationMgr.SaveDestination();
    // The two calls report success differently: saving must give exactly 0, while starting the
    // guide succeeds with any value from 0 up.
    if (result == 0) {
        const NaviDestination saved = g_NavigationMgr.GetSavedDestination();
        result = g_NavigationMgr.GuideOnCurrentMap(saved.x, saved.y);
        if (result >= 0) {
            g_NavigationMgr.SetViewState(kGuideView);
            g_NavigationMgr.RestoreDestination(g_NavigationMgr.GetSearchState());
            if (UIVqMapWnd* map = WorldMap()) {
                map->MarkNaviSearchMaps();
            }
        }
    }
    // Prints the result of whichever step ran last. After a failure the view state is unchanged,
    // and the layout is applied all the same.
    g_NavigationMgr.PrintResult(result, 1);
    ApplyLayoutMode();
    // An open route window still lists the earlier route, so it is told to refresh once the new
    // one is set.
    if (UIWindow* guide = GetUIHost().GetWindow(UINavigationRuideWnd::kWindowId)) {
        guide->SendMsg(this, UINavigationRuideWnd::kRefreshMsg, 0, 0, 0, 0);
    }
}

// While guiding, a yes ends the guide but leaves the window open in the search view. Without a
// running guide the window itself is closed and the guide reset.
void UINavigationV4Wnd::Close()
{
    UIHost& host = GetUIHost();
    if (g_NavigationMgr.GetGuideState() == CNavigationMgr::kGuiding) {
        // Taken before the box opens, because afterwards this object may be gone and its members
        // must not be read until the serial has been looked up.
        const std::uint32_t serial = GetSerial();
        const int answer = host.ShowMsgBox(GetMsgString(2239), kNaviYesNoBox, "메시지", 280, 120);
        // The box ran frames: the window may have been deleted under it.
        if (host.FindWindowBySerial(serial) != this || answer != kNaviBoxYes) {
            return;
        }
        g_NavigationMgr.SetSearchMode(CNavigationMgr::kGuideIdle);
        g_NavigationMgr.SetViewState(kSearchView);
        g_NavigationMgr.StopGuide();
        host.DeleteWindow(UINavigationRuideWnd::kWindowId);
        ApplyLayoutMode();
        g_WorldViewData.ClearList();
        return;
    }
    if (WorldMap()) {
        Minimize();
    }
    g_NavigationMgr.SetViewState(kSearchView);
    // Clears the flag that Minimize may just have set; it is held by the guide and so outlasts
    // this window.
    g_NavigationMgr.SetWindowCompact(false);
    g_NavigationMgr.Reset(true);
    g_WorldViewData.ClearList();
    g_WorldViewData.ClearSubList();
    g_WorldViewData.ClearSelection();
    host.DeleteWindow(UINavigationRuideWnd::kWindowId);
    // Stays last, since it removes the window this method is running on.
    host.DeleteWindow(kWindowId);
}

void UINavigationV4Wnd::Share()
{
    if (g_NavigationMgr.GetDestinationText().empty()) {
        return;
    }
    const NaviDestination destination = g_NavigationMgr.GetDestination();
    // Kinds up to kMap have no single spot to link to, so the player picks one: the map view opens
    // and OnLBtnUp shares the clicked cell. The test relies on the order of the kind values.
    if (destination.kind <= NaviDestination::kMap) {
        LayoutDestinationView();
        g_NavigationMgr.SetViewState(kMapView);
        m_hint.Start(plat::Ms32(), kHintMs);
        return;
    }
    const NaviMapEntry* map = destination.EntryMap();
    const std::string mapName = map ? map->GetMapName() : std::string();
    // Stays in place for everything but an NPC with an object, so a monster, for example, is
    // shared by its map name without a cell.
    std::int32_t x = CTagMgr::kNaviLinkNoCoord;
    std::int32_t y = CTagMgr::kNaviLinkNoCoord;
    if (destination.kind == NaviDestination::kNpc && destination.object) {
        destination.object->GetPos(x, y);
    }
    ShareNaviLink(mapName, x, y);
}

void UINavigationV4Wnd::OpenPrivateAirplane()
{
    if (!g_WindowMgr) {
        return;
    }
    UIPrivateAirplaneWnd::Open(*g_WindowMgr);
}

void UINavigationV4Wnd::SetRoadIconStyle(int style)
{
    if (style < 1 || style > 8 || !m_roadIcon) {
        return;
    }
    g_NavigationMgr.SetArrowSet(style);
    // The order matches the button's picture indices 0 to 2 used in the loop.
    const char* states[] = { "normal", "over", "press" };
    for (int i = 0; i < 3; ++i) {
        char name[100];
        // Style 3 with i = 1 gives "btn_roadIocn_select3_over.bmp", far below the 100 bytes of the
        // buffer.
        std::snprintf(name, sizeof name, "btn_roadIocn_select%d_%s.bmp", style, states[i]);
        m_roadIcon->SetBitmapName(NaviBitmap(name), i);
    }
    m_roadIcon->Invalidate();
    // Follows SetArrowSet so that the texture names are made for the new style.
    g_NavigationMgr.UpdateGridTextureNames();
}
