/*
 * Turns mouse input on the inventory into item actions. The handlers find the item under the
 * pointer through ItemAt, where an item index of 0 means that nothing was hit. The mouse button
 * and the held keys then decide whether the item is dragged, linked, used or worn, described,
 * moved to another open window, or identified. Most requests leave as mode messages;
 * identification is sent directly as a packet.
 */
#include "windows/items/uiitemwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/text/itemlinktarget.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kInvInMsgButton = 6;
constexpr int kInvInMsgRefill = 23;
constexpr int kInvInMsgItemInfo = 24;
constexpr int kInvInItemInfoWnd = 12;
constexpr int kInvInNpcSayWnd = 16;
constexpr int kInvInNpcChooseWnd = 17;
constexpr int kInvInTradeWnd = 31;
constexpr int kInvInStorageWnd = 33;
constexpr int kInvInCartWnd = 40;
constexpr int kInvInRefiningWnd = 295;
constexpr int kInvInMenuIconWnd = 307;
constexpr std::uint16_t kInvInIdentifyPacket = 0x0A35;
constexpr int kInvInConfirmUseMsg = 2373;
constexpr int kInvInConfirmCashMsg = 1226;
constexpr int kInvInMagnifierMsg = 2735;
constexpr int kInvInBalloonMsg = 183;
constexpr int kInvInBalloonOptionsMsg = 2551;
constexpr int kInvInConfirmUseItem = 12802;
constexpr int kInvInMagnifierA = 611;
constexpr int kInvInMagnifierB = 12325;
constexpr int kInvInEquipmentTab = 1;
constexpr std::uint32_t kInvInRed = 0x0000FF;

void InvInSendMode(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0)
{
    GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

bool InvInIsOpen(int windowId)
{
    return GetUIHost().GetWindow(windowId) != nullptr;
}

// The ammunition types are not in this set. UseItem tests them separately and, unlike these, does
// not require them to be identified.
bool InvInIsEquipType(int type)
{
    switch (type) {
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        return true;
    default:
        return false;
    }
}

bool InvInIsAmmoType(int type)
{
    return type == 10 || type == 16 || type == 17 || type == 19;
}

} // namespace

// Turns the point into a slot number and walks the shown entries until that slot comes up. The
// result is a copy, so callers do not depend on the list staying unchanged.
SItemInfo UIItemWnd::ItemAt(int x, int y) const
{
    SItemInfo found;
    // The lower bounds must come before the division, which truncates toward zero: a point just
    // left of the grid would otherwise count as column 0. The column test keeps an empty layout
    // from matching.
    if (x < kGridLeft || x >= GetWidth() - 20 || y < kTitleHeight || y >= kSlotPitch * m_rowCount + kTitleHeight
        || m_columnCount < 1) {
        return found;
    }
    // With five columns, a point in column 2 of row 1 gives 2 + 1 * 5 = 7, the numbering OnDraw
    // uses to place the icons.
    const int wanted = (x - kGridLeft) / kSlotPitch + (y - kTitleHeight) / kSlotPitch * m_columnCount;
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        if (slot != wanted) {
            return true;
        }
        found = item;
        return false;
    });
    return found;
}

void UIItemWnd::OnLBtnDown(int x, int y)
{
    // Title presses go to the frame before the replay test, so they still work during a replay
    // while item drags do not.
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (g_ReplayPlaying) {
        return;
    }
    const SItemInfo shown = ItemAt(x, y);
    if (shown.m_index == 0 || shown.m_isMovePending != 0) {
        return;
    }
    // The item is read again by its index, so the drag carries the client state's present count
    // and not the one in the list.
    const SItemInfo fresh = g_clientState.GetItemByIndex(shown.m_index);
    PickUpForDrag(kDragFromInventory, fresh, fresh.m_count, -1);
    // A Shift press also puts a link to the item into the focused edit box, if there is one. This
    // comes in addition to the pick-up above.
    if (IsKeyHeld(plat::VK_SHIFT) && GetUIHost().GetFocusEdit() && fresh.m_isIdentified != 0) {
        RouteItemLinkToFocus(fresh);
    }
}

