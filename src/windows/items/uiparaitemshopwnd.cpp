/*
 * Takes goods back out of the cart in two steps. OnDropItem accepts only drags that come from the
 * purchase cart and offers them as a stack drop with this window's own purpose number. The
 * perform-drop message then moves the item from the purchase list to the goods list.
 */
#include "windows/items/uiparaitemshopwnd.h"

#include "appmode/gamemodeview.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/uihost.h"

namespace {

constexpr int kStockBuyTitleMsg = 186;
constexpr int kStockBackOutPurpose = 22;

} // namespace

void UIParaItemShopWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (drag && drag->m_kind == kDragFromPurchaseCart) {
        // The drag is not ended on this path, because the perform-drop message still reads the
        // drag record.
        OfferStackDrop(*this, *drag, kStockBackOutPurpose);
        return;
    }
    EndDrag();
}

std::intptr_t UIParaItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case shopwnd::kMsgMode:
        m_sellMode = 0;
        m_drawCount = 0;
        SetTitleMsg(kStockBuyTitleMsg);
        if (m_moveAllCheck) {
            m_moveAllCheck->SetHidden(true);
        }
        return 0;
    case shopwnd::kMsgPerformDrop: {
        if (value1 != 0) {
            return 0;
        }
        IGameModeView* view = GetGameModeView();
        if (const SItemDragRecord* drag = view ? view->DragRecord() : nullptr) {
            const SItemInfo item = ShopItemFromDrag(*drag);
            // The same item is used for both calls, so what leaves the cart is what returns to the
            // stock. The cart is refreshed by message if it is open, this list by Refill.
            g_clientState.DecreasePurchaseItem(item);
            g_clientState.AddShopGoodsById(item);
            if (UIWindow* cart = GetUIHost().GetWindow(shopwnd::kStockCartWnd)) {
                cart->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
            }
            Refill();
        }
        EndDrag();
        return 0;
    }
    default:
        return UIItemShopWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
