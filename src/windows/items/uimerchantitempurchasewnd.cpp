/*
 * Keeps the list of items the player has chosen to buy (kind 0) or to sell (kind 1) in a browsed
 * shop. A drop enters through OnDropItem, may first ask for a count, and is carried out by
 * CommitDrop under message 38, which checks stock and money before it changes g_clientState.
 * Refill then copies the shared purchase list into the rows and renews the total. Press ends the
 * deal: kind 1 sends its request at once, kind 0 hands over to the confirmation window. The owner
 * and shop ids must have arrived by message 28 before that.
 */
#include "windows/items/uimerchantitempurchasewnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "nlib/saturating.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/items/uimerchantitempurchasemsgwnd.h"
#include "windows/items/uimerchantitemshopwnd.h"
#include "windows/items/vendingrules.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <limits>

namespace {

constexpr int kPurchaseSellTitleMsg = 228;
constexpr int kPurchaseBuyTitleMsg = 168;
constexpr int kPurchaseTwiceMsg = 119;
constexpr int kPurchaseSellShortMsg = 1706;
constexpr int kPurchaseBuyShortMsg = 1739;
constexpr int kPurchaseSellCapMsg = 1704;
constexpr int kPurchaseBuyCapMsg = 1705;
constexpr int kPurchaseNoMoneyMsg = 55;
constexpr int kPurchaseOverflowMsg = 694;
constexpr int kPurchaseBudgetMsg = 1740;
constexpr int kPurchaseCountWordMsg = 588;
constexpr int kPurchaseSellShopWnd = 43;
constexpr int kPurchaseBuyShopWnd = 177;
constexpr int kPurchaseBuySourceWnd = 179;
constexpr int kPurchaseExchangeWnd = 31;
constexpr int kPurchaseMsgRefill = 23;
constexpr int kPurchaseMsgOwner = 28;
constexpr int kPurchaseMsgCommit = 38;
constexpr int kPurchaseMostPerEntry = 30000;
constexpr std::uint16_t kPurchaseSellTag = 21150;
constexpr std::uint16_t kPurchaseBuyTag = 21100;
// Held in 64 bits so that it compares directly with the 64-bit sums in CommitDrop.
constexpr std::int64_t kPurchaseInt32Most = std::numeric_limits<std::int32_t>::max();

// Item types taken one piece at a time: equipment and other pieces that do not stack.
bool IsSinglePieceType(int type)
{
    // Type 10 falls between the ranges and counts as stackable, while 13 lies in the run from 11
    // to 15 and does not.
    return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15);
}

} // namespace

UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd(int kind)
    : UIVendingGridWnd(
        kind == 1 ? kBuyWindowId : kSellWindowId, kind == 1 ? 1 : 0, kind == 1 ? kPurchaseBuyTag : kPurchaseSellTag, 3)
{
}

void UIMerchantItemPurchaseWnd::OnCreate(int width, int height)
{
    m_totalText = new UIStaticText;
    m_totalText->Create(160, 15);
    m_totalText->SetText("Total : 0 Dazo", 0);
    AddChild(m_totalText);
    MakeTitle(160, GetMsgString(m_kind == 0 ? kPurchaseSellTitleMsg : kPurchaseBuyTitleMsg));
    // Both kinds use the id kBuyButton, though kind 1 shows the sell picture; Press tells them
    // apart by m_kind.
    m_buyButton = AddStateButton<UIBitmapButton>(*this, kBuyButton, width - 106, height - 24,
        PlainABNames(m_kind == 0 ? "유저인터페이스\\btn_buy" : "유저인터페이스\\btn_sell"));
    m_cancelButton = AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    MakeGripAndScrollBar();
    LayOutListRows();
    // The total line has no position yet; Refill gives it one through PlaceBottom.
    SendMsg(this, kPurchaseMsgRefill, 0, 0, 0, 0);
}

void UIMerchantItemPurchaseWnd::PlaceBottom()
{
    const int width = GetWidth();
    const int height = GetHeight();
    if (m_totalText) {
        m_totalText->Move(12, height - 21);
    }
    if (m_buyButton) {
        m_buyButton->Move(width - 106, height - 24);
    }
    if (m_cancelButton) {
        m_cancelButton->Move(width - 61, height - 24);
    }
    PlaceGripAndScrollBar();
}

