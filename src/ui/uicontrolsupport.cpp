#include "ui/uicontrolsupport.h"

#include "resource/bitmapres.h"
#include "ui/uihost.h"
#include "ui/uiimage.h"
#include "ui/uiwindow.h"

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
