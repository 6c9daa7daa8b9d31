/*
 * Lays tool buttons, facility marks and the player's cell over a minimap. Presses, mark updates
 * and tool visibility all arrive as the button message, and Press tells them apart by id, taking
 * an unknown id for a facility mark. A mark's town info index ties everything together: it is the
 * key in the map, the offset in the button id, the number in show and hide messages and the lookup
 * for navigation. Zoom and the town info switch live in the window manager's layout values, not in
 * this window.
 */
#include "windows/dialogs/uiminimapzoomwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/towninfomgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/layoutvalues.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/navigationservice.h"
#include "ui/uihost.h"

#include <algorithm>
#include <string>

namespace {

struct SZoomTool {
    const char* name;
    int id;
    int fromRight; // x is the window width less this; 0 with x = 1
    int toolTipMsg;
};
constexpr SZoomTool kZoomTools[] = {
    { "object", UIMinimapZoomWnd::kObjectButton, 0, 2855 },
    { "plus", UIMinimapZoomWnd::kZoomInButton, 55, 2856 },
    { "minus", UIMinimapZoomWnd::kZoomOutButton, 41, 2857 },
    { "mini", UIMinimapZoomWnd::kMapViewButton, 27, 2858 },
    { "viewon", UIMinimapZoomWnd::kWorldMapButton, 13, 2859 },
};
constexpr int kZoomToolY = 128;
constexpr int kZoomNoMapViewMsg = 2767;

// Empty while there is no game mode view.
std::string ZoomMapName()
{
    const IGameModeView* view = GetGameModeView();
    return view ? view->GetCurrentMapName() : std::string();
}

// Null without a window manager; the callers test for it and then leave the stored values alone.
SLayoutValues* ZoomValues()
{
    return g_WindowMgr ? &g_WindowMgr->LayoutValues() : nullptr;
}

// Both states change together so that a hidden button is not left enabled.
void ShowButton(UIBitmapButton& button, bool shown)
{
    button.SetShow(shown ? 1 : 0);
    button.SetEnable(shown);
}

} // namespace

void UIMinimapZoomWnd::OnCreate(int width, int /*height*/)
{
    for (const SZoomTool& tool : kZoomTools) {
        const std::string stem = std::string("minimap\\i_") + tool.name;
        // In a window 150 wide the buttons measured from the right land at 95, 109, 123 and 137,
        // 14 pixels apart, while the object button sits at x = 1.
        UIBitmapButton* button = MakeNumberedButton(tool.id, tool.fromRight == 0 ? 1 : width - tool.fromRight, kZoomToolY,
            stem.c_str(), GetMsgString(tool.toolTipMsg), true);
        m_toolButtons.push_back(button);
    }
    // Sets the first visibility from the client state. It has to come after the loop, since Press
    // walks m_toolButtons, and before the return below, which would skip it.
    SendMsg(this, kButtonMsg, kToolButtonsMsg, 0, 0, 0);
    if (!g_TownInfoMgr) {
        return;
    }
    const std::string mapName = ZoomMapName();
    // Indexes run from 0 without gaps; the first one not found ends the list.
    for (std::uint32_t index = 0;; ++index) {
        STownInfo info = g_TownInfoMgr->GetTownInfo(mapName, index);
        if (!info.IsFound()) {
            break;
        }
        AddFacilityMark(int(index), std::move(info));
    }
}

void UIMinimapZoomWnd::AddFacilityMark(int index, STownInfo info)
{
    auto* button = new UIBitmapButton;
    for (int which = 0; which < 3; ++which) {
        button->SetBitmapName(info.imageName, which);
    }
    // The pictures must be set first, because the button takes its size from them.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->Move(0, 0);
    // The mark has no real position yet, so it stays hidden until a message shows it and places
    // it.
    ShowButton(*button, false);
    button->SetId(kFirstMarkId + index);
    button->SetToolTip(info.name.c_str());
    AddChild(button);
    m_marks[index] = button;
}

void UIMinimapZoomWnd::OnDraw()
{
    ClearDC(0xFF00FF);
    std::int32_t x = 0;
    std::int32_t y = 0;
    if (const IGameModeView* view = GetGameModeView()) {
        view->GetPlayerCell(x, y);
    }
    const std::string line = " " + std::to_string(x) + "  " + std::to_string(y);
    // The black copy one pixel to the left gives the white text an edge. Without a game mode view
    // both numbers are 0.
    TextOut(19, 128, line, -1, 0, 12, 0);
    TextOut(20, 128, line, -1, 0, 12, 0xFFFFFF);
}

