/*
 * Lists the items a player can still put into a shop dialog, with one class serving three dialogs:
 * the kind picks the window id, the title, the drag source and how the list is built. All three
 * kinds read the same client state list, so OnCreate prepares it for its own kind before the first
 * refill. Items leave by a drag or an Alt right click and come back through CommitDrop, which
 * moves them between the client state's lists and then refills the grid.
 */
#include "windows/items/uimerchantmirroritemwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "state/clientstate.h"
#include "ui/uihost.h"
#include "windows/items/vendingrules.h"

namespace {

// Indexed by the kind, as are the titles below, so both tables must keep the same order.
constexpr int kMirrorWindowIds[] = { 42, 175, 179 };
constexpr int kMirrorTitleMsgs[] = { 232, 1733, 1738 };
constexpr int kMirrorExchangeWnd = 31;
constexpr int kMirrorSellSetupWnd = 41;
constexpr int kMirrorBuySetupWnd = 174;
constexpr int kMirrorBuyPurchaseWnd = 178;
constexpr int kMirrorMsgRefill = 23;
constexpr int kMirrorMsgCommit = 38;
constexpr int kMirrorOptionsMsg = 2756;

int MirrorKind(int kind)
{
    // Kinds other than 1 and 2 fall back to 0, which keeps the table lookups in range: 7 gives
    // kind 0 and window 42.
    return kind == 1 || kind == 2 ? kind : 0;
}

} // namespace

UIMerchantMirrorItemWnd::UIMerchantMirrorItemWnd(int kind)
    : UIVendingGridWnd(kMirrorWindowIds[MirrorKind(kind)], MirrorKind(kind), kReplayTag, kCornerGrip)
{
}

EItemDragSource UIMerchantMirrorItemWnd::DragSource() const
{
    return m_kind == 0 ? kDragFromVendingSource : m_kind == 1 ? kDragFromVendingSource2 : kDragFromVendingSource3;
}

void UIMerchantMirrorItemWnd::OnCreate(int width, int height)
{
    MakeTitle(150, GetMsgString(kMirrorTitleMsgs[m_kind]));
    MakeGripAndScrollBar();
    m_columnCount = (width - kGridLeft) / kSlotPitch;
    m_rowCount = (height - 38) / kSlotPitch;
    // The list has to be ready before the refill message below. In a replay kind 0 skips the copy
    // from the cart and shows what the list already holds.
    if (m_kind == 1) {
        g_clientState.BuildBuyingStoreCandidates();
    } else if (m_kind == 2) {
        g_clientState.BuildBuyingStoreSellList();
    } else if (!g_ReplayPlaying) {
        g_clientState.CopyCartToMirror();
    }
    SendMsg(this, kMirrorMsgRefill, 0, 0, 0, 0);
}

void UIMerchantMirrorItemWnd::Refill()
{
    RefillFrom(g_clientState.m_mirrorItemList);
}

void UIMerchantMirrorItemWnd::OnReplayContent()
{
    SendMsg(this, kMirrorMsgRefill, 0, 0, 0, 0);
}

void UIMerchantMirrorItemWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    if (!drag || IsWindowOpen(kMirrorExchangeWnd)) {
        UIItemBaseWnd::OnDropItem(x, y, drag);
        return;
    }
    if (drag->m_kind == kDragFromVendingSetup || drag->m_kind == kDragFromVendingPurchase2) {
        OfferStackDrop(*this, *drag, m_kind == 2 ? 18 : 10);
    } else if (drag->m_kind == kDragFromVendingSetup2) {
        // Goes straight to the commit, which ignores the drag's count for this source and returns
        // the entry with the count it has in the set-up.
        SendMsg(this, kMirrorMsgCommit, 0, 0, 0, 0);
    } else {
        EndDrag();
    }
}

void UIMerchantMirrorItemWnd::OnLBtnDown(int x, int y)
{
    if (y < kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (g_ReplayPlaying) {
        return;
    }
    const SItemInfo item = GetItemAt(x, y);
    // The drag source differs by kind because the receiving window chooses its commit branch by
    // it.
    PickUpForDrag(DragSource(), g_clientState.FindMirrorItem(item.m_index), item.m_count, -1);
}

void UIMerchantMirrorItemWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index != 0) {
        ShowStackBalloon(x, y, item, kMirrorOptionsMsg);
    }
}

void UIMerchantMirrorItemWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // Window 41 is tried first and 174 only when that attempt reports failure; m_kind plays no
    // part in the choice.
    if (TakesAltMove(item) && !MoveStackTo(kMirrorSellSetupWnd, kDragFromVendingSource, item)) {
        MoveStackTo(kMirrorBuySetupWnd, kDragFromVendingSource2, item);
    }
}

std::intptr_t UIMerchantMirrorItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case 6:
        return 0;
    case kMirrorMsgRefill:
        Refill();
        return 0;
    case kMirrorMsgCommit:
        CommitDrop();
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantMirrorItemWnd::CommitDrop()
{
    // The drag's source names the list the item comes from. Each branch works on a copy of the
    // entry: the copy is added to the mirror list, then tells the other list what to take off.
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    UIHost& host = GetUIHost();
    if (drag && drag->m_kind == kDragFromVendingSetup) {
        SItemInfo item = g_clientState.FindMyShopMakeItem(drag->m_index);
        if (item.m_index != 0) {
            // Only the dragged part moves: with 10 in the set-up and a drag of 4, the copy says 4
            // for both the addition and the removal.
            item.m_count = drag->m_count;
            g_clientState.AddMirrorItem(item, 0, 0);
            // Window 41 hears of it from the client state, with the removed row when the entry
            // went, so its prices move up.
            g_clientState.RemoveMyShopMakeItem(item, false);
        }
    } else if (drag && drag->m_kind == kDragFromVendingSetup2) {
        SItemInfo item = g_clientState.FindMyShopMakeItem(drag->m_index);
        if (item.m_index != 0) {
            g_clientState.AddMirrorItem(item, 1, 0);
            g_clientState.RemoveMyShopMakeItem(item, true);
        }
    } else if (drag && drag->m_kind == kDragFromVendingPurchase2) {
        SItemInfo item = g_clientState.FindMerchantPurchaseItem(drag->m_index);
        if (item.m_index != 0) {
            item.m_count = drag->m_count;
            g_clientState.AddMirrorItem(item, 2, 0);
            g_clientState.DecreaseMerchantPurchaseItem(item);
            // The purchase window is refilled from here if it is open, so its rows match the
            // reduced list.
            if (UIWindow* purchase = host.GetWindow(kMirrorBuyPurchaseWnd)) {
                purchase->SendMsg(this, kMirrorMsgRefill, 0, 0, 0, 0);
            }
        }
    }
    // Reached for an unknown source or a missing item too, so the drag ends in every case.
    Refill();
    EndDrag();
}
