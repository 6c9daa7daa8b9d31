/*
 * Shows the client state's cart list as a grid and turns mouse actions on it into requests to the
 * game mode. Nothing here edits the list: a drop ends in CommitDrop, an Alt right click sends a
 * move request, and the grid follows when message 23 makes Refill read the list again. CommitDrop
 * takes source, index and count from the game mode's drag record, so that record has to last until
 * message 38 arrives. Which other windows are open decides whether an item may move and where it
 * goes.
 */
#include "windows/items/uimerchantitemwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/itemlinktarget.h"
#include "ui/uihost.h"
#include "windows/items/vendingrules.h"

#include <cstdio>

namespace {

constexpr int kCartTitleMsg = 222;
constexpr int kCartOptionsMsg = 2551;
constexpr int kCartExchangeWnd = 31;
constexpr int kCartDialogWnd = 16;
constexpr int kCartChoiceWnd = 17;
constexpr int kCartSellSetupWnd = 41;
constexpr int kCartStorageWnd = 33;
constexpr int kCartInventoryWnd = 8;
constexpr int kCartMsgRefill = 23;
constexpr int kCartMsgCommit = 38;
constexpr int kCartMsgCounters = 55;
constexpr int kCartCountPurpose = 8;
constexpr std::uint32_t kCartGrey = 0x232323;
// The low byte holds the red component, so this value is pure red.
constexpr std::uint32_t kCartRed = 0x0000FF;

} // namespace

UIMerchantItemWnd::UIMerchantItemWnd()
    : UIVendingGridWnd(kWindowId, 0, 0, kCornerGrip)
{
}

std::uint32_t UIMerchantItemWnd::CounterColor(int value, int most)
{
    // A counter that has reached its maximum already turns red: 99 of 100 is grey, 100 of 100 is
    // red.
    return value < most ? kCartGrey : kCartRed;
}

void UIMerchantItemWnd::OnCreate(int width, int height)
{
    MakeTitle(90, GetMsgString(kCartTitleMsg));
    m_counters = new UIStaticText;
    m_counters->Create(220, 15);
    m_counters->Move(16, height - 19);
    // Hidden child whose text message 55 keeps current; the counters the player sees are painted
    // by OnDraw.
    m_counters->SetShow(0);
    AddChild(m_counters);
    MakeGripAndScrollBar();
    m_closeButton = MakeCloseButton("Alt+W", width);
    // Integer division drops a column or row that fits only in part. Both counts are set before
    // the refill message, so the first fill finds the grid's size.
    m_columnCount = (width - kGridLeft) / kSlotPitch;
    m_rowCount = (height - 38) / kSlotPitch;
    SendMsg(this, kCartMsgRefill, 0, 0, 0, 0);
}

void UIMerchantItemWnd::ResizeTo(int width, int height)
{
    // The base resizes first, so the children are placed by the size the window really took, not
    // by the requested one.
    UIVendingGridWnd::ResizeTo(width, height);
    if (m_counters) {
        m_counters->Move(16, GetHeight() - 19);
    }
    if (m_closeButton) {
        m_closeButton->Move(GetWidth() - 14, 3);
    }
}

void UIMerchantItemWnd::Refill()
{
    RefillFrom(g_clientState.m_cartList);
}

void UIMerchantItemWnd::OnDraw()
{
    UIItemBaseWnd::OnDraw();
    const int height = GetHeight();
    const SOwnStatusValues& own = g_clientState.m_own;
    char text[32];
    DrawBitmap(10, height - 22, GetUIBitmap("유저인터페이스\\inventory\\icon_num.bmp"), true);
    std::snprintf(text, sizeof text, "%d", own.m_cartCount);
    TextOut(23, height - 19, text, 0, 0, 11, CounterColor(own.m_cartCount, own.m_cartMaxCount));
    // The maximum starts where the current count ends: if the count measures 12 pixels, the slash
    // is drawn at 35.
    int x = 23 + GetTextWidth(text, 0, 0, 11);
    std::snprintf(text, sizeof text, "/%d", own.m_cartMaxCount);
    TextOut(x, height - 19, text, 0, 0, 11, CounterColor(own.m_cartCount, own.m_cartMaxCount));
    DrawBitmap(75, height - 20, GetUIBitmap("유저인터페이스\\inventory\\icon_weight.bmp"), true);
    std::snprintf(text, sizeof text, "%d", own.m_cartWeight);
    TextOut(90, height - 19, text, 0, 0, 11, CounterColor(own.m_cartWeight, own.m_cartMaxWeight));
    x = 90 + GetTextWidth(text, 0, 0, 11);
    std::snprintf(text, sizeof text, "/%d", own.m_cartMaxWeight);
    TextOut(x, height - 19, text, 0, 0, 11, CounterColor(own.m_cartWeight, own.m_cartMaxWeight));
}

void UIMerchantItemWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    if (!drag || IsWindowOpen(kCartExchangeWnd) || IsWindowOpen(kCartDialogWnd) || IsWindowOpen(kCartChoiceWnd)) {
        UIItemBaseWnd::OnDropItem(x, y, drag);
        return;
    }
    if (drag->m_kind != kDragFromInventory && drag->m_kind != kDragFromStorage) {
        EndDrag();
        return;
    }
    // The game mode ends the drag and says why when it holds the item reserved.
    IGameModeView* view = GetGameModeView();
    if (view && view->RefuseEquippedAmmoDrag()) {
        return;
    }
    OfferStackDrop(*this, *drag, kCartCountPurpose);
}

void UIMerchantItemWnd::CommitDrop()
{
    // The record is read at commit time, not handed over by OnDropItem, so its source is checked
    // again. With no view or another source no request goes out, yet the drag still ends.
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (drag && (drag->m_kind == kDragFromInventory || drag->m_kind == kDragFromStorage)) {
        GetUIHost().SendModeMsg(drag->m_kind == kDragFromInventory ? GMSG_REQ_CART_PUT : GMSG_REQ_STORAGE_TO_CART,
            drag->m_index, drag->m_count, 0, 0);
    }
    EndDrag();
}

void UIMerchantItemWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (g_ReplayPlaying || IsWindowOpen(kCartSellSetupWnd)) {
        return;
    }
    const SItemInfo shown = GetItemAt(x, y);
    if (shown.m_index == 0 || shown.m_isMovePending != 0) {
        return;
    }
    // The grid entry may be older than the client state, so the stack is looked up again by index
    // and dragged with its current count.
    const SItemInfo fresh = g_clientState.FindCartItem(shown.m_index);
    PickUpForDrag(kDragFromCart, fresh, fresh.m_count, -1);
    if (IsKeyHeld(plat::VK_SHIFT)) {
        RouteItemLinkToFocus(fresh);
    }
}

void UIMerchantItemWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowStackBalloon(x, y, item, kCartOptionsMsg);
    }
}

void UIMerchantItemWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (!TakesAltMove(item)) {
        return;
    }
    IGameModeView* view = GetGameModeView();
    // TakeItemMoveReady stands last in the test, so it is not asked when an open window or a
    // missing view already rules the move out.
    if (IsWindowOpen(kCartExchangeWnd) || IsWindowOpen(kCartSellSetupWnd) || !view || !view->TakeItemMoveReady()) {
        return;
    }
    // The storage takes precedence when the inventory is open too; the whole stack goes either
    // way.
    if (IsWindowOpen(kCartStorageWnd)) {
        GetUIHost().SendModeMsg(GMSG_REQ_CART_TO_STORAGE, item.m_index, item.m_count, 0, 0);
    } else if (IsWindowOpen(kCartInventoryWnd)) {
        GetUIHost().SendModeMsg(GMSG_REQ_CART_TAKE, item.m_index, item.m_count, 0, 0);
    }
}

std::intptr_t UIMerchantItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kCloseButton) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    case kCartMsgRefill:
        Refill();
        return 0;
    case kCartMsgCommit:
        CommitDrop();
        return 0;
    case kCartMsgCounters:
        if (m_counters) {
            const SOwnStatusValues& own = g_clientState.m_own;
            char text[96];
            std::snprintf(text, sizeof text, "Num: %d/%d Weight: %d/%d", own.m_cartCount, own.m_cartMaxCount,
                own.m_cartWeight, own.m_cartMaxWeight);
            m_counters->SetText(text, 0);
        }
        // OnDraw reads the same values from the client state, so the repaint is what brings the
        // visible counters up to date.
        Invalidate();
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