void UIItemWnd::OnLBtnDblClk(int x, int y)
{
    if (y <= kTitleHeight - 1) {
        // A double click on the title takes the same path as the mini button.
        SendMsg(this, kInvInMsgButton, kMiniButton, 0, 0, 0);
        return;
    }
    // Shift clicks are for item links, so a quick pair of them must not use the item.
    if (IsKeyHeld(plat::VK_SHIFT)) {
        return;
    }
    const SItemInfo item = ItemAt(x, y);
    if (item.m_index != 0) {
        UseItem(item);
    }
}

// Chooses the request by item type; a type that no branch covers does nothing. Branches that ask
// the player look the item up again after the answer.
void UIItemWnd::UseItem(const SItemInfo& shown)
{
    const int index = shown.m_index;
    const int type = shown.m_itemType;
    // Control counts only while the swap option is on; otherwise a double click with Control held
    // equips as usual.
    const bool swapKey = IsKeyHeld(plat::VK_CONTROL) && g_clientState.m_swapEquipmentOption != 0;
    if (type == 0 || type == 1 || type == 2) {
        if (shown.ItemIdNumber() == kInvInConfirmUseItem && AskPlayer(GetMsgString(kInvInConfirmUseMsg), kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
            return;
        }
        // A box runs frames: the item may be gone since.
        if (g_clientState.HasItem(index)) {
            InvInSendMode(GMSG_REQ_USE_ITEM, index);
        }
    } else if (type == 18) {
        if (g_clientState.m_own.m_param4 < 0) {
            return;
        }
        // The order matters: HasItem runs after the box has closed, so an item lost while the
        // question was open is not requested.
        if (AskPlayer(FormatMsg(kInvInConfirmCashMsg, shown.GetFullName()), kMsgBoxKindYesNo, false) == kMsgBoxAnswerYes
            && g_clientState.HasItem(index)) {
            InvInSendMode(GMSG_REQ_USE_ITEM, index);
        }
    } else if (type == 6) {
        InvInSendMode(GMSG_REQ_USE_CARD, index);
    } else if (InvInIsAmmoType(type)) {
        if (shown.m_wearLocation == 0) {
            InvInSendMode(swapKey ? GMSG_REQ_SWAP_EQUIP : GMSG_REQ_EQUIP_NOCHECK, index, shown.m_location);
        }
    } else if (InvInIsEquipType(type) && shown.m_isIdentified != 0) {
        // An item that is already worn or has no wear location passes only if it is a pet
        // accessory.
        const bool wearable = shown.m_location != 0 && shown.m_wearLocation == 0;
        if (!wearable && !g_clientState.IsPetAccessory(shown.ItemIdNumber())) {
            return;
        }
        // The swap key wins over an open refining window. Without the key, that window receives
        // the item's index and the item is not put on.
        if (swapKey) {
            InvInSendMode(GMSG_REQ_SWAP_EQUIP, index, shown.m_location);
        } else if (UIWindow* refining = GetUIHost().GetWindow(kInvInRefiningWnd)) {
            refining->SendMsg(this, kInvInMsgRefill, index, 0, 0, 0);
        } else {
            InvInSendMode(GMSG_REQ_EQUIP, index, shown.m_location);
        }
    }
}

void UIItemWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = ItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    // Dividing and multiplying again snaps the point to its slot's corner: with a pitch of 32, an
    // offset of 70 becomes 64. The balloon is then raised 16 pixels above the slot.
    int slotLeft = kGridLeft + (x - kGridLeft) / kSlotPitch * kSlotPitch;
    int slotTop = kTitleHeight + (y - kTitleHeight) / kSlotPitch * kSlotPitch - 16;
    GetGlobalCoor(slotLeft, slotTop);
    // The option count is shown only for identified items, so an unidentified one does not give it
    // away.
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount > 0
        ? FormatMsg(kInvInBalloonOptionsMsg, item.GetFullName(), item.m_optionCount, item.m_count)
        : FormatMsg(kInvInBalloonMsg, item.GetFullName(), item.m_count);
    GetUIHost().ShowBalloonText(text, slotLeft, slotTop, CClientState::GetItemNameColor(item), false);
}

