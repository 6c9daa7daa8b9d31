/*
 * Runs a shop window that lists either goods for sale or the player's items offered for sale. The
 * mode message sets the sell and cash flags, and from them follow the title, the move-all box, the
 * row count, the scroll length and the drawing. A drop from a cart is checked against the mode,
 * then ends in the perform-drop message, where TakeBack changes the shared lists in the client
 * state and has the cart and this list refreshed. Derived lists redirect this path through
 * SaleCartId.
 */
#include "windows/items/uiitemshopwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "state/clientstate.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uitext.h"

#include <string>

namespace {

constexpr int kListShopTitleMsg = 167;
constexpr int kListSellTitleMsg = 185;
constexpr int kListBuyTitleMsg = 186;
constexpr int kListMoveAllMsg = 295;
constexpr int kListCashBalanceMsg = 1210;
constexpr int kListPortalBalanceMsg = 1290;
constexpr int kListFreePointsMsg = 1305;
constexpr int kListCashBalanceMargin = 20;
constexpr int kListNameWidth = 100;

} // namespace

UIItemShopWnd::UIItemShopWnd()
    : UIShopGridWnd(shopwnd::kCornerGrip, shopwnd::kShopListWnd)
{
    // Counts stay off until SetShopMode turns on sell mode.
    m_drawCount = 0;
}

// Integer division drops a row that fits only in part: with a pitch of 32, 100 pixels left after
// the margins and title give 3 rows.
int UIItemShopWnd::RowsFor(int height) const
{
    return (height - m_balanceMargin - m_bottomMargin - kTitleHeight) / kSlotPitch;
}

// Takes off the same margins as RowsFor but does not round to rows, so the two must change
// together.
int UIItemShopWnd::ScrollLengthFor(int height) const
{
    return height - m_balanceMargin - m_bottomMargin - kTitleHeight;
}

void UIItemShopWnd::OnCreate(int width, int height)
{
    m_titleText = MakeTitle(70, GetMsgString(kListShopTitleMsg));
    MakeGripAndScrollBar(width, height, ScrollLengthFor(height));
    m_moveAllCheck = new UICheckBox;
    m_moveAllCheck->SetBitmapEx(
        "유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp", GetMsgString(kListMoveAllMsg));
    m_moveAllCheck->Create(200, 12);
    m_moveAllCheck->Move(12, height - 20);
    m_moveAllCheck->SetId(shopwnd::kMoveAllBox);
    // The move-all option is kept outside this window, so a new box has to take over its present
    // state. It stays hidden until SetShopMode selects sell mode.
    m_moveAllCheck->SetCheckQuiet(ShopMoveAll());
    m_moveAllCheck->SetHidden(true);
    AddChild(m_moveAllCheck);
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    // The refresh comes last because Refill updates the scroll bar, which needs the row count and
    // the bar set up above.
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIItemShopWnd::PlaceBottomChildren()
{
    // These are the offsets used in OnCreate; keep both alike, or the box jumps at the first
    // resize.
    Place(m_moveAllCheck, 12, GetHeight() - 20);
}

void UIItemShopWnd::SetTitleMsg(int msgId)
{
    if (m_titleText) {
        m_titleText->SetTextAutoSize(GetMsgString(msgId));
    }
}

// Any value other than 0 counts as set, and the flags are stored as 0 or 1. The balance margin
// must be set before RowsFor and ScrollLengthFor are called, since both subtract it; otherwise the
// list would keep the size of the previous mode.
void UIItemShopWnd::SetShopMode(std::intptr_t mode, std::intptr_t cash)
{
    m_cashMode = cash != 0 ? 1 : 0;
    m_sellMode = mode != 0 ? 1 : 0;
    m_drawCount = m_sellMode;
    SetTitleMsg(m_sellMode != 0 ? kListSellTitleMsg : kListBuyTitleMsg);
    if (m_moveAllCheck) {
        m_moveAllCheck->SetHidden(m_sellMode == 0);
    }
    m_balanceMargin = m_cashMode != 0 ? kListCashBalanceMargin : 0;
    m_rowCount = RowsFor(GetHeight());
    if (m_scrollBar) {
        m_scrollBar->Resize(m_scrollBar->GetWidth(), ScrollLengthFor(GetHeight()));
    }
    UpdateScrollBar();
    Invalidate();
}

void UIItemShopWnd::SetMoveAll(std::intptr_t state)
{
    if (g_WindowMgr) {
        g_WindowMgr->SetShopMoveAll(static_cast<int>(state));
    }
    // Only in a replay is the box itself set from the value here; in live play just the shared
    // option is written.
    if (g_ReplayPlaying && m_moveAllCheck) {
        m_moveAllCheck->SetCheckQuiet(static_cast<int>(state));
        m_moveAllCheck->Invalidate();
    }
}

void UIItemShopWnd::Refill()
{
    RefillList(g_clientState.m_shopItemList);
    Invalidate();
    UpdateScrollBar();
}

// Items from the purchase cart are only removed there, as this list does not change when goods are
// put back. Items from the sale cart are added to the shop list again and taken off the sale list.
// The drag ends even when there is no record, and only after the record has been read.
void UIItemShopWnd::TakeBack(std::intptr_t fromSaleCart)
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (drag) {
        const SItemInfo item = ShopItemFromDrag(*drag);
        UIHost& host = GetUIHost();
        const int cart = fromSaleCart == 0 ? shopwnd::kPurchaseWnd : SaleCartId();
        if (fromSaleCart == 0) {
            g_clientState.DecreasePurchaseItem(item);
        } else {
            g_clientState.AddShopGoodsByIndex(item);
            g_clientState.DecreaseSellItem(item);
        }
        // The cart may be closed; the lists have then changed already and only its redraw is left
        // out.
        if (UIWindow* window = host.GetWindow(cart)) {
            window->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        }
        Refill();
    }
    EndDrag();
}

void UIItemShopWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (!drag) {
        EndDrag();
        return;
    }
    // Goods come back from the purchase cart only in buy mode, items from the sale cart only in
    // sell mode.
    if (drag->m_kind == kDragFromPurchaseCart) {
        if (m_sellMode == 0) {
            OfferStackDrop(*this, *drag, 3);
        }
        return;
    }
    if (drag->m_kind == kDragFromSaleCart) {
        if (m_sellMode == 0) {
            return;
        }
        // A single item, or any stack while move-all is on, goes back at once; the 1 tells
        // TakeBack that it came from the sale cart. A stack of 5 with move-all off goes through
        // OfferStackDrop instead.
        if (drag->m_count == 1 || ShopMoveAll() != 0) {
            SendMsg(this, shopwnd::kMsgPerformDrop, 1, 0, 0, 0);
        } else {
            OfferStackDrop(*this, *drag, 4);
        }
        return;
    }
    EndDrag();
}

void UIItemShopWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    const SItemInfo entry = GetItemByListIndex(m_selected);
    if (entry.m_index != 0 && !g_ReplayPlaying) {
        // The drag carries the entry's own count only if the client state has an item of that
        // index, otherwise 1: goods listed with a count of 30 that it does not have are dragged as
        // 1.
        PickUpForDrag(kDragFromShopList, entry, g_clientState.HasItem(entry.m_index) ? entry.m_count : 1, -1);
    }
}

void UIItemShopWnd::OnLBtnDblClk(int x, int y)
{
    if (m_sellMode != 0) {
        // SaleCartId is virtual, so a derived list sends the item to its own cart.
        QuickMoveTo(x, y, SaleCartId());
    }
}

void UIItemShopWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    const SShopCurrency currency = ShopCurrency(GetServiceType(), m_cashMode != 0, g_clientState.m_isPortalAccount);
    ShowSlotBalloon(x, y, item,
        ShopBalloonText(m_sellMode != 0 ? EShopBalloon::Offered : EShopBalloon::Goods, item, currency.word));
}

void UIItemShopWnd::OnRBtnDown(int x, int y)
{
    SelectAt(x, y);
    ShowItemInfo(GetItemByListIndex(m_selected), 0);
}

void UIItemShopWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawShopFrame(height - m_bottomMargin - kTitleHeight);
    const int rows = RowsFor(height);
    // Rows counted without the balance margin, so there can be one more than in `rows`. With a
    // pitch of 32 and 100 pixels before the 20 for the balance are taken off, `rows` is 2 and this
    // is 3.
    const int cashRows = (height - m_bottomMargin - kTitleHeight) / kSlotPitch;
    const std::string mark = ShopCurrency(GetServiceType(), m_cashMode != 0, g_clientState.m_isPortalAccount).mark;
    DrawShopRows({ rows, 72, ((width - kGridLeft) / kSlotPitch - 1) * kSlotPitch, m_cashMode != 0 ? cashRows : rows,
                     kListNameWidth },
        [&mark](const SItemInfo& item) { return FormatShopPrice(item.m_price, item.m_salePrice, mark); });
    if (m_cashMode != 0) {
        DrawBox(kGridLeft, kSlotPitch * cashRows - 15, kSlotPitch, kSlotPitch, ChipColor(2, 2));
        DrawBalances();
    }
}

void UIItemShopWnd::DrawBalances()
{
    std::string name = g_clientState.GetCharName();
    // A name within 100 pixels is drawn whole. A longer one grows character by character, with the
    // ellipsis measured each time, so `kept` is the longest start that fits; if not even the first
    // character does, the ellipsis stands alone.
    if (GetStringWidth(name, 0) > kListNameWidth) {
        // Cut on character boundaries until the name and its ellipsis fit.
        std::string kept;
        for (std::size_t at = 0; at < name.size();) {
            const std::size_t next = UINextChar(name, at);
            const std::string longer = name.substr(0, next);
            if (GetStringWidth(longer + std::string(kEllipsis), 0) > kListNameWidth) {
                break;
            }
            kept = longer;
            at = next;
        }
        name = kept + std::string(kEllipsis);
    }
    const int height = GetHeight();
    // The portal text needs both service type 0 and an account flag of exactly 1.
    const bool portal = GetServiceType() == 0 && g_clientState.m_isPortalAccount == 1;
    TextOut(12, height - 21,
        FormatMsg(portal ? kListPortalBalanceMsg : kListCashBalanceMsg, name, g_clientState.m_pointBalance), 0, 0, 12,
        0x000000);
    // One bottom margin above the other balance: at a height of 300 and a margin of 29 the lines
    // are at 250 and 279.
    TextOut(12, height - m_bottomMargin - 21, FormatMsg(kListFreePointsMsg, name, g_clientState.m_secondBalance), 0, 0,
        12, 0x000000);
}

std::intptr_t UIItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (HandleShopListMsg(message, value1, value2, value3)) {
        return 0;
    }
    switch (message) {
    case shopwnd::kMsgButton:
        // The event is recorded before it is acted on, and for every button id, not just the
        // move-all box.
        RecordWindowEvent(static_cast<std::int32_t>(value1), static_cast<std::int32_t>(value2),
            static_cast<std::int32_t>(value3), static_cast<std::int32_t>(value4));
        if (value1 == shopwnd::kMoveAllBox) {
            SetMoveAll(value2);
        }
        return 0;
    case shopwnd::kMsgMode:
        SetShopMode(value1, value2);
        return 0;
    case shopwnd::kMsgPerformDrop:
        TakeBack(value1);
        return 0;
    default:
        return UIShopGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
