/*
 * Paints the inventory window and brings a few child controls in line with the tab shown. A window
 * collapsed to the title bar's height gets the title and nothing else. Otherwise the edges, fills,
 * button bar and empty slots come first, then the items with their marks over them, and last the
 * carried count in the footer. One lock test, made once per draw, switches fill, slots, new marks
 * and notice together.
 */
#include "windows/items/uiitemwnd.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/window/skinmgr.h"
#include "windows/items/uinoticemessagebox_locksellitem.h"

#include <string>

namespace {

constexpr int kInvDrawTitleMsg = 106;
constexpr int kInvDrawEdgeStep = 8;
// The swap-set mark: a faint square over the icon, then the mark's own picture.
constexpr int kSwapMarkSize = 24;
constexpr std::uint32_t kSwapMarkTint = 0x22FFFFFF;

} // namespace

bool UIItemWnd::HasLockLook() const
{
    // Both conditions are needed: on the other tabs a set block flag changes nothing in the look.
    return m_currentTab == kFavoriteTab && g_clientState.m_bBlockPrivateTab != 0;
}

void UIItemWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(true, GetMsgString(kInvDrawTitleMsg), width);
    if (height == kTitleHeight) {
        return;
    }
    const int body = height - kTitleHeight - kButtonBarHeight;
    CBitmapRes* left = GetBasicInterfaceBitmap("itemwin_left.bmp");
    CBitmapRes* right = GetBasicInterfaceBitmap("itemwin_right.bmp");
    const int rightWidth = right ? right->Width() : 0;
    // The step count is rounded up so a remainder is covered too: a body of 100 gives (100 + 7) /
    // 8 = 13 steps, the last at offset 96. The button bar is drawn later, over any overhang.
    for (int step = 0; step < (body + kInvDrawEdgeStep - 1) / kInvDrawEdgeStep; ++step) {
        const int y = kTitleHeight + kInvDrawEdgeStep * step;
        if (height > 120) {
            DrawBitmap(0, y, left, false);
        }
        DrawBitmap(width - rightWidth, y, right, false);
    }
    const bool lockLook = HasLockLook();
    if (lockLook) {
        DrawBox(20, kTitleHeight, width - 21, body, ChipColor(0, 8));
    } else {
        const std::uint32_t fill = ChipColor(2, 2);
        // These two boxes fill what whole slots leave over, one strip beside the columns and one
        // below the rows. With a pitch of 32, a body of 100 would leave 4 pixels under three rows.
        DrawBox(20, kTitleHeight, (width - 60) % kSlotPitch, body, fill);
        DrawBox(20, kTitleHeight + kSlotPitch * (body / kSlotPitch), width - 24, body % kSlotPitch, fill);
    }
    if (m_lockSellNotice) {
        m_lockSellNotice->SetShow(lockLook ? 1 : 0);
    }
    const bool favoriteTab = m_currentTab == kFavoriteTab;
    for (UIBitmapButton* button : { m_dealLockButton, m_sortButton }) {
        if (button) {
            button->SetGreyed(!favoriteTab);
        }
    }
    DrawButtonBar(0, width, 1);
    DrawBox(20, kTitleHeight, 1, body, 0xC0C0C0);
    DrawBox(18, height - 21, 2, 1, 0xFFFFFF);
    CBitmapRes* lockedSlot = lockLook ? GetUIBitmap("유저인터페이스\\inventory\\itemwin_mid_lock.bmp") : nullptr;
    for (int row = 0; row < body / kSlotPitch; ++row) {
        for (int column = 0; column < (width - kGridLeft) / kSlotPitch; ++column) {
            const int x = kGridLeft + kSlotPitch * column;
            const int y = kTitleHeight + kSlotPitch * row;
            if (lockLook) {
                DrawBitmap(x, y, lockedSlot, false);
            } else {
                DrawItemWinMid(x, y);
            }
        }
    }
    CBitmapRes* lockedNew = lockLook ? GetUIBitmap("유저인터페이스\\inventory\\itemwin_new_lock.bmp") : nullptr;
    CBitmapRes* swapBack = GetUIBitmap("유저인터페이스\\swap_equipment\\bg_change.bmp");
    CBitmapRes* swapIcon = GetUIBitmap("유저인터페이스\\swap_equipment\\ico_change.bmp");
    // Slots count the shown entries row by row, as ItemAt does: with five columns, slot 7 lies in
    // column 2 of row 1. The column count must not be 0 here, since it is the divisor.
    ForEachShownEntry([&](int, int slot, const SItemInfo& item) {
        const int x = kGridLeft + kSlotPitch * (slot % m_columnCount);
        const int y = kTitleHeight + kSlotPitch * (slot / m_columnCount);
        if (item.m_isNewItem != 0) {
            if (lockLook) {
                DrawBitmap(x, y, lockedNew, true);
            } else {
                DrawNewItemMark(x, y);
            }
        }
        DrawItemIconWithCount(x + kIconInset, y + kIconInset, &item, false, false);
        if (g_clientState.IsInSwapSets(item.m_index)) {
            DrawBitmapBlended(x + kIconInset, y + kIconInset, kSwapMarkSize, kSwapMarkSize, swapBack, kSwapMarkTint);
            DrawBitmap(x + kIconInset, y + kIconInset, swapIcon, true);
        }
        return true;
    });
    // The worn items have left the inventory list but still take its room.
    const int count
        = g_clientState.GetItemCount() + g_clientState.CountWornCostumeItems() + g_clientState.CountWornEquipItems();
    const int capacity = g_clientState.m_inventoryExpansion + kBaseCapacity;
    const std::string countText = std::to_string(count);
    // The footer is drawn in two pieces so that only the count takes the warning colour; the
    // capacity starts one pixel after the count's measured width.
    TextOut(35, height - 15, countText, 0, 0, 11, CountColor(count, capacity));
    TextOut(36 + GetTextWidth(countText, 0, 0, 11), height - 15, "/" + std::to_string(capacity), 0, 0, 11, 0);
}
