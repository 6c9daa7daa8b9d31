/*
 * Shows two on/off switches as icons side by side and flips one per click. The state lives in the
 * window manager's layout values, so drawing and clicking look it up afresh instead of keeping a
 * copy.
 */
#include "windows/hud/uisubchatminiwnd.h"

#include "ui/controls/uiimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"

namespace {

// Null without a window manager; drawing then shows the switch as off and a click flips nothing.
std::uint8_t* MiniSwitchOf(bool first)
{
    if (!g_WindowMgr) {
        return nullptr;
    }
    SLayoutValues& values = g_WindowMgr->LayoutValues();
    return first ? &values.subChatTop : &values.subChatBottom;
}

bool IsMiniSwitchOn(bool first)
{
    const std::uint8_t* value = MiniSwitchOf(first);
    return value && *value != 0;
}

} // namespace

void UISubChatMiniWnd::OnCreate(int, int)
{
    Resize(kIconWidth * kIconCount, kIconHeight);
}

void UISubChatMiniWnd::OnDraw()
{
    const char* first = IsMiniSwitchOn(true) ? "st_a.tga" : "st_b.tga";
    const char* second = IsMiniSwitchOn(false) ? "bt_a.tga" : "bt_b.tga";
    const std::string folder = "유저인터페이스\\basic_interface\\";
    if (CBitmapRes* icon = GetUIBitmap(folder + first)) {
        DrawBitmap(0, 0, icon, true);
    }
    if (CBitmapRes* icon = GetUIBitmap(folder + second)) {
        DrawBitmap(kIconWidth, 0, icon, true);
    }
}

void UISubChatMiniWnd::OnLBtnDown(int x, int)
{
    if (std::uint8_t* value = MiniSwitchOf(x > 0 && x <= kIconWidth)) {
        *value = *value ? 0 : 1;
    }
    SendMsg(this, kButtonMsg, kSwitchedId, 0, 0, 0);
    Invalidate();
}

std::intptr_t UISubChatMiniWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kPlaceId) {
        // value3 is the lower edge, so a corner at y 600 puts the strip's top at 568.
        Move(int(value2), int(value3) - kIconHeight);
        return 0;
    }
    if (message == kButtonMsg && value1 == kClickId) {
        // Icon 0 gives x = 1 and icon 1 gives x = 33; without the added 1 they would be 0 and 32,
        // which OnLBtnDown reads the other way round.
        OnLBtnDown(kIconWidth * int(value2) + 1, 0);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