void UIMerchantItemPurchaseWnd::ResizeTo(int width, int height)
{
    // Width snaps by the grid's rule and height by the list's, so just the width of the grid
    // result is used.
    ResizeList(SnapVendingGridSize(width, height).width, SnapVendingListHeight(height));
    PlaceBottom();
}

void UIMerchantItemPurchaseWnd::Refill()
{
    const auto& purchaseList = g_clientState.m_merchantPurchaseList;
    // The rows are a copy, so a change to the shared purchase list does not show until the next
    // refill.
    m_itemList.assign(purchaseList.begin(), purchaseList.end());
    if (m_totalText) {
        // The widest 64-bit number with commas takes 26 characters, so the line needs at most 39
        // and a terminator.
        char text[64];
        std::snprintf(text, sizeof text, "Total : %s Dazo",
            FormatNumberWithCommas64(g_clientState.GetMerchantPurchaseTotal()).c_str());
        m_totalText->SetText(text, 0);
    }
    FitListRows(static_cast<int>(m_itemList.size()));
    // Placed after the rows are fitted, so that the bottom line follows the size the window has by
    // then.
    PlaceBottom();
    Invalidate();
}

void UIMerchantItemPurchaseWnd::OnReplayContent()
{
    if (m_kind == 1) {
        // Sets both ids to 0 before the replayed list is shown.
        SendMsg(this, kPurchaseMsgOwner, 0, 0, 0, 0);
    }
    SendMsg(this, kPurchaseMsgRefill, 0, 0, 0, 0);
}

void UIMerchantItemPurchaseWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (!drag || IsWindowOpen(kPurchaseExchangeWnd)) {
        return;
    }
    if (drag->m_kind == kDragFromVendingShop) {
        // The browse window drags one piece; a stack asks how many, whatever the dragged count.
        if (!IsSinglePieceType(drag->m_itemType)) {
            // For a stackable type the player is asked for the number, and the commit follows
            // under its own message.
            AskDropCount(*this, *drag, 12);
        } else if (g_clientState.FindMerchantPurchaseItem(drag->m_index).m_index != 0) {
            // A single piece can be listed once, so a second drop of the same index ends with a
            // chat line.
            EndDrag();
            AddVendingChatLine(GetMsgString(kPurchaseTwiceMsg));
        } else {
            // A single piece needs no question and is committed at once with the dragged count.
            SendMsg(this, kPurchaseMsgCommit, 0, 0, 0, 0);
        }
    } else if (drag->m_kind == kDragFromVendingSource3) {
        OfferStackDrop(*this, *drag, 17);
    } else {
        EndDrag();
    }
}

