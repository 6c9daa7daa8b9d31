/*
 * Keeps the list of goods the player means to buy and turns it into a buy request. A drop from the
 * shop list ends in AddDragged, which changes the purchase list in the client state and then sends
 * the refresh message, so rows and total are rebuilt from that list. The cash flag changes the
 * currency word, the money a drop is checked against and the way of buying: CashBuy asks first and
 * leaves the cart standing, while a plain purchase closes the trade and clears the lists. SendMsg
 * offers each message to the shared shop handler before its own cases.
 */
#include "windows/items/uiitempurchasewnd.h"

#include "appbase/clientinfo.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "nlib/leadingint.h"
#include "nlib/saturating.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/items/shopwndsupport.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kCartCartTitleMsg = 166;
constexpr int kCartSameEquipMsg = 119;
constexpr int kCartTooManyMsg = 1704;
constexpr int kCartDazoShortMsg = 55;
constexpr int kCartCashShortMsg = 1254;
constexpr int kCartCashOnlyShortMsg = 1329;
constexpr int kCartSpendQuestionMsg = 1312;
constexpr int kCartBuyQuestionMsg = 1253;
constexpr int kCartPointsLabelMsg = 1306;
constexpr int kCartCashWordMsg = 1307;
constexpr int kCartPointsChars = 9;
constexpr int kCartCartBottom = 38;
constexpr std::uint32_t kCartPointsBoxColor = 0x8E8E8E;
constexpr const char* kCartCashCapLine = "한 번에 10개 이상 구매 할 수 없습니다.";

} // namespace

UIItemPurchaseWnd::UIItemPurchaseWnd()
    : UIShopGridWnd(shopwnd::kSideGrip, shopwnd::kPurchaseWnd)
{
}

// ResizedBottom is virtual, so a derived cart with another bottom strip gets its own row count
// from here. With the strip of 58, a height of 258 leaves 200 pixels, and the division drops a row
// that would fit only in part.
int UIItemPurchaseWnd::RowsFor(int height) const
{
    return (height - ResizedBottom()) / kSlotPitch;
}

// Must subtract the same strip as RowsFor, or the scroll bar would not end where the rows do.
int UIItemPurchaseWnd::ScrollLengthFor(int height) const
{
    return height - ResizedBottom();
}

// Worked out anew on each call, so the currency follows a switch of the cash flag with nothing
// stored to go stale.
SShopCurrency UIItemPurchaseWnd::Currency() const
{
    return ShopCurrency(GetServiceType(), m_cashMode != 0, g_clientState.m_isPortalAccount);
}

void UIItemPurchaseWnd::OnCreate(int width, int height)
{
    m_pointsEdit = new UIEditCtrl;
    m_pointsEdit->Create(64, 16);
    // Parked outside the window: the points edit belongs to cash mode only, and
    // PlaceBottomChildren brings it in once SetCashMode has set the flag.
    m_pointsEdit->Move(-100, -100);
    m_pointsEdit->SetMaxLength(kCartPointsChars);
    m_pointsEdit->SetFillColor(232, 232, 232);
    m_pointsEdit->SetText("0");
    AddChild(m_pointsEdit);
    GetUIHost().SetFocusEdit(m_pointsEdit);
    // OnButton acts on this id in cash mode only, so it has no effect in an ordinary shop.
    m_defaultButtonId = shopwnd::kPointsEntered;
    m_totalText = new UIStaticText;
    m_totalText->Create(160, 15);
    m_totalText->Move(12, height - 21);
    AddChild(m_totalText);
    MakeTitle(160, GetMsgString(kCartCartTitleMsg));
    MakeGripAndScrollBar(width, height, height - kCartCartBottom);
    m_extraChild[0] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonOk, width - 106, height - 24, PlainABNames("유저인터페이스\\btn_buy"));
    m_extraChild[1] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonCancel, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    m_columnCount = 1;
    // Creation keeps the taller grid; every later resize uses ResizedBottom.
    m_rowCount = (height - kCartCartBottom) / kSlotPitch;
    // Comes last because Refill writes into the total text made above.
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    Place(m_totalText, 12, height - 20);
    Place(m_extraChild[0], width - 106, height - 24);
    Place(m_extraChild[1], width - 61, height - 24);
    if (m_cashMode != 0) {
        Place(m_pointsEdit, 110, height - 50);
    } else {
        Place(m_pointsEdit, -100, -100);
    }
}

