/*
 * Shows the goods that the barter manager still holds for the market, and takes goods back from
 * the purchase window. A press hands the good under the pointer to the game mode as a drag. A drop
 * coming back is settled by message 38, sent at once for a count of 1 or by the count window
 * otherwise, and TakeBackDragged then updates the manager. Both windows are refilled from the
 * manager afterwards.
 */
#include "windows/items/uibartermarketwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"
#include "windows/items/barterwndsupport.h"

void UIBartermarketWnd::OnCreate(int width, int height)
{
    m_titleText = MakeTitle(70, "");
    SetTitleMsg(barterwnd::kMarketTitleMsg);
    // The scroll bar and the row and column counts must exist before the refresh, which works out
    // the scroll range from them.
    MakeGripAndScrollBar(width, height, ScrollLengthFor(height));
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIBartermarketWnd::Refill()
{
    m_itemList = BarterItems(BarterMarketGoods(), false);
    Invalidate();
    UpdateScrollBar();
}

void UIBartermarketWnd::OnDraw()
{
    DrawBarterRows(GetHeight() - m_bottomMargin - kTitleHeight, BarterMarketGoods());
}

void UIBartermarketWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    const SBarterItem good = BarterGoodAtPoint(BarterMarketGoods(), x, y);
    if (IGameModeView* view = GetGameModeView()) {
        view->BeginBarterGoodDrag(barterwnd::kDragFromMarket, good, 1);
    }
}

void UIBartermarketWnd::OnMouseHover(int x, int y)
{
    ShowBarterBalloon(BarterMarketGoods(), x, y, false);
}

void UIBartermarketWnd::OnRBtnDown(int x, int y)
{
    ShowBarterInfo(BarterMarketGoods(), x, y);
}

void UIBartermarketWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (!drag || drag->m_kind != barterwnd::kDragFromPurchase) {
        EndDrag();
        return;
    }
    // A single unit needs no question, so it takes the same message 38 that the count window sends
    // after asking.
    if (drag->m_count == 1) {
        SendMsg(this, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
        return;
    }
    AskDropCount(*this, *drag, barterwnd::kCountFromPurchase);
}

void UIBartermarketWnd::TakeBackDragged()
{
    IGameModeView* view = GetGameModeView();
    SBarterItem good;
    if (!view || !view->GetDraggedBarterGood(good)) {
        return;
    }
    // The good leaves the purchase list before it rejoins the market, and the price totals come
    // last because they depend on the changed lists.
    if (g_BarterMarketItemMgr && good.item.m_count > 0) {
        g_BarterMarketItemMgr->TakeFromPurchase(good);
        g_BarterMarketItemMgr->ReturnToMarket(good);
        g_BarterMarketItemMgr->RebuildPriceTotals();
    }
    // The purchase window may be closed, and the manager is already up to date without it.
    if (UIWindow* purchase = GetUIHost().GetWindow(barterwnd::kPurchaseWnd)) {
        purchase->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
    Refill();
    EndDrag();
}

std::intptr_t UIBartermarketWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == shopwnd::kMsgPerformDrop) {
        TakeBackDragged();
        return 0;
    }
    return UIItemShopWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
