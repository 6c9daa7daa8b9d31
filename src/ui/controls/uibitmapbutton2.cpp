/*
 * Forwards drops to the parent and clicks through the base button's press and release helpers.
 */
#include "ui/controls/uibitmapbutton2.h"

#include "ui/uihost.h"

namespace {
constexpr int kTradeWnd = 31;
}

void UIBitmapButton2::OnDropItem(int x, int y, SItemDragRecord* item)
{
    if (GetUIHost().GetWindow(kTradeWnd) || !m_parent) {
        UIWindow::OnDropItem(x, y, item);
        return;
    }
    m_parent->OnDropItem(x, y, item);
}

void UIBitmapButton2::OnLBtnUp(int x, int y)
{
    SendOnRelease(x, y, kLeftClickMsg, 0);
}

// Reports at once and takes no capture; OnRBtnUp reports only if the button already holds it.
void UIBitmapButton2::OnRBtnDown(int, int)
{
    SendOnPress(kRightClickMsg, 0);
}

void UIBitmapButton2::OnRBtnUp(int x, int y)
{
    SendOnRelease(x, y, kRightClickMsg, 0);
}