// Prices the client state's list at the moment of the call. CashBuy relies on this to notice a
// cart that changed while a box was open.
std::int64_t UIItemPurchaseWnd::CartTotal()
{
    return PriceTotal(g_clientState.m_purchaseList);
}

// Adds up every row with the id instead of stopping at the first. It reads the window's rows, not
// the client state's list, so a change of the cart must be followed by a refresh before the next
// count.
int UIItemPurchaseWnd::ListedCount(std::string_view itemIdText) const
{
    int listed = 0;
    for (const SItemInfo& entry : m_itemList) {
        if (entry.m_itemId == itemIdText) {
            listed += entry.m_count;
        }
    }
    return listed;
}

void UIItemPurchaseWnd::Refill()
{
    const std::int64_t total = RefillList(g_clientState.m_purchaseList);
    // The text is null until OnCreate has made it.
    if (m_totalText) {
        m_totalText->SetText(FormatShopTotal(Currency(), FormatNumberWithCommas64(total)), 0);
    }
    Invalidate();
    UpdateScrollBar();
}

// Stores any non-zero value as 1. The total is written as 0 in the new currency without pricing
// the cart, so a refresh has to follow when the cart holds goods.
void UIItemPurchaseWnd::SetCashMode(std::intptr_t cash)
{
    m_cashMode = cash != 0 ? 1 : 0;
    PlaceBottomChildren();
    if (m_totalText) {
        m_totalText->SetText(FormatShopTotal(Currency(), "0"), 0);
    }
}

// The count comes from the drag record, not from the argument. Every way out ends the drag,
// whether or not the goods were taken.
void UIItemPurchaseWnd::AddDragged(std::intptr_t /*typed*/)
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (!drag) {
        EndDrag();
        return;
    }
    // Goods of this group may stand in the cart once per item id; a second one is refused before
    // any money is looked at.
    if (CClientState::IsItemTypeGroupB(drag->m_itemType) && g_clientState.GetPurchaseCountById(drag->m_itemName) > 0) {
        EndDrag();
        ShowRedLine(GetMsgString(kCartSameEquipMsg));
        return;
    }
    SItemInfo item = ShopItemFromDrag(*drag);
    std::int64_t money = g_clientState.m_own.m_money;
    if (m_cashMode != 0) {
        // At ten the drop is refused outright, even when it would only add pieces to an item
        // already in the cart.
        if (g_clientState.GetPurchaseItemCount() >= kMaxCashEntries) {
            ShowRedLine(kCartCashCapLine);
            EndDrag();
            return;
        }
        // Both balances count together as money here. The first is widened so that the sum is
        // formed in 64 bits.
        money = std::int64_t { g_clientState.m_pointBalance } + g_clientState.m_secondBalance;
    }
    // The money check keeps the count as dragged, before the cut to the cart's limit.
    const std::int64_t newTotal = AddLineTotal(CartTotal(), drag->m_count, item.m_salePrice);
    int count = drag->m_count;
    const int listed = ListedCount(item.m_itemId);
    // Cuts the count to the room left. Were the limit 100, with 95 listed and 10 dragged, 5 would
    // be added while newTotal stays priced for 10. The sum is widened so that a huge dragged count
    // cannot overflow the test.
    if (std::int64_t { listed } + count > shopwnd::kMaxCartCount) {
        count = shopwnd::kMaxCartCount - listed;
        ShowRedLine(FormatMsg(kCartTooManyMsg, shopwnd::kMaxCartCount));
    }
    // Nothing is left to add when the cart was already at its limit; the player then sees only the
    // line about the limit.
    if (count > 0) {
        // Having exactly the total is enough: 500 in hand pays for a cart of 500.
        if (money < newTotal) {
            ShowRedLine(GetMsgString(m_cashMode != 0 ? kCartCashShortMsg : kCartDazoShortMsg));
        } else {
            item.m_count = count;
            g_clientState.AddPurchaseItem(item);
            SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        }
    }
    EndDrag();
}

