/*
 * Supplies the shared working parts of the storage windows. TakeStorageEntries copies matching
 * entries out of the client state, the sort methods order these copies by display name, and hit
 * tests and drawing walk the shown ones. Because the list is a copy, a drag looks its item up in
 * the storage again. Moves are only requested here, by messages to the game mode; the storage list
 * itself is not changed.
 */
#include "windows/items/uiitemstorelistwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfomgr.h"
#include "platform/codepage.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/uihost.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kStoreListMsgPerform = 38;
constexpr int kStoreListMsgItemInfo = 24;
constexpr int kStoreListItemInfoWnd = 12;
constexpr int kStoreListInventoryWnd = 8;
constexpr int kStoreListTradeWnd = 31;
constexpr int kStoreListCartWnd = 40;
constexpr int kStoreListBalloonOptionsMsg = 2600;
constexpr int kStoreListCountPurpose = 7;
constexpr int kStoreListNameFontSize = 12;
constexpr std::array<int, UIItemStoreListWnd::kCategoryCount> kStoreListCategoryWindows { 146, 147, 148, 149,
    150, 151, 152, 309 };

void StoreListSendMode(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0)
{
    GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

} // namespace

UIItemStoreListWnd::UIItemStoreListWnd(int iconLeft)
    : m_iconLeft(iconLeft)
{
}

int UIItemStoreListWnd::CategoryOf(int itemType, bool costume)
{
    if (costume) {
        return 4;
    }
    // The categories follow the item types' sort ranks, with the costumes' category between
    // ranks 3 and 4; a type without a rank has no category.
    const int rank = GetItemTypeSortRank(itemType);
    // Ranks 0 to 3 keep their number and 4 to 6 move up by one, leaving 4 to costumes: rank 3
    // gives 3, rank 4 gives 5, rank 6 gives 7.
    if (rank > 6) {
        return -1;
    }
    return rank < 4 ? rank : rank + 1;
}

// Out-of-range categories are clamped, not refused: -1 gives 146 and 8 gives 309. A caller holding
// the -1 of CategoryOf must test for it first.
int UIItemStoreListWnd::CategoryWindowId(int category)
{
    return kStoreListCategoryWindows[static_cast<std::size_t>(std::clamp(category, 0, kCategoryCount - 1))];
}

int UIItemStoreListWnd::CategoryOfWindowId(int windowId)
{
    const auto found = std::find(kStoreListCategoryWindows.begin(), kStoreListCategoryWindows.end(), windowId);
    return found == kStoreListCategoryWindows.end() ? -1 : static_cast<int>(found - kStoreListCategoryWindows.begin());
}

bool UIItemStoreListWnd::IsCostumeItem(int itemId)
{
    return g_ItemInfoMgr && g_ItemInfoMgr->IsCostume(itemId) != 0;
}

bool UIItemStoreListWnd::FindOnCharBoundary(std::string_view haystack, std::string_view needle, int codePage)
{
    if (needle.empty()) {
        return true;
    }
    // The scan steps over whole characters. In code page 932 the bytes 83 41 form one character,
    // so a search for "A" (41) goes from 0 to 2 and does not match its second byte. A lead byte at
    // the very end counts as one byte, which keeps the position within the text.
    for (std::size_t at = 0; at < haystack.size();) {
        if (haystack.substr(at, needle.size()) == needle) {
            return true;
        }
        const bool lead = plat::IsLeadByte(codePage, static_cast<std::uint8_t>(haystack[at]));
        at += lead && at + 1 < haystack.size() ? 2 : 1;
    }
    return false;
}

SItemInfo UIItemStoreListWnd::GetItemAt(int x, int y) const
{
    SItemInfo found;
    if (x < m_iconLeft || x > m_iconLeft + kSlotPitch - 1 || y < kTitleHeight
        || y >= kSlotPitch * m_rowCount + kTitleHeight) {
        return found;
    }
    // The row on screen, counted from 0: with a pitch of 32, a point 70 pixels below the title is
    // in row 2.
    const int wanted = (y - kTitleHeight) / kSlotPitch;
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        if (slot != wanted) {
            return true;
        }
        found = item;
        // Returning false ends the walk; true goes on to the next entry.
        return false;
    });
    return found;
}

void UIItemStoreListWnd::TakeStorageEntries(const std::function<bool(const SItemInfo& entry, bool costume)>& keep)
{
    m_itemList.clear();
    // The list is walked directly: it is a linked list, so a look-up by position would make
    // every refill quadratic.
    for (const SItemInfo& entry : g_clientState.m_storageList) {
        if (entry.m_index != 0 && keep(entry, IsCostumeItem(entry.ItemIdNumber()))) {
            m_itemList.push_back(entry);
        }
    }
}

void UIItemStoreListWnd::PrepareSortKeys()
{
    for (SItemInfo& item : m_itemList) {
        item.SetAuxText(MakeItemNameParts(item, false, true).text);
    }
}

void UIItemStoreListWnd::SortAscending()
{
    if (m_itemList.empty()) {
        return;
    }
    // Entries fresh from the storage need their keys made before they can be compared.
    PrepareSortKeys();
    // std::string compares its bytes as unsigned values, as the byte order asks.
    std::stable_sort(m_itemList.begin(), m_itemList.end(),
        [](const SItemInfo& a, const SItemInfo& b) { return a.GetAuxText() < b.GetAuxText(); });
}

