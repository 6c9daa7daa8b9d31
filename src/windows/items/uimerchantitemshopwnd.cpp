/*
 * Lists what another player's shop offers (kind 0) or wants to buy (kind 1), with the owner's
 * name, prices and an optional countdown. Rows are copied from g_clientState.m_merchantItemList on
 * a refill. With kind 0, items are dragged from here to the purchase window, and entries dragged
 * back are taken off the purchase list under message 38. With kind 1 nothing is dragged by a left
 * press; the window instead holds the remaining budget, which the purchase window reads before it
 * sends a sale.
 */
#include "windows/items/uimerchantitemshopwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "nlib/replayblock.h"
#include "platform/clock.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"

#include <algorithm>

namespace {

constexpr int kBrowseSellTitleMsg = 227;
constexpr int kBrowseBuyTitleMsg = 1737;
constexpr int kBrowseBudgetMsg = 1735;
constexpr int kBrowseWantedMsg = 182;
constexpr int kBrowseOptionsMsg = 2600;
constexpr int kBrowsePurchaseWnd = 44;
constexpr int kBrowseMsgRefill = 23;
constexpr int kBrowseMsgOwner = 28;
constexpr int kBrowseMsgCommit = 38;
constexpr int kBrowseMsgBudget = 119;
constexpr int kBrowseCountPurpose = 11;
constexpr std::uint16_t kBrowseSellTag = 21200;
constexpr std::uint16_t kBrowseBuyTag = 21250;
constexpr std::uint16_t kBrowseBudgetTag = 21253;
constexpr std::uint32_t kBrowseRed = 0x0000FF;

} // namespace

UIMerchantItemShopWnd::UIMerchantItemShopWnd(int kind)
    : UIVendingGridWnd(
        kind == 1 ? kBuyWindowId : kSellWindowId, kind == 1 ? 1 : 0, kind == 1 ? kBrowseBuyTag : kBrowseSellTag, 3)
{
}

void UIMerchantItemShopWnd::OnCreate(int /*width*/, int height)
{
    MakeGripAndScrollBar();
    LayOutListRows();
    // Kind 0 has no budget line, so later uses of m_budgetText test it for null.
    if (m_kind == 1) {
        m_budgetText = new UIStaticText;
        m_budgetText->Create(160, 15);
        m_budgetText->Move(12, height - 21);
        m_budgetText->SetText(FormatMsg(kBrowseBudgetMsg, "0"), 0);
        AddChild(m_budgetText);
    }
    SendMsg(this, kBrowseMsgRefill, 0, 0, 0, 0);
}

void UIMerchantItemShopWnd::ResizeTo(int width, int height)
{
    const int widest = m_kind == 1 ? 426 : 320;
    const int clamped = std::max(std::min(width, widest), 232);
    // The width moves from 280 in whole slots, and the division rounds toward zero. With a pitch
    // of 32, 426 would give 280 + 4 * 32 = 408, and 232 would give 280 - 32 = 248.
    ResizeList(280 + kSlotPitch * ((clamped - 280) / kSlotPitch), SnapVendingListHeight(height));
}

void UIMerchantItemShopWnd::Refill()
{
    const auto& shopList = g_clientState.m_merchantItemList;
    m_itemList.assign(shopList.begin(), shopList.end());
    FitListRows(static_cast<int>(m_itemList.size()));
    // While a countdown runs, OnDraw keeps the budget line to the right of it, so a refill must
    // not pull it back to the left.
    if (m_budgetText && !m_countdown.running) {
        m_budgetText->Move(12, GetHeight() - 21);
    }
    Invalidate();
}

void UIMerchantItemShopWnd::SetBudget(std::int32_t budget)
{
    // Stored even without a text line, because GetRemainingBudget serves the purchase window's
    // check.
    m_remainingBudget = budget;
    if (m_budgetText) {
        m_budgetText->SetText(FormatMsg(kBrowseBudgetMsg, FormatNumberWithCommas64(budget)), 0);
        m_budgetText->Move(12, GetHeight() - 21);
    }
}

void UIMerchantItemShopWnd::SetShopOpenTime(std::uint32_t seconds)
{
    m_countdown.Start(plat::Ms32(), CountdownLengthMs(seconds));
}

void UIMerchantItemShopWnd::OnReplayValue(std::uint16_t tag, std::span<const std::uint8_t> payload)
{
    std::int32_t budget = 0;
    if (tag == kBrowseBudgetTag && payload.size() == sizeof budget && TakeReplayInteger(payload, budget)) {
        SetBudget(budget);
    }
}

void UIMerchantItemShopWnd::AppendReplayValues(std::vector<std::uint8_t>& data)
{
    // Writes the budget under the same tag that OnReplayValue accepts, so a recorded value can be
    // read back.
    if (m_kind == 1) {
        MakeReplayValueBlock(data, kBrowseBudgetTag, m_remainingBudget);
    }
}

void UIMerchantItemShopWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    // An entry dragged back from the purchase list is offered for return; the removal itself
    // happens under kBrowseMsgCommit.
    if (m_kind == 0 && drag && drag->m_kind == kDragFromVendingPurchase) {
        OfferStackDrop(*this, *drag, kBrowseCountPurpose);
        return;
    }
    UIItemBaseWnd::OnDropItem(x, y, drag);
}

void UIMerchantItemShopWnd::OnProcess()
{
    UIVendingGridWnd::OnProcess();
    // Keeps the countdown text moving, as it is worked out anew in each draw.
    Invalidate();
}

void UIMerchantItemShopWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // A buying store's entries are wishes and not goods, so there is nothing to pick up.
    if (m_kind != 0) {
        return;
    }
    SelectRowAt(y);
    const SItemInfo item = GetItemByListIndex(m_selectedRow);
    // One piece is dragged whatever the stack holds; the purchase window asks for the number of a
    // stackable item.
    PickUpForDrag(kDragFromVendingShop, item, 1, -1);
}

void UIMerchantItemShopWnd::OnMouseHover(int x, int y)
{
    const int index = ListIndexAtY(y);
    if (index < 0) {
        return;
    }
    const SItemInfo item = GetItemByListIndex(index);
    // The option count is named just for identified items that have options.
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount > 0
        ? FormatMsg(kBrowseOptionsMsg, item.GetFullName(), item.m_optionCount)
        : item.GetFullName();
    const std::uint32_t color = CClientState::GetItemNameColor(item);
    if (x < 72) {
        // Over the icon the balloon takes the icon's cell, as on every vending grid.
        ShowCellBalloon(x, y, text, color);
        return;
    }
    // Beside the icon the balloon hangs from the row, not the pointer, so it stays put while the
    // mouse moves along one row. GetGlobalCoor turns the window position into a global one in
    // place.
    const int row = (y - kTitleHeight) / kSlotPitch;
    int left = 70;
    int top = kTitleHeight + kSlotPitch * row + 24;
    GetGlobalCoor(left, top);
    GetUIHost().ShowBalloonText(text, left, top, color, false);
}

void UIMerchantItemShopWnd::OnRBtnDown(int /*x*/, int y)
{
    SelectRowAt(y);
    const SItemInfo item = GetItemByListIndex(m_selectedRow);
    if (TakesAltMove(item)) {
        // Window 44 receives the stack under the same drag kind as a drag by hand.
        MoveStackTo(kBrowsePurchaseWnd, kDragFromVendingShop, item);
    }
}

std::intptr_t UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kBrowseMsgRefill:
        Refill();
        return 0;
    case kBrowseMsgOwner:
        m_ownerId = static_cast<std::uint32_t>(value1);
        return 0;
    case kBrowseMsgCommit: {
        IGameModeView* view = GetGameModeView();
        const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
        if (m_kind == 0 && drag) {
            SItemInfo item = g_clientState.FindMerchantPurchaseItem(drag->m_index);
            // The listed entry is used as a template with the dragged count, so just that many
            // pieces are taken off.
            item.m_count = drag->m_count;
            g_clientState.DecreaseMerchantPurchaseItem(item);
            if (UIWindow* purchase = GetUIHost().GetWindow(kBrowsePurchaseWnd)) {
                // Both windows use 23 for a refill, so the purchase list and its total follow the
                // change at once.
                purchase->SendMsg(this, kBrowseMsgRefill, 0, 0, 0, 0);
            }
            Refill();
        }
        // The drag ends even when nothing was taken back.
        EndDrag();
        return 0;
    }
    case kBrowseMsgBudget:
        SetBudget(static_cast<std::int32_t>(value1));
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantItemShopWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawListFrame();
    const int title = m_kind == 0 ? kBrowseSellTitleMsg : kBrowseBuyTitleMsg;
    IGameModeView* view = GetGameModeView();
    // The name is asked for in each draw, so one that becomes known late still appears; until then
    // the plain title stands.
    const std::string owner = view ? view->GetActorName(m_ownerId) : std::string();
    std::string caption = GetMsgString(title);
    if (!owner.empty()) {
        caption += " - " + owner;
    }
    // White goes first, one pixel right and down, so the black caption drawn over it gets a light
    // edge.
    TextOut(17, 3, caption, 0, 0, 12, 0xFFFFFF);
    TextOut(16, 2, caption, 0, 0, 12, 0x000000);
    // Reserves a fixed price column, so the wanted counts of kind 1 line up whatever each price
    // is.
    const int zWidth = GetStringWidth("  100,000,000Z", 0);
    ForEachShownEntry([&](int listIndex, int row, const SItemInfo& item) {
        if (listIndex == m_selectedRow) {
            DrawSelectionBox(row);
        }
        const int top = kSlotPitch * row;
        if (m_kind == 1) {
            TextOutRightAligned(
                width - 18 - zWidth, 29 + top, FormatMsg(kBrowseWantedMsg, item.m_count), 0, 0, 12, kBrowseRed);
            DrawItemIcon(44, 21 + top, &item, false);
        } else {
            DrawItemIconWithCount(44, 21 + top, &item, false, false);
        }
        TextOutRightAligned(width - 18, 29 + top, "Z", 0, 0, 12, 0x000000);
        const std::string price = VendingPriceText(item, " ");
        const int priceWidth = GetStringWidth(price, 0);
        // Z stands at the right edge, the price ends where it begins, and the name gets the rest.
        // At width 320, with a Z of 8 pixels and a price of 60, zLeft is 294, the price starts at
        // 234 and the name has 158 pixels from 76.
        const int zLeft = width - 18 - GetStringWidth("Z", 0);
        DrawMoneyText(item.m_salePrice, price, zLeft - priceWidth, 29 + top);
        // A wide price in a narrow window could make the rest negative, so it is held at 0.
        DrawItemNameWrapped(76, 29 + top, std::max(0, zLeft - priceWidth - 76), item, 12);
        return true;
    });
    const std::uint32_t remaining = m_countdown.RemainingMs(plat::Ms32());
    if (remaining > 0) {
        TextOut(20, height - 20, FormatCountdown(remaining), 0, 0, 12, CountdownColor(remaining));
        if (m_budgetText) {
            // Makes room for the countdown at x 20. Once the countdown is over, the next SetBudget
            // moves the line back to x 12.
            m_budgetText->Move(170, height - 20);
        }
    }
}
