/*
 * Collects the items the player wants to sell by moving them between two lists in the client
 * state, the shop goods and the sell list. A drop reaches AddDragged through the perform message,
 * directly or by way of the count window, and both the list window and this one are then refreshed
 * so that their rows agree. Either button ends the visit to the shop; OK may send the sell request
 * first. The partner list, title, button picture, count purpose and row price come from virtual
 * methods, which a derived cart replaces.
 */
#include "windows/items/uiitemsellwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uistatictext.h"
#include "ui/uihost.h"
#include "windows/items/shopwndsupport.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kSaleCartBottom = 38;
constexpr const char* kSaleDazo = "Dazo";

} // namespace

UIItemSellWnd::UIItemSellWnd()
    : UIShopGridWnd(shopwnd::kSideGrip, shopwnd::kSaleWnd)
{
}

// Creation and resizing both use this, with one strip of 38 pixels: a height of 238 leaves 200 for
// rows, and a partial row is dropped.
int UIItemSellWnd::RowsFor(int height) const
{
    return (height - kSaleCartBottom) / kSlotPitch;
}

int UIItemSellWnd::ScrollLengthFor(int height) const
{
    return height - kSaleCartBottom;
}

void UIItemSellWnd::OnCreate(int width, int height)
{
    m_totalText = new UIStaticText;
    m_totalText->Create(160, 15);
    m_totalText->Move(12, height - 21);
    AddChild(m_totalText);
    // TitleMsg and OkButtonStem are virtual. Creation runs after construction, so a derived cart's
    // choices are used here, which a call from the constructor could not give.
    MakeTitle(90, GetMsgString(TitleMsg()));
    MakeGripAndScrollBar(width, height, ScrollLengthFor(height));
    m_extraChild[0] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonOk, width - 106, height - 24, PlainABNames(OkButtonStem()));
    m_extraChild[1] = AddStateButton<UIBitmapButton>(
        *this, shopwnd::kButtonCancel, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    m_columnCount = 1;
    m_rowCount = RowsFor(height);
    // Must follow the making of the total text, which Refill fills.
    SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
}

void UIItemSellWnd::PlaceBottomChildren()
{
    const int width = GetWidth();
    const int height = GetHeight();
    Place(m_totalText, 12, height - 20);
    Place(m_extraChild[0], width - 106, height - 24);
    Place(m_extraChild[1], width - 61, height - 24);
}

// Rebuilds rows and total together from the sell list, so neither may be changed alone. The scroll
// bar comes after the rows, whose number it depends on.
void UIItemSellWnd::Refill()
{
    const std::int64_t total = RefillList(g_clientState.m_sellList);
    if (m_totalText) {
        m_totalText->SetText("Total : " + FormatNumberWithCommas64(total) + " Dazo", 0);
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemSellWnd::AddDragged()
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    // The goods are looked up again by index, since the shop list may have changed while the count
    // window was open. If they are gone, the drag simply ends.
    if (drag && g_clientState.HasShopItem(drag->m_index)) {
        const SItemInfo item = ShopItemFromDrag(*drag);
        // Both calls get the same item, so what joins the cart is what leaves the shop goods.
        // Doing only one would duplicate or lose pieces.
        g_clientState.AddSellItem(item);
        g_clientState.DecreaseShopGoods(item);
        // The list window may not be open; the client state is already right without it.
        if (UIWindow* list = GetUIHost().GetWindow(ShopListId())) {
            list->SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        }
        SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
    }
    EndDrag();
}

void UIItemSellWnd::OnButton(std::intptr_t id)
{
    if (id != shopwnd::kButtonOk && id != shopwnd::kButtonCancel) {
        return;
    }
    UIHost& host = GetUIHost();
    // With a sell list that is not available, OK sends no request but still closes everything,
    // just as cancel does.
    if (id == shopwnd::kButtonOk && g_clientState.IsSellListAvailable()) {
        host.SendModeMsg(GMSG_REQ_SHOP_SELL, 0, 0, 0, 0);
    }
    // The second deletion may free this window: nothing of it is used after.
    host.DeleteWindow(ShopListId());
    host.DeleteWindow(kWindowId);
    host.SendModeMsg(GMSG_CLOSE_TRADE_WINDOWS, 0, 0, 0, 0);
    // Touches only the global client state, so it may run after this window is gone. It follows
    // the request, which carries no items itself.
    g_clientState.ClearShopItemLists();
}

void UIItemSellWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (RefuseDropDuringTrade()) {
        return;
    }
    if (!drag || drag->m_kind != kDragFromShopList) {
        EndDrag();
        return;
    }
    // A single piece, or the move-all setting, needs no question. Five pieces with the setting off
    // open the count window instead.
    if (drag->m_count == 1 || ShopMoveAll() != 0) {
        SendMsg(this, shopwnd::kMsgPerformDrop, 0, 0, 0, 0);
    } else {
        AskDropCount(*this, *drag, IntoCartPurpose());
    }
}

void UIItemSellWnd::OnLBtnDown(int x, int y)
{
    const SItemInfo taken = PressListItem(x, y);
    if (taken.m_index != 0) {
        // Finds the entry by its index, where the purchase cart goes by item id, and drags the
        // whole count held in the cart.
        const SItemInfo entry = g_clientState.FindSellItem(taken.m_index);
        PickUpForDrag(kDragFromSaleCart, entry, entry.m_count, -1);
    }
}

void UIItemSellWnd::OnLBtnDblClk(int x, int y)
{
    QuickMoveTo(x, y, ShopListId());
}

void UIItemSellWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowSlotBalloon(x, y, item, ShopBalloonText(EShopBalloon::Offered, item, kSaleDazo));
    }
}

void UIItemSellWnd::OnRBtnDown(int x, int y)
{
    ShowItemInfo(GetItemAt(x, y), 0);
}

void UIItemSellWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    const int rows = RowsFor(height);
    DrawShopFrame(height - kSaleCartBottom);
    // The third value is rounded down to whole slot pitches, so it moves in steps as the window
    // widens. Prices go through the virtual RowPriceText, which lets a derived cart show none.
    DrawShopRows({ rows, 72, ((width - kGridLeft) / kSlotPitch - 1) * kSlotPitch, rows, 100 },
        [this](const SItemInfo& item) { return RowPriceText(item); });
}

std::string UIItemSellWnd::RowPriceText(const SItemInfo& item) const
{
    return FormatShopPrice(item.m_price, item.m_salePrice, kSaleDazo);
}

std::vector<std::uint8_t> UIItemSellWnd::GetReplayData()
{
    return MakeShopReplayData(kReplayOpenTag);
}

std::intptr_t UIItemSellWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (HandleShopListMsg(message, value1, value2, value3)) {
        return 0;
    }
    switch (message) {
    case shopwnd::kMsgButton:
        // The event is recorded first because either button may free this window inside OnButton.
        RecordWindowEvent(static_cast<std::int32_t>(value1), static_cast<std::int32_t>(value2),
            static_cast<std::int32_t>(value3), static_cast<std::int32_t>(value4));
        OnButton(value1);
        return 0;
    case shopwnd::kMsgPerformDrop:
        AddDragged();
        return 0;
    case shopwnd::kMsgReplayState: {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(value1);
        // Address and length are tested before the span is built from them; the refresh follows
        // only if the section was restored.
        if (bytes && value2 > 0
            && RestoreShopSection(
                std::span(bytes, static_cast<std::size_t>(value2)), kReplayOpenTag, ShopListId(), 1)) {
            SendMsg(this, shopwnd::kMsgRefresh, 0, 0, 0, 0);
        }
        return 0;
    }
    default:
        return UIShopGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
