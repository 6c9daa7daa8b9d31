#include "windows/items/uibarteritempurchasewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/bartermarketitemmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uihost.h"
#include "windows/items/barterwndsupport.h"
#include "windows/items/uipurchasebutton.h"
#include "windows/windowsupport.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr int kBuySameEquipMsg = 119;
constexpr int kBuyOneAtATimeMsg = 3569;
constexpr int kBuyTooManyMsg = 1704;
constexpr int kBuyOverweightMsg = 56;
constexpr int kBuyKindsMsg = 3568;
constexpr int kBuyPriceShortMsg = 3556;
constexpr int kBuyHoldLimitMsg = 3567;
// Goods of this type are bought one at a time, like equipment.
constexpr int kBuySingleType = 18;
constexpr int kBuyBaseKinds = 100;
// The inventory index look-up's answer when no item has the id.
constexpr std::uint16_t kBuyNoIndex = 0xFFFF;
// The title strip and the button bar: the pixels above and below the rows.
constexpr int kBuyMargins = UIItemBaseWnd::kTitleHeight + barterwnd::kPurchaseBottom;

bool IsOneAtATime(int itemType)
{
    return CClientState::IsItemTypeGroupB(itemType) || itemType == kBuySingleType;
}

// The count of the first inventory item with that id; 0 when the inventory has none.
int FirstHeldCount(int itemId)
{
    return g_clientState.FindItemByItemId(itemId, false).m_count;
}

// Whether `count` more of a good of that unit weight fit what the character may still carry
// beside the purchase list. A weight that is no number or out of range never fits.
bool FitsWeight(int unitWeight, int count)
{
    if (unitWeight <= 0) {
        return true;
    }
    const double free = double(g_clientState.m_own.m_maxWeight) - g_clientState.m_own.m_weight
        - double(g_BarterMarketItemMgr->GetPurchaseWeight());
    const std::optional<std::int32_t> whole = TruncToInt32(free);
    return whole && *whole / unitWeight >= count;
}

} // namespace

int UIBarterItemPurchaseWnd::ResizedBottom() const
{
    return kBuyMargins;
}

void UIBarterItemPurchaseWnd::OnCreate(int width, int height)
{
    MakeTitle(160, GetMsgString(barterwnd::kPurchaseTitleMsg));
    MakeGripAndScrollBar(width, height, height - kBuyMargins);
    m_extraChild[0] = AddStateButton<UIPurchaseButton>(
        *this, shopwnd::kButtonOk, width - 106, height - 24, PlainABNames("유저인터페이스\\btn_buy"));
    m_extraChild[1] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonCancel, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIBarterItemPurchaseWnd::Refill()
{
    m_itemList = BarterItems(BarterPurchaseGoods(), true);
    Invalidate();
    UpdateScrollBar();
}

void UIBarterItemPurchaseWnd::OnDraw()
{
    DrawBarterRows(GetHeight() - kBuyMargins, BarterPurchaseGoods());
}

void UIBarterItemPurchaseWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    const SBarterItem good = BarterGoodAtPoint(BarterPurchaseGoods(), x, y);
    if (IGameModeView* view = GetGameModeView()) {
        view->BeginBarterGoodDrag(barterwnd::kDragFromPurchase, good, good.item.m_count);
    }
}

void UIBarterItemPurchaseWnd::OnMouseHover(int x, int y)
{
    ShowBarterBalloon(BarterPurchaseGoods(), x, y, true);
}

void UIBarterItemPurchaseWnd::OnRBtnDown(int x, int y)
{
    ShowBarterInfo(BarterPurchaseGoods(), x, y);
}

void UIBarterItemPurchaseWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (!drag || drag->m_kind != barterwnd::kDragFromMarket) {
        EndDrag();
        return;
    }
    if (IsOneAtATime(drag->m_itemType)) {
        SendMsg(this, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
        return;
    }
    AskDropCount(*this, *drag, barterwnd::kCountIntoPurchase);
}