// Alt is tested before Control, so with both held the click is a quick move. With neither held it
// opens the item information.
void UIItemWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo shown = ItemAt(x, y);
    if (shown.m_index == 0) {
        return;
    }
    UIHost& host = GetUIHost();
    if (IsKeyHeld(plat::VK_MENU)) {
        if (InvInIsOpen(kInvInNpcSayWnd) || InvInIsOpen(kInvInNpcChooseWnd)) {
            return;
        }
        const SItemInfo fresh = g_clientState.GetItemByIndex(shown.m_index);
        IGameModeView* view = GetGameModeView();
        // The tests run left to right and stop at the first refusal. A replay therefore never
        // starts a pick-up, and TakeItemMoveReady is called only once everything else has agreed.
        if (g_ReplayPlaying || !PickUpForDrag(kDragFromInventory, fresh, fresh.m_count, -1) || !view || view->RefuseEquippedAmmoDrag()
            || !view->TakeItemMoveReady()) {
            return;
        }
        // Only one target gets the whole stack: storage comes before trade, and trade before the
        // cart. With none of them open no request is sent.
        if (InvInIsOpen(kInvInStorageWnd)) {
            InvInSendMode(GMSG_REQ_STORAGE_PUT, fresh.m_index, fresh.m_count);
        } else if (InvInIsOpen(kInvInTradeWnd)) {
            InvInSendMode(GMSG_REQ_TRADE_ADD_ITEM, fresh.m_index, fresh.m_count);
        } else if (InvInIsOpen(kInvInCartWnd)) {
            InvInSendMode(GMSG_REQ_CART_PUT, fresh.m_index, fresh.m_count);
        }
        return;
    }
    if (!IsKeyHeld(plat::VK_CONTROL)) {
        if (UIWindow* info = host.MakeWindow(kInvInItemInfoWnd)) {
            // The message carries the address of a local copy, valid only until this handler
            // returns, so the receiver must copy what it wants to keep.
            info->SendMsg(this, kInvInMsgItemInfo, reinterpret_cast<std::intptr_t>(&shown), 0, 0, 0);
        }
        return;
    }
    if (CClientState::IsItemId9001To9499(shown.ItemIdNumber())) {
        return;
    }
    const int magnifiers = g_clientState.FindItemByItemId(kInvInMagnifierA, false).m_count
        + g_clientState.FindItemByItemId(kInvInMagnifierB, false).m_count;
    if (magnifiers < 1) {
        host.SendMsg(1, GetMsgString(kInvInMagnifierMsg), kInvInRed, 0, 0);
    }
    if (m_currentTab == kInvInEquipmentTab && shown.m_isIdentified == 0) {
        const int index = shown.m_index;
        // The index fills the last two bytes of the four-byte packet and is cut to 16 bits.
        SendWindowTablePacket(kInvInIdentifyPacket, 4,
            [&](CPacketWriter& packet) { packet.U16(2, static_cast<std::uint16_t>(index)); });
    }
}

// The marks are cleared in both places because OnDraw reads them from the listed items; clearing
// the client state alone would leave those copies marked.
void UIItemWnd::ClearNewMarks(bool keepMenuIcon)
{
    g_clientState.ClearAllItemFlags();
    for (SItemInfo& item : m_itemList) {
        item.m_isNewItem = 0;
    }
    if (!keepMenuIcon) {
        // GetWindow is used so that the icon bar is told only if it exists and is not created for
        // this.
        if (UIWindow* menu = GetUIHost().GetWindow(kInvInMenuIconWnd)) {
            menu->SendMsg(this, kInvInMsgButton, 269, 177, 0, 0);
        }
    }
}