// Takes the item and count from the mode's drag record, cuts the count to what is allowed, and
// then adds the entry or refuses it with a chat line. Each way out ends the drag.
void UIMerchantItemPurchaseWnd::CommitDrop()
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (!drag) {
        EndDrag();
        return;
    }
    // This counts what is already listed under the same index, so that repeated drops share one
    // limit.
    const int chosen = g_clientState.GetMerchantPurchaseCountByIndex(drag->m_index);
    SItemInfo wanted;
    SItemInfo item;
    if (m_kind == 0) {
        for (int n = 0; n < g_clientState.GetMerchantItemCount(); ++n) {
            if (g_clientState.GetMerchantItemAt(n).m_index == drag->m_index) {
                // The loop does not stop at a match, so the last entry with this index would win.
                wanted = g_clientState.GetMerchantItemAt(n);
            }
        }
        item = wanted;
    } else {
        // With kind 1 the item is the player's own and the shop's entry is found by item id, as
        // the two have unrelated indexes. The entry's prices are copied over because the deal is
        // made at the store's price.
        item = g_clientState.FindMirrorItem(drag->m_index);
        for (int n = 0; n < g_clientState.GetMerchantItemCount(); ++n) {
            const SItemInfo entry = g_clientState.GetMerchantItemAt(n);
            if (entry.m_itemId == item.m_itemId && item.m_index != 0) {
                wanted = entry;
            }
        }
        item.m_price = wanted.m_price;
        item.m_salePrice = wanted.m_salePrice;
    }
    // If no entry was found the available count is 0, and the cut below then leaves nothing to
    // add.
    const int available = wanted.m_index != 0 || !wanted.m_itemId.empty() ? wanted.m_count : 0;
    std::int64_t count = drag->m_count;
    if (chosen + count > available) {
        // With 3 listed, 10 dragged and 8 available, the count becomes 5. With all 8 listed it
        // becomes 0 and nothing is added.
        count = available - chosen;
        AddVendingChatLine(FormatMsg(m_kind == 0 ? kPurchaseSellShortMsg : kPurchaseBuyShortMsg, available));
    }
    if (chosen + count > kPurchaseMostPerEntry) {
        // With 29,990 listed and 20 dragged, 10 are still taken.
        count = kPurchaseMostPerEntry - chosen;
        AddVendingChatLine(FormatMsg(m_kind == 0 ? kPurchaseSellCapMsg : kPurchaseBuyCapMsg, kPurchaseMostPerEntry));
    }
    if (count > 0 && item.m_index != 0) {
        item.m_count = static_cast<int>(count);
        // Widened before the multiplication: 30,000 pieces at 100,000 each make 3,000,000,000,
        // which does not fit in a signed 32-bit number.
        const std::int64_t value = std::int64_t { item.m_salePrice } * count;
        const std::int64_t money = g_clientState.m_own.m_money;
        const std::int64_t listTotal = g_clientState.GetMerchantPurchaseTotal();
        if (m_kind == 0) {
            // Spending everything is allowed: with 1,000 in hand and 900 listed, a value of 100
            // passes and 101 is refused.
            if (SaturatingAdd(listTotal, value) > money) {
                AddVendingChatLine(GetMsgString(kPurchaseNoMoneyMsg));
            } else {
                g_clientState.AddMerchantPurchaseItem(item);
                Refill();
            }
        } else if (SaturatingAdd(money + value, listTotal) > kPurchaseInt32Most) {
            // Money, listed total and new value together may reach 2,147,483,647 but not pass it.
            // With 2,000,000,000 in hand and 100,000,000 listed, another 50,000,000 is refused.
            AddVendingChatLine(GetMsgString(kPurchaseOverflowMsg));
        } else {
            g_clientState.AddMerchantPurchaseItem(item);
            // The pieces leave the mirror list as they enter the purchase list, so the same pieces
            // are not offered twice; the source window is then told to redraw its rows.
            g_clientState.RemoveMirrorItem(item, 0, 0);
            Refill();
            if (UIWindow* source = GetUIHost().GetWindow(kPurchaseBuySourceWnd)) {
                source->SendMsg(this, kPurchaseMsgRefill, 0, 0, 0, 0);
            }
        }
    }
    EndDrag();
}

// One of the windows deleted here is this one, so callers must copy the members they need
// beforehand. The shared lists are left alone.
void UIMerchantItemPurchaseWnd::CloseShop()
{
    UIHost& host = GetUIHost();
    host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
    if (m_kind == 0) {
        host.DeleteWindow(kPurchaseSellShopWnd);
        host.DeleteWindow(kSellWindowId);
    } else {
        host.DeleteWindow(kPurchaseBuyShopWnd);
        host.DeleteWindow(kBuyWindowId);
        host.DeleteWindow(kPurchaseBuySourceWnd);
    }
}

