/*
 * Shows the goods of the barter market as a one-column shop list and takes back goods dropped on
 * it from the purchase window. g_BarterMarketItemMgr holds the goods; Refill turns them into the
 * item list, and drawing and mouse handling go back to the manager's list by index, so the two
 * must stay in step. A drop runs through OnDropItem, the perform-drop message and TakeBackDragged,
 * which updates the manager before either window is refreshed.
 */
#include "windows/uibartermarketwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/uihost.h"
#include "ui/uistatictext.h"
#include "windows/barterwndsupport.h"

#include <string>

namespace {

const std::list<SBarterItem>& MarketGoods()
{
    // Gives the reference something lasting to point to while there is no manager, so callers see
    // an empty list and need no null check.
    static const std::list<SBarterItem> none;
    return g_BarterMarketItemMgr ? g_BarterMarketItemMgr->GetMarketItemList() : none;
}

} // namespace

void UIBartermarketWnd::OnCreate(int width, int height)
{
    m_titleText = MakeTitle(70, "");
    SetTitleMsg(barterwnd::kMarketTitleMsg);
    MakeGripAndScrollBar(width, height, ScrollLengthFor(height));
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    // Comes last, once the scroll bar and the column and row counts are in place.
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

// Has to run after a change of the market's goods, since rows and goods are matched by position
// alone.
void UIBartermarketWnd::Refill()
{
    m_itemList = BarterItems(MarketGoods(), false);
    Invalidate();
    UpdateScrollBar();
}

SBarterItem UIBartermarketWnd::GoodAt(int x, int y) const
{
    // The rightmost 20 pixels hold no good: in a window 280 wide, x from 260 on gives an empty
    // record.
    if (x >= GetWidth() - 20) {
        return {};
    }
    return BarterGoodAt(MarketGoods(), GetListIndexAt(x, y));
}

void UIBartermarketWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawShopFrame(height - m_bottomMargin - kTitleHeight);
    if (height <= kTitleHeight) {
        return;
    }
    const int rows = RowsFor(height);
    DrawShopRows({ rows, 72, width - 72 - 18, rows, 100 },
        [](const SItemInfo& item) { return item.m_price > 0 ? std::to_string(item.m_price) : std::string(); });
    ForEachShownEntry([&](int listIndex, int slot, const SItemInfo&) {
        const SBarterItem good = BarterGoodAt(MarketGoods(), listIndex);
        DrawItemIconByName(width - 70, 21 + kSlotPitch * slot, std::to_string(good.priceItemId), true);
        return true;
    });
}

void UIBartermarketWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    const SBarterItem good = BarterGoodAt(MarketGoods(), m_selected);
    if (IGameModeView* view = GetGameModeView()) {
        view->BeginBarterGoodDrag(barterwnd::kDragFromMarket, good, 1);
    }
}

void UIBartermarketWnd::OnMouseHover(int x, int y)
{
    const SBarterItem good = GoodAt(x, y);
    // Only the icon column at the left raises the balloon; an index of 0 marks a point without a
    // good.
    if (good.item.m_index == 0 || x >= kGridLeft + kSlotPitch) {
        return;
    }
    ShowSlotBalloon(x, y, good.item, BarterPriceLine(good.priceItemId, good.priceAmount));
}

void UIBartermarketWnd::OnRBtnDown(int x, int y)
{
    ShowItemInfo(BarterInfoItem(GoodAt(x, y), x < kGridLeft + kSlotPitch), 0);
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
    // A single piece needs no count question, so the drop is performed at once.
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
    // The good and its count come from the running drag, which therefore must not be ended before
    // this is called.
    if (!view || !view->GetDraggedBarterGood(good)) {
        return;
    }
    if (g_BarterMarketItemMgr && good.item.m_count > 0) {
        g_BarterMarketItemMgr->TakeFromPurchase(good);
        g_BarterMarketItemMgr->ReturnToMarket(good);
        // The totals are rebuilt after both moves so that they see the final lists.
        g_BarterMarketItemMgr->RebuildPriceTotals();
    }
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
