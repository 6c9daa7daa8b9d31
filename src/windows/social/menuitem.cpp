/*
 * Fills the pop-up menu window by messages, entries first, then the owner, then the fit, and reads
 * its size only after that to place it.
 */
#include "windows/social/menuitem.h"

#include "appbase/mouse.h"
#include "state/displaysettings.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

constexpr int kMenuFitMsg = 30;
constexpr int kMenuEntryMsg = 31;
constexpr int kMenuReportToMsg = 83;

} // namespace

void OpenPopupMenu(const std::vector<SMenuItem>& items, int ownerId, int ownerIndex)
{
    if (items.empty()) {
        return;
    }
    UIWindow* menu = GetUIHost().MakeWindow(kPopupMenuWindowId);
    if (!menu) {
        return;
    }
    for (const SMenuItem& item : items) {
        menu->SendMsg(nullptr, kMenuEntryMsg, reinterpret_cast<std::intptr_t>(item.text.c_str()), 0, 0, 0);
    }
    menu->SendMsg(nullptr, kMenuReportToMsg, ownerId, ownerIndex, 0, 0);
    menu->SendMsg(nullptr, kMenuFitMsg, 0, 0, 0, 0);
    // The screen edge wins over the lower bound: with a 1024 wide screen and a 200 wide menu, a
    // cursor at 1000 gives 824.
    const int x = std::min(std::max(g_mouse.GetX() + 1, 1), g_screenWidth - menu->GetWidth());
    const int y = std::min(std::max(g_mouse.GetY() + 1, 1), g_screenHeight - menu->GetHeight());
    menu->Move(x, y);
}
