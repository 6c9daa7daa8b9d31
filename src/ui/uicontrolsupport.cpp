#include "ui/uicontrolsupport.h"

#include "resource/bitmapres.h"
#include "ui/uihost.h"
#include "ui/uiimage.h"
#include "state/clientstate.h"
#include "ui/uiwindow.h"

namespace {

constexpr int kItemInfoWnd = 12;
constexpr int kComparisonWnd = 234;
constexpr int kShowItemMsg = 24;

} // namespace

void ForwardMouse(UIWindow* target, const UIWindow& from, void (UIWindow::*operation)(int, int), int x, int y)
{
    if (target) {
        (target->*operation)(x + from.GetX(), y + from.GetY());
    }
}

void TakeBitmapSize(std::string_view name, int& width, int& height)
{
    if (const CBitmapRes* bitmap = GetUIBitmapForService(name)) {
        width = bitmap->Width();
        height = bitmap->Height();
    }
}

void ShowToolTipAt(const UIWindow& window, std::string_view text, int dx, int dy)
{
    if (text.empty()) {
        return;
    }
    int x = dx;
    int y = dy;
    window.GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(text, x, y, 0xFFFFFFFFu, false);
}

void ShowLinkedItem(std::intptr_t item, bool skipComparison)
{
    UIHost& host = GetUIHost();
    UIWindow* info = host.MakeWindow(kItemInfoWnd);
    if (!info) {
        return;
    }
    info->SendMsg(nullptr, kShowItemMsg, item, 0, 0, 0);
    const SItemInfo* worn = g_clientState.GetEquippedItemAtLocation(reinterpret_cast<const SItemInfo*>(item));
    if (!worn || !g_clientState.m_bItemCompare || skipComparison) {
        return;
    }
    if (UIWindow* comparison = host.MakeWindow(kComparisonWnd)) {
        comparison->SendMsg(nullptr, kShowItemMsg, reinterpret_cast<std::intptr_t>(worn), 1, 0, 0);
    } else {
        host.DeleteWindow(kComparisonWnd);
    }
}
