/*
 * Turns the shop list into the list of an exchange, which shows no prices and pairs with the
 * exchange cart. Creation, layout, refilling and TakeBack are inherited. The mode message switches
 * the window to sell mode whatever its values are. Drops from either cart kind end in the
 * perform-drop message with value 1, so the inherited TakeBack always works on the sale list and
 * refreshes the cart named by SaleCartId.
 */
#include "windows/items/uiitemshopwnd2.h"

#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"

namespace {

constexpr int kExListExchangeListTitleMsg = 1568;
constexpr int kExListBackOutPurpose = 15;

} // namespace

UIItemShopWnd2::UIItemShopWnd2()
{
    m_sellMode = 0;
    m_drawCount = 0;
}

void UIItemShopWnd2::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    // Both cart kinds are accepted without looking at the mode, unlike in the shop list.
    if (!drag || (drag->m_kind != kDragFromPurchaseCart && drag->m_kind != kDragFromSaleCart)) {
        EndDrag();
        return;
    }
    if (drag->m_count == 1 || ShopMoveAll() != 0) {
        SendMsg(this, shopwnd::kMsgPerformDrop, 1, 0, 0, 0);
    } else {
        AskDropCount(*this, *drag, kExListBackOutPurpose);
    }
}

void UIItemShopWnd2::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int rows = RowsFor(height);
    DrawShopFrame(height - m_bottomMargin - kTitleHeight);
    // Each row gets an empty price text, and no separate cash row count is needed.
    DrawShopRows({ rows, 72, ((width - kGridLeft) / kSlotPitch - 1) * kSlotPitch, rows, 0 },
        [](const SItemInfo&) { return std::string(); });
}

void UIItemShopWnd2::OnLBtnDown(int x, int y)
{
    const SItemInfo taken = PressListItem(x, y);
    if (taken.m_index != 0) {
        PickUpForDrag(kDragFromShopList, taken, g_clientState.HasItem(taken.m_index) ? taken.m_count : 1, -1);
    }
}

void UIItemShopWnd2::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowSlotBalloon(x, y, item, ShopBalloonText(EShopBalloon::Counted, item, "Dazo"));
    }
}

void UIItemShopWnd2::OnRBtnDown(int x, int y)
{
    // The item is looked up by position, without selecting it first as the shop list does.
    ShowItemInfo(GetItemAt(x, y), 0);
}

std::intptr_t UIItemShopWnd2::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case shopwnd::kMsgButton:
        if (value1 == shopwnd::kMoveAllBox && g_WindowMgr) {
            g_WindowMgr->SetShopMoveAll(static_cast<int>(value2));
        }
        return 0;
    case shopwnd::kMsgMode:
        // SetShopMode is not called, so the cash flag and the balance margin keep their values.
        m_sellMode = 1;
        m_drawCount = 1;
        SetTitleMsg(kExListExchangeListTitleMsg);
        if (m_moveAllCheck) {
            m_moveAllCheck->SetHidden(false);
        }
        return 0;
    case shopwnd::kMsgPerformDrop:
        // Value 1 of 0 would make TakeBack reduce the purchase list, so anything but 1 is dropped
        // here.
        if (value1 == 1) {
            TakeBack(1);
        }
        return 0;
    default:
        return UIItemShopWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