// The good is read from the drag record by value and the market's offer looked up again by
// item id and price item: the count window may have waited while a new market list arrived.
void UIBarterItemPurchaseWnd::AddDragged(std::intptr_t /*typed*/)
{
    IGameModeView* view = GetGameModeView();
    SBarterItem good;
    if (!g_BarterMarketItemMgr || !view || !view->GetDraggedBarterGood(good)) {
        EndDrag();
        return;
    }
    CBarterMarketItemMgr& barter = *g_BarterMarketItemMgr;
    const std::string& itemId = good.item.m_itemId;
    if (IsOneAtATime(good.item.m_itemType) && barter.IsInPurchaseList(itemId)) {
        EndDrag();
        ShowRedLine(GetMsgString(good.item.m_itemType == kBuySingleType ? kBuyOneAtATimeMsg : kBuySameEquipMsg));
        return;
    }
    good.item.m_isIdentified = 1;
    const int count = good.item.m_count;
    if (barter.GetPurchaseCountById(itemId) + count > shopwnd::kMaxCartCount) {
        ShowRedLine(FormatMsg(kBuyTooManyMsg, shopwnd::kMaxCartCount));
        EndDrag();
        return;
    }
    const std::optional<std::int32_t> unitWeight = TruncToInt32(barter.GetMarketWeight(itemId, good.priceItemId));
    if (unitWeight && *unitWeight < 0) {
        ShowRedLine(GetMsgString(barterwnd::kGoneMsg));
        EndDrag();
        return;
    }
    if (!unitWeight || !FitsWeight(*unitWeight, count)) {
        ShowRedLine(GetMsgString(kBuyOverweightMsg));
        EndDrag();
        return;
    }
    barter.AddToPurchase(good);
    barter.TakeFromMarket(good);
    barter.RebuildPriceTotals();
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    if (UIWindow* market = GetUIHost().GetWindow(barterwnd::kMarketWnd)) {
        market->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
    EndDrag();
}

bool UIBarterItemPurchaseWnd::CanPurchase()
{
    if (!g_BarterMarketItemMgr) {
        return true;
    }
    const auto refuse = [this](const std::string& line) {
        ShowRedLine(line);
        SendMsg(this, shopwnd::kMsgButton, shopwnd::kButtonCancel, 0, 0, 0);
        return false;
    };
    std::int64_t kinds = std::int64_t { g_clientState.GetItemCount() } + g_clientState.CountWornCostumeItems()
        + g_clientState.CountWornEquipItems();
    // By item id text: the item id and the count chosen over every price item.
    std::map<std::string, std::pair<int, std::int64_t>> chosen;
    for (const SBarterItem& good : g_BarterMarketItemMgr->GetItemList()) {
        const int itemId = good.item.ItemIdNumber();
        if (IsOneAtATime(good.item.m_itemType) || g_clientState.GetItemIndexById(itemId) == kBuyNoIndex) {
            ++kinds;
        }
        auto& [id, count] = chosen[good.item.m_itemId];
        id = itemId;
        count += good.item.m_count;
    }
    if (kinds > kBuyBaseKinds + std::int64_t { g_clientState.m_inventoryExpansion }) {
        return refuse(GetMsgString(kBuyKindsMsg));
    }
    for (const auto& [priceItemId, total] : g_BarterMarketItemMgr->GetPriceTotals()) {
        if (FirstHeldCount(priceItemId) < total) {
            return refuse(GetMsgString(kBuyPriceShortMsg));
        }
    }
    for (const auto& [text, entry] : chosen) {
        if (FirstHeldCount(entry.first) + entry.second > shopwnd::kMaxCartCount) {
            return refuse(FormatMsg(kBuyHoldLimitMsg, shopwnd::kMaxCartCount));
        }
    }
    return true;
}

void UIBarterItemPurchaseWnd::CloseMarket()
{
    GetUIHost().SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
    if (g_BarterMarketItemMgr) {
        g_BarterMarketItemMgr->Clear();
    }
}

// Both buttons end in the game mode deleting this window: nothing of it is used after.
void UIBarterItemPurchaseWnd::OnButton(std::intptr_t id)
{
    if (id == shopwnd::kButtonOk) {
        if (!CanPurchase()) {
            return;
        }
        GetUIHost().SendModeMsg(GMSG_REQ_BARTER_BUY, 0, 0, 0, 0);
        CloseMarket();
    } else if (id == shopwnd::kButtonCancel) {
        CloseMarket();
    }
}

std::intptr_t UIBarterItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (HandleShopListMsg(message, value1, value2, value3)) {
        return 0;
    }
    switch (message) {
    case shopwnd::kMsgButton:
        OnButton(value1);
        return 0;
    case shopwnd::kMsgPerformDrop:
        AddDragged(value1);
        return 0;
    default:
        return UIShopGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
