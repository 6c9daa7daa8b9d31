/*
 * Moves dragged goods into a cart that is held in the client state, not in the window. AddDragged
 * reads the current drag record, trims the count, checks money and weight, and only then takes the
 * goods from the stock and adds them to the purchase list. Both the cart and the goods list are
 * then told to refresh. OnButton sends the buy or cancel messages and empties the shop lists
 * afterwards.
 */
#include "windows/items/uiparaitempurchasewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"

namespace {

constexpr int kStockCartSameEquipMsg = 119;
constexpr int kStockCartTooManyMsg = 1704;
constexpr int kStockCartDazoShortMsg = 55;
constexpr int kStockCartBeyondStockMsg = 2531;
constexpr int kStockCartTooHeavyMsg = 2536;
// Has to be tested before any comparison with a count, since -1 is below every real amount and
// would read as a shortage.
constexpr int kStockCartUnlimited = -1;

// The goods entry of an item id: its stock and unit weight; a cleared record without one.
SItemInfo StockCartGoodsOf(std::string_view itemIdText)
{
    const int goods = g_clientState.GetShopGoodsCount();
    for (int n = 0; n < goods; ++n) {
        SItemInfo entry = g_clientState.GetShopGoodsAt(n);
        if (entry.m_itemId == itemIdText) {
            return entry;
        }
    }
    // Callers recognise this record by its m_index of 0.
    return {};
}

} // namespace

std::int64_t UIParaItemPurchaseWnd::CartWeight()
{
    std::int64_t weight = 0;
    const int count = g_clientState.GetPurchaseItemCount();
    for (int n = 0; n < count; ++n) {
        const SItemInfo entry = g_clientState.GetPurchaseItemAt(n);
        const SItemInfo goods = StockCartGoodsOf(entry.m_itemId);
        // The count is widened before the multiplication, so the product is worked out in 64 bits.
        // Three pieces of weight 50 and two of weight 100 add up to 350.
        weight += std::int64_t { entry.m_count } * (goods.m_index != 0 ? goods.m_weight : entry.m_weight);
    }
    return weight;
}

// Weights are summed in full: a sum kept in 16 bits would wrap and let a heavy purchase pass.
void UIParaItemPurchaseWnd::AddDragged(std::intptr_t typed)
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    // Every way out of this method ends the drag, refusals included, so no drag record is left
    // hanging.
    if (!drag) {
        EndDrag();
        return;
    }
    // Goods of this type group are refused as soon as the cart holds one with the same id, before
    // any amount is worked out.
    if (CClientState::IsItemTypeGroupB(drag->m_itemType) && g_clientState.GetPurchaseCountById(drag->m_itemName) > 0) {
        EndDrag();
        ShowRedLine(GetMsgString(kStockCartSameEquipMsg));
        return;
    }
    SItemInfo item = ShopItemFromDrag(*drag);
    const bool moneyEnough
        = std::int64_t { g_clientState.m_own.m_money } >= CartTotal() + std::int64_t { drag->m_count } * item.m_salePrice;
    int count = drag->m_count;
    const int listed = ListedCount(item.m_itemId);
    if (std::int64_t { listed } + count > shopwnd::kMaxCartCount) {
        // When the cart is already full for this item the rest is 0, so the block below is skipped
        // and only the message appears.
        count = shopwnd::kMaxCartCount - listed;
        ShowRedLine(FormatMsg(kStockCartTooManyMsg, shopwnd::kMaxCartCount));
    }
    const SItemInfo goods = StockCartGoodsOf(item.m_itemId);
    // Without a goods entry the limit is 0, which cuts any positive typed count to 0, and nothing
    // is added.
    const int limit = goods.m_index != 0 ? goods.m_count : 0;
    if (limit != kStockCartUnlimited && limit < typed) {
        count = limit;
        ShowRedLine(GetMsgString(kStockCartBeyondStockMsg));
    }
    if (count > 0) {
        const std::int64_t weight = std::int64_t { count } * goods.m_weight + CartWeight();
        // Money is checked before weight, so a purchase that fails both shows only the money
        // message. Reaching the maximum weight exactly is allowed: with 900 of 1000 carried, a
        // cart of 100 passes and one of 101 does not.
        if (!moneyEnough) {
            ShowRedLine(GetMsgString(kStockCartDazoShortMsg));
        } else if (weight + g_clientState.m_own.m_weight > g_clientState.m_own.m_maxWeight) {
            ShowRedLine(GetMsgString(kStockCartTooHeavyMsg));
        } else {
            item.m_count = count;
            // CartWeight falls back to this value once the goods entry has gone from the list.
            item.m_weight = goods.m_weight;
            g_clientState.DecreaseShopGoodsById(item);
            g_clientState.AddPurchaseItem(item);
            SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
            if (UIWindow* list = GetUIHost().GetWindow(shopwnd::kStockListWnd)) {
                list->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
            }
        }
    }
    EndDrag();
}

void UIParaItemPurchaseWnd::OnButton(std::intptr_t id)
{
    UIHost& host = GetUIHost();
    if (id == shopwnd::kButtonOk) {
        // The message carries only zeros, so a handler that needs the cart has to find it in the
        // client state. The lists are therefore cleared after it is sent.
        host.SendModeMsg(GMSG_REQ_CASH_BUY, 0, 0, 0, 0);
        g_clientState.ClearShopItemLists();
    } else if (id == shopwnd::kButtonCancel) {
        host.SendModeMsg(GMSG_REQ_9D8, 0, 0, 0, 0);
        host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
        g_clientState.ClearShopItemLists();
    }
}

std::intptr_t UIParaItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == shopwnd::kMsgMode) {
        if (m_totalText) {
            m_totalText->SetText("Total : 0 Dazo", 0);
        }
        return 0;
    }
    return UIItemPurchaseWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