// With two items of the same name, A1 before A2, and one named B, the ascending order A1, A2, B
// becomes B, A2, A1.
void UIItemStoreListWnd::SortDescending()
{
    SortAscending();
    std::reverse(m_itemList.begin(), m_itemList.end());
}

void UIItemStoreListWnd::ApplySortOptions()
{
    // Ascending wins if both options are set.
    if (g_clientState.m_bItemAscendingOrder != 0) {
        SortAscending();
    } else if (g_clientState.m_bItemDescendingOrder != 0) {
        SortDescending();
    }
}

void UIItemStoreListWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const SItemInfo shown = GetItemAt(x, y);
    // An item whose move is still pending cannot be dragged again.
    if (shown.m_index == 0 || shown.m_isMovePending != 0) {
        return;
    }
    // The listed copy may be out of date: if it shows 10 and the storage now holds 7, the drag
    // must carry 7.
    const SItemInfo fresh = g_clientState.FindStorageItem(shown.m_index);
    PickUpForDrag(kDragFromStorage, fresh, fresh.m_count, -1);
}

void UIItemStoreListWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    int slotLeft = m_iconLeft;
    // The division snaps the point to the top of its row, and the balloon goes 16 pixels above
    // that. With a pitch of 32, a point 70 below the title gives 64 - 16, so 48 below it.
    int slotTop = kTitleHeight + (y - kTitleHeight) / kSlotPitch * kSlotPitch - 16;
    GetGlobalCoor(slotLeft, slotTop);
    // The option count is added only for an identified item that has options.
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount > 0
        ? FormatMsg(kStoreListBalloonOptionsMsg, item.GetFullName(), item.m_optionCount)
        : item.GetFullName();
    GetUIHost().ShowBalloonText(text, slotLeft, slotTop, CClientState::GetItemNameColor(item), false);
}

void UIItemStoreListWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    if (item.m_index == 0) {
        return;
    }
    UIHost& host = GetUIHost();
    if (!IsKeyHeld(plat::VK_MENU)) {
        if (UIWindow* info = host.MakeWindow(kStoreListItemInfoWnd)) {
            // The pointer is to a local copy, so it is valid only until this method returns.
            info->SendMsg(this, kStoreListMsgItemInfo, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        return;
    }
    IGameModeView* view = GetGameModeView();
    if (!view || !view->TakeItemMoveReady()) {
        return;
    }
    // With Alt held the whole listed count is moved at once. The inventory goes first; the cart is
    // the target only when the inventory window is not open.
    if (host.GetWindow(kStoreListInventoryWnd)) {
        StoreListSendMode(GMSG_REQ_STORAGE_TAKE, item.m_index, item.m_count);
    } else if (host.GetWindow(kStoreListCartWnd)) {
        StoreListSendMode(GMSG_REQ_STORAGE_TO_CART, item.m_index, item.m_count);
    }
}

void UIItemStoreListWnd::OfferDropToStorage(SItemDragRecord* drag)
{
    if (!drag || GetUIHost().GetWindow(kStoreListTradeWnd)
        || (drag->m_kind != kDragFromInventory && drag->m_kind != kDragFromCart)) {
        EndDrag();
        return;
    }
    IGameModeView* view = GetGameModeView();
    if (view && view->RefuseEquippedAmmoDrag()) {
        return;
    }
    OfferStackDrop(*this, *drag, kStoreListCountPurpose);
}

// Source, index and count are read from the drag record, so the drag must still be running and the
// count settled by then. EndDrag comes last for that reason, and it also runs when there is no
// record or the source is another one.
void UIItemStoreListWnd::PerformMoveToStorage()
{
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    if (drag && drag->m_kind == kDragFromInventory) {
        StoreListSendMode(GMSG_REQ_STORAGE_PUT, drag->m_index, drag->m_count);
    } else if (drag && drag->m_kind == kDragFromCart) {
        StoreListSendMode(GMSG_REQ_CART_TO_STORAGE, drag->m_index, drag->m_count);
    }
    EndDrag();
}

void UIItemStoreListWnd::PlaceScrollBar(int length)
{
    if (m_scrollBar) {
        m_scrollBar->Move(GetWidth() - 15, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), length);
    }
}

void UIItemStoreListWnd::DrawRows(int rows, int nameLeft, int nameWidth)
{
    // Cells and fill box are drawn first so that the icons and names end up on top of them.
    for (int row = 0; row < rows; ++row) {
        DrawItemWinMid(m_iconLeft, kTitleHeight + kSlotPitch * row);
    }
    // The width is rounded down to whole cells, less one.
    DrawBox(72, kTitleHeight, kSlotPitch * ((GetWidth() - kGridLeft) / kSlotPitch - 1), kSlotPitch * rows,
        ChipColor(2, 2));
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        const int top = kTitleHeight + kSlotPitch * slot;
        DrawItemIconWithCount(m_iconLeft + kIconInset, top + kIconInset, &item, false, false);
        DrawItemNameWrapped(nameLeft, top + 12, nameWidth, item, kStoreListNameFontSize);
        return true;
    });
}