void UIMinimapZoomWnd::ShowMark(int index, bool shown, int screenX, int screenY)
{
    // Looked up with find because operator[] would add a null button for an unknown index.
    const auto found = m_marks.find(index);
    if (found != m_marks.end()) {
        ShowButton(*found->second, shown);
        if (shown) {
            // The message carries screen coordinates and a child is placed relative to the window:
            // with the window at (600, 20), a mark at (650, 60) moves to (50, 40).
            found->second->Move(screenX - GetX(), screenY - GetY());
        }
    }
    Invalidate();
}

void UIMinimapZoomWnd::ToggleWindow(int windowId)
{
    UIHost& host = GetUIHost();
    // The result of the deletion decides: a window is made only when there was none to delete.
    if (!host.DeleteWindow(windowId)) {
        host.MakeWindow(windowId);
    }
}

void UIMinimapZoomWnd::NavigateTo(int index)
{
    // An unknown id below the first mark's arrives as a negative index. It must stop here, as the
    // unsigned cast below would turn -1 into 4294967295.
    if (!g_TownInfoMgr || index < 0) {
        return;
    }
    const std::string mapName = ZoomMapName();
    const STownInfo info = g_TownInfoMgr->GetTownInfo(mapName, std::uint32_t(index));
    INavigationService* navigation = GetNavigationService();
    if (info.name.empty() || !navigation) {
        return;
    }
    // The map name is cut at its first dot, so "town.rsw" becomes "town"; a name without a dot is
    // passed whole.
    navigation->SetDestination(mapName.substr(0, mapName.find('.')), 0, 5, 1, info.x, info.y, kNavigationEntry);
}

void UIMinimapZoomWnd::Press(int id, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    SLayoutValues* values = ZoomValues();
    switch (id) {
    case kZoomInButton:
        if (values) {
            const float zoom = values->minimapZoom;
            // This comes to zoom * 4 / 3, the inverse of the 3 / 4 step of zooming out: 3 becomes
            // 3 + (3 + 1) * 0.25 = 4, and 4 - 4 * 0.25 leads back to 3, as long as neither limit
            // cuts in.
            values->minimapZoom = std::min(zoom + (zoom + zoom / 3) * 0.25f, SLayoutValues::kMaxZoom);
        }
        break;
    case kZoomOutButton:
        if (values) {
            const float zoom = values->minimapZoom;
            values->minimapZoom = std::max(zoom - zoom * 0.25f, SLayoutValues::kMinZoom);
        }
        break;
    case kObjectButton: {
        // Without layout values there is no switch to flip, and the marks are simply shown.
        bool shown = true;
        if (values) {
            values->minimapShowTownInfo = values->minimapShowTownInfo ? 0 : 1;
            shown = values->minimapShowTownInfo != 0;
        }
        for (const auto& [index, mark] : m_marks) {
            ShowButton(*mark, shown);
        }
        Invalidate();
        break;
    }
    case kMapViewButton:
        if (!g_clientState.IsMinimapAllowed()) {
            GetUIHost().ShowMsgBox(GetMsgString(kZoomNoMapViewMsg), 0, "메시지", 280, 120);
        } else {
            ToggleWindow(kBigMinimapWnd);
        }
        break;
    case kWorldMapButton:
        ToggleWindow(kWorldMapWnd);
        break;
    case kShowMarkMsg:
        ShowMark(int(value2), true, int(value3), int(value4));
        break;
    case kHideMarkMsg:
        ShowMark(int(value2), false, 0, 0);
        break;
    case kToolButtonsMsg:
        for (UIBitmapButton* button : m_toolButtons) {
            if (button) {
                ShowButton(*button, g_clientState.m_cmdMsg2861 != 0);
            }
        }
        Invalidate();
        break;
    default:
        // Undoes the offset AddFacilityMark put into the button id, giving back the town info
        // index.
        NavigateTo(id - kFirstMarkId);
        break;
    }
}

std::intptr_t UIMinimapZoomWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    Press(int(value1), value2, value3, value4);
    return 0;
}
