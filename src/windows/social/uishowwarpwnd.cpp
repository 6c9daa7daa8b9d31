/*
 * Shows warp destinations as lines of text, with a button to close the window. OnCreate must run
 * before message 34 with a text, 18 or 19 arrives, because those cases go straight to m_list.
 * DestinationText turns each map name into its shown text before the line is added.
 */
#include "windows/social/uishowwarpwnd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistbox.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr int kRandomMsg = 212;
constexpr int kCancelMsg = 218;
constexpr int kDefaultButton = 167;

std::string DestinationText(std::string_view mapName)
{
    // Both special names are compared exactly, including case; any other name gets the map file
    // ending, so "abc" is looked up as "abc.rsw".
    if (mapName == "Random") {
        return GetMsgString(kRandomMsg);
    }
    if (mapName == "cancel") {
        return GetMsgString(kCancelMsg);
    }
    return CClientState::GetMapDisplayName(std::string(mapName) + ".rsw");
}

} // namespace

void UIShowWarpWnd::OnCreate(int width, int height)
{
    m_list = new UIListBox;
    // The lower bounds keep the list usable in a tiny window: a width of 30 gives 20, not 6.
    m_list->Create(12, 20, std::max(width - 24, 20), std::max(height - 50, 30), 0);
    m_list->SetBackgroundColor(240, 240, 240);
    // The list only shows the destinations: no row starts chosen, and a click chooses none.
    m_list->ResetContent();
    m_list->SetSelectable(false);
    AddChild(m_list);
    AddStateButton<UIBitmapButton>(*this, kCloseButtonId, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_close"));
    SetDefaultButtonId(kDefaultButton);
}

void UIShowWarpWnd::OnDraw()
{
    DrawSysBox(0, 0, m_width, m_height);
}

std::intptr_t UIShowWarpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kAddMsg:
        // value1 carries a pointer to zero-terminated text; null adds nothing.
        if (value1 != 0) {
            m_list->AddItem(DestinationText(reinterpret_cast<const char*>(value1)));
            Invalidate();
        }
        return 0;
    case 6:
        // Recorded before the close button is handled, so the closing click is in the record too.
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case 18:
    case 19:
        return m_list->SendMsg(sender, message, value1, value2, value3, value4);
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
