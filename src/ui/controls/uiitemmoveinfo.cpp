/*
 * Fills the tooltip window by item id on hover and hides it, without deleting it, on exit.
 */
#include "ui/controls/uiitemmoveinfo.h"

#include "ui/uihost.h"

void UIItemMoveInfo::OnMouseHover(int, int)
{
    if (UIWindow* tooltip = GetUIHost().MakeWindow(kTooltipWindow)) {
        tooltip->SendMsg(nullptr, 147, m_item.GetItemId(), 0, 0, 0);
    }
}

void UIItemMoveInfo::OnMouseExit()
{
    GetUIHost().ShowWindow(kTooltipWindow, 0);
    Invalidate();
}