void UIMerchantItemPurchaseWnd::Press(int id)
{
    RecordWindowEvent(id, 0, 0, 0);
    UIHost& host = GetUIHost();
    // Copied to locals, since CloseShop deletes this window.
    const std::uint32_t ownerId = m_ownerId;
    const std::uint32_t shopId = m_shopId;
    if (id == kCancelButton) {
        CloseShop();
        g_clientState.ClearMerchantItemList();
        g_clientState.ClearMerchantPurchaseList();
        return;
    }
    if (m_kind == 1) {
        const auto* browse = dynamic_cast<UIMerchantItemShopWnd*>(host.GetWindow(kPurchaseBuyShopWnd));
        // Without the browse window the budget counts as 0, so a list with a positive total is
        // refused.
        const std::int64_t budget = browse ? browse->GetRemainingBudget() : 0;
        if (budget < g_clientState.GetMerchantPurchaseTotal()) {
            AskVendingBox(GetMsgString(kPurchaseBudgetMsg), kMsgBoxKindOk);
            // The window and its list stay open, so the player can take items out and try again.
            return;
        }
        host.SendModeMsg(GMSG_REQ_BUYING_STORE_SELL, ownerId, shopId, 0, 0);
        CloseShop();
        return;
    }
    if (auto* ask
        = dynamic_cast<UIMerchantItemPurchaseMSGWnd*>(host.MakeWindow(UIMerchantItemPurchaseMSGWnd::kWindowId))) {
        // The confirmation window reads the total from the shared list and clears both lists
        // itself, so they must not be cleared here.
        ask->SetPurchase(ownerId, shopId);
    }
    CloseShop();
}

void UIMerchantItemPurchaseWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    SelectRowAt(y);
    // During a replay a row can be selected but nothing is picked up.
    if (g_ReplayPlaying) {
        return;
    }
    const SItemInfo item = GetItemByListIndex(m_selectedRow);
    // The whole listed count is dragged, unlike the browse window, which drags one piece.
    PickUpForDrag(m_kind == 0 ? kDragFromVendingPurchase : kDragFromVendingPurchase2, item, item.m_count, -1);
}

void UIMerchantItemPurchaseWnd::OnMouseHover(int x, int y)
{
    const int index = ListIndexAtY(y);
    // A negative index means there is no entry under the pointer.
    if (index < 0) {
        return;
    }
    const SItemInfo item = GetItemByListIndex(index);
    char text[256];
    // A text longer than the buffer is cut off, not written past its end.
    std::snprintf(text, sizeof text, "%s %d %s %s Dazo", item.GetFullName().c_str(), item.m_count,
        GetMsgString(kPurchaseCountWordMsg), FormatNumberWithCommas64(item.m_salePrice).c_str());
    ShowCellBalloon(x, y, text, CClientState::GetItemNameColor(item));
}

void UIMerchantItemPurchaseWnd::OnRBtnDown(int /*x*/, int y)
{
    SelectRowAt(y);
    const SItemInfo item = GetItemByListIndex(m_selectedRow);
    if (TakesAltMove(item)) {
        // Sends the stack back to the vending shop window under the same drag kind that a drop by
        // hand from this list has.
        MoveStackTo(kPurchaseSellShopWnd, kDragFromVendingPurchase, item);
    }
}

std::intptr_t UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kBuyButton || value1 == kCancelButton) {
            // Press may have deleted this window, so the case returns without touching a member.
            Press(static_cast<int>(value1));
        }
        return 0;
    case kPurchaseMsgRefill:
        Refill();
        return 0;
    case kPurchaseMsgOwner:
        // The two ids are kept until Press passes them on.
        m_ownerId = static_cast<std::uint32_t>(value1);
        m_shopId = static_cast<std::uint32_t>(value2);
        return 0;
    case kPurchaseMsgCommit:
        CommitDrop();
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantItemPurchaseWnd::OnDraw()
{
    const int width = GetWidth();
    DrawListFrame();
    ForEachShownEntry([&](int listIndex, int row, const SItemInfo& item) {
        // listIndex counts through the whole list and row through the visible part, so the
        // selection box stays with its entry when the list scrolls.
        if (listIndex == m_selectedRow) {
            DrawSelectionBox(row);
        }
        const int top = kSlotPitch * row;
        DrawItemIconWithCount(44, 21 + top, &item, false, false);
        DrawItemNameWrapped(76, 29 + top, 90, item, 12);
        TextOutRightAligned(width - 18, 29 + top, VendingPriceText(item, " Dazo"), 0, 0, 12, 0x000000);
        return true;
    });
}