// Takes the smallest of the typed number, the balance and the total, after raising a negative
// number to 0. Typed 500 with a balance of 300 and a total of 200 gives 200; typed -5 gives 0.
std::int64_t UIItemPurchaseWnd::PointsToSpend(std::int64_t total)
{
    const std::int64_t typed = m_pointsEdit ? ReadLeadingInt(m_pointsEdit->GetText()) : 0;
    return std::min({ std::max<std::int64_t>(typed, 0), std::int64_t { g_clientState.m_secondBalance }, total });
}

// Limits the number by the balance alone, as the cart may still grow. With a balance of 300 and a
// cart of 200, a typed 500 becomes 300 here, and PointsToSpend cuts it to 200 when buying.
void UIItemPurchaseWnd::ApplyPointsEntered()
{
    if (!m_pointsEdit) {
        return;
    }
    const std::int64_t typed = ReadLeadingInt(m_pointsEdit->GetText());
    const std::int64_t points
        = std::min(std::max<std::int64_t>(typed, 0), std::int64_t { g_clientState.m_secondBalance });
    m_pointsEdit->SetText(std::to_string(points));
    GetUIHost().SetFocusEdit(nullptr);
}

// The boxes run nested frames in which the cash goods list may refill or clear the cart, so
// the cart is priced again after each and nothing is sent for a cart that changed.
void UIItemPurchaseWnd::CashBuy()
{
    if (g_clientState.GetPurchaseItemCount() == 0) {
        return;
    }
    UIHost& host = GetUIHost();
    const std::int64_t total = CartTotal();
    const std::int64_t points = PointsToSpend(total);
    // Writes the limited number back, so the edit shows what the question will name and a later
    // reading of it gives the same points.
    if (m_pointsEdit) {
        host.SetFocusEdit(m_pointsEdit);
        m_pointsEdit->SetText(std::to_string(points));
        host.SetFocusEdit(nullptr);
    }
    const std::int64_t cash = g_clientState.m_pointBalance;
    // Refused only when cash and free points together fall short, whatever number was typed.
    if (cash + g_clientState.m_secondBalance < total) {
        ShowRedLine(GetMsgString(kCartCashShortMsg));
        return;
    }
    // Reads everything afresh: the total shows a changed cart, the points a changed edit or free
    // balance.
    const auto unchanged = [&] { return CartTotal() == total && PointsToSpend(total) == points; };
    // The sum was enough but the cash alone is not, and no points were typed. For example, cash
    // 800 and 300 free points pass the test above for a total of 1000, and this notice appears. An
    // answer of 0 goes on to the question; any other ends the purchase.
    if (points == 0 && cash < total) {
        if (host.ShowMsgBox(GetMsgString(kCartCashOnlyShortMsg), kMsgBoxKindOk, "메시지", 280, 120) != 0
            || !unchanged()) {
            return;
        }
    }
    // For a total of 1000 with 300 points the question names 700 and 300; without points it names
    // the total alone.
    const std::string question
        = points > 0 ? FormatMsg(kCartSpendQuestionMsg, total - points, points) : FormatMsg(kCartBuyQuestionMsg, total);
    if (host.ShowMsgBox(question, kMsgBoxKindYesNo, "메시지", 280, 120) != kMsgBoxAnswerYes || !unchanged()) {
        return;
    }
    // Emptying the edit does not touch the request, since points holds the number that was agreed
    // to.
    if (m_pointsEdit) {
        host.SetFocusEdit(m_pointsEdit);
        m_pointsEdit->SetText("0");
    }
    // Only the points travel with the message. Unlike the plain purchase, the cart is not cleared
    // here and the window stays open.
    host.SendModeMsg(GMSG_REQ_POINT_SHOP_BUY, static_cast<std::intptr_t>(points), 0, 0, 0);
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIItemPurchaseWnd::OnButton(std::intptr_t id)
{
    UIHost& host = GetUIHost();
    if (id == shopwnd::kButtonOk) {
        if (m_cashMode != 0) {
            CashBuy();
            return;
        }
        // The request carries no goods, so the lists holding them may be cleared only after it has
        // been sent.
        host.SendModeMsg(GMSG_REQ_SHOP_BUY, 0, 0, 0, 0);
        host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
        g_clientState.ClearShopItemLists();
    } else if (id == shopwnd::kButtonCancel) {
        // The second deletion may free this window: nothing of it is used after.
        host.DeleteWindow(ShopListId());
        host.DeleteWindow(kWindowId);
        host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
        g_clientState.ClearShopItemLists();
    } else if (id == shopwnd::kPointsEntered && m_cashMode != 0) {
        ApplyPointsEntered();
    }
}

// Accepts goods dragged from the shop list only; any other drag, or none, is just ended. Both
// branches lead to the same message: equipment sends it at once, other goods once the count window
// has its answer.
void UIItemPurchaseWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (!drag || drag->m_kind != kDragFromShopList) {
        EndDrag();
        return;
    }
    if (CClientState::IsItemTypeGroupB(drag->m_itemType)) {
        SendMsg(this, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    } else {
        // Goods that are no equipment always ask how many, even one piece dragged.
        AskDropCount(*this, *drag, IntoCartPurpose());
    }
}

int UIItemPurchaseWnd::IntoCartPurpose() const
{
    return 1;
}

void UIItemPurchaseWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight) {
        UIShopGridWnd::OnLBtnDown(x, y);
    }
    SelectAt(x, y);
    const SItemInfo selected = GetItemByListIndex(m_selected);
    if (selected.m_index != 0) {
        // The entry is taken from the client state, so the drag offers the count the cart holds
        // now and not the one in the drawn row.
        const SItemInfo entry = g_clientState.FindPurchaseItemById(selected.m_itemId);
        PickUpForDrag(kDragFromPurchaseCart, entry, entry.m_count, -1);
    }
}

void UIItemPurchaseWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowSlotBalloon(x, y, item, ShopBalloonText(EShopBalloon::Counted, item, Currency().word));
    }
}

void UIItemPurchaseWnd::OnRBtnDown(int x, int y)
{
    SelectAt(x, y);
    ShowItemInfo(GetItemByListIndex(m_selected), 0);
}

void UIItemPurchaseWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawShopFrame(height - kCartCartBottom);
    // Fetched once for all rows. The row function holds a reference to it, so it must live until
    // DrawShopRows returns.
    const std::string word = Currency().word;
    DrawShopRows({ (height - 58) / kSlotPitch, kGridLeft, width - 50, (height - kCartCartBottom) / kSlotPitch, 95 },
        [&word](const SItemInfo& item) { return FormatShopPrice(item.m_price, item.m_salePrice, word); });
    if (m_cashMode != 0) {
        TextOut(12, height - 48, GetMsgString(kCartPointsLabelMsg), 0, 0, 12, 0x000000);
        TextOut(179, height - 48, GetMsgString(kCartCashWordMsg), 0, 0, 12, 0x000000);
        // One pixel larger on each side than the 64 by 16 edit placed at 110, height - 50, so it
        // shows as a border. Move the two together.
        DrawBox(109, height - 51, 66, 18, kCartPointsBoxColor);
    }
}

std::vector<std::uint8_t> UIItemPurchaseWnd::GetReplayData()
{
    return MakeShopReplayData(kReplayOpenTag);
}

void UIItemPurchaseWnd::RestoreReplayState(std::span<const std::uint8_t> data)
{
    if (RestoreShopSection(data, kReplayOpenTag, ShopListId(), 0)) {
        // The mode message comes before the refresh because SetCashMode overwrites the total with
        // 0; the refresh then puts the real one back.
        SendMsg(this, shopwnd::kMsgMode, 0, 0, 0, 0);
        SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
}

std::intptr_t UIItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // A message taken here never reaches the switch or the base class.
    if (HandleShopListMsg(message, value1, value2, value3)) {
        return 0;
    }
    switch (message) {
    case shopwnd::kMsgButton:
        // Recorded before it is acted on, because a cancel may free this window inside OnButton.
        RecordWindowEvent(static_cast<std::int32_t>(value1), static_cast<std::int32_t>(value2),
            static_cast<std::int32_t>(value3), static_cast<std::int32_t>(value4));
        OnButton(value1);
        return 0;
    case shopwnd::kMsgMode:
        SetCashMode(value1);
        return 0;
    case shopwnd::kMsgPerformDrop:
        AddDragged(value1);
        return 0;
    case shopwnd::kMsgReplayState: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        // value1 is the address and value2 the length in bytes. A negative length must stop here,
        // as the cast would make it an enormous size.
        if (bytes && value2 > 0) {
            RestoreReplayState(std::span(bytes, static_cast<std::size_t>(value2)));
        }
        return 0;
    }
    default:
        return UIShopGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
