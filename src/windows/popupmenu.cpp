/*
 * Turns a list of entries into messages to a new menu window: one per text, then the window to
 * answer, then the open message, and places it last.
 */
#include "windows/popupmenu.h"

#include "appbase/mouse.h"
#include "state/displaysettings.h"
#include "ui/uihost.h"
#include "ui/uiwindow.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kPopupMenuWindowId = 18;
constexpr int kPopupMenuEntryMsg = 31;
constexpr int kPopupMenuOpenMsg = 30;
constexpr int kPopupMenuReportToMsg = 83;

} // namespace

UIWindow* OpenPopupMenu(UIWindow* sender, int reportTo, std::span<const SMenuItem> items)
{
    if (items.empty()) {
        return nullptr;
    }
    UIWindow* menu = GetUIHost().MakeWindow(kPopupMenuWindowId);
    if (!menu) {
        return nullptr;
    }
    for (const SMenuItem& item : items) {
        menu->SendMsg(sender, kPopupMenuEntryMsg, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(sender, kPopupMenuReportToMsg, reportTo, 0, 0, 0);
    menu->SendMsg(sender, kPopupMenuOpenMsg, 0, 0, 0, 0);
    // The size is read after the open message, once the entries are laid out. On a screen 800
    // wide, a mouse at 795 and a menu of 100 give min(796, 700) = 700.
    const int x = std::min(std::max(g_mouse.GetX() + 1, 1), g_screenWidth - menu->GetWidth());
    const int y = std::min(std::max(g_mouse.GetY() + 1, 1), g_screenHeight - menu->GetHeight());
    menu->Move(x, y);
    return menu;
}
