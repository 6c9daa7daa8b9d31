/*
 * Holds one item record by value and turns it into a background, an icon and a count. The two
 * setters and a drop replace the record, a double click empties it, and the next draw shows the
 * result. An index of 0 beside a valid id marks an item known only by that id, so another
 * background is drawn and the count is left out.
 */
#include "ui/controls/uibasicitemctrl.h"

#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

#include <array>
#include <string>

void UIBasicItemCtrl::Create(int acceptedDragSource)
{
    m_acceptedDragSource = acceptedDragSource;
    UIWindow::Create(36, 32);
}

void UIBasicItemCtrl::SetItemById(int itemId, bool identified)
{
    m_item = g_clientState.FindItemByItemId(itemId, false);
    // The record is the slot's own copy, so this flag only steers the icon path chosen in
    // DrawItem.
    m_item.m_isIdentified = identified ? 1 : 0;
    if (m_item.m_index == 0) {
        m_item.SetItemId(itemId);
    }
    Invalidate();
}

void UIBasicItemCtrl::SetItemByIndex(int itemIndex, bool identified)
{
    m_item = g_clientState.GetItemByIndex(itemIndex);
    m_item.m_isIdentified = identified ? 1 : 0;
    Invalidate();
}

bool UIBasicItemCtrl::PassesTypeFilter(int filter, int itemType)
{
    return CClientState::ItemTypeMatchesFilter(itemType, filter);
}

void UIBasicItemCtrl::OnDropItem(int, int, SItemDragRecord* item)
{
    if (item && item->m_isSkill == 0 && item->m_kind == m_acceptedDragSource) {
        m_item = g_clientState.GetItemByIndex(item->m_index);
        // A mask of -1 accepts any location, even 0. Another mask needs one shared bit: mask 2
        // fits location 34 but not 32.
        const bool locationFits = m_locationMask == -1 || (m_item.m_location & m_locationMask) != 0;
        if (PassesTypeFilter(m_typeFilter, m_item.m_itemType) && locationFits && m_item.m_index != 0) {
            InvalidateWithRoot(*this);
        }
    }
    GetUIHost().SendModeMsg(18, 0, 0, 0, 0);
}

void UIBasicItemCtrl::OnDraw()
{
    ClearDC(kKeyColor);
    const bool knownById = m_item.ItemIdNumber() > 0 && m_item.m_index == 0;
    DrawBitmap(0, 0,
        GetUIBitmap(knownById ? "유저인터페이스\\ExMacro\\no_item.bmp" : "유저인터페이스\\basic_interface\\itemwin_mid.bmp"),
        false);
    DrawItem(4, 0, false);
}

void UIBasicItemCtrl::DrawItem(int x, int y, bool small)
{
    const int itemId = m_item.ItemIdNumber();
    if (itemId <= 0) {
        return;
    }
    const std::string iconPath = g_clientState.GetItemIconPath(std::to_string(itemId), m_item.m_isIdentified != 0);
    // A missing icon leaves out only the picture; the count below is still drawn.
    if (CBitmapRes* icon = InstanceCResMgr().GetAs<CBitmapRes>(iconPath)) {
        DrawBitmap(x, y, icon, true);
    }
    if (m_item.m_index == 0 || m_item.m_count == 0) {
        return;
    }
    const std::string number = std::to_string(m_item.m_count);
    if (small) {
        TextOut(x + 16, y + 20, number, 0, 0, 11, kBlack);
        return;
    }
    // With x = 4, as OnDraw passes, a count of 999 starts at 18 and a count of 1000 at 4.
    const int textX = m_item.m_count < 1000 ? x + 14 : x;
    const int textY = y + 15;
    const std::array<std::array<int, 2>, 4> outline { { { textX + 1, textY }, { textX - 1, textY },
        { textX, y + 16 }, { textX, y + 14 } } };
    for (const auto& at : outline) {
        TextOut(at[0], at[1], number, 0, 0, 11, kWhite);
    }
    // Drawn last so that the black digits cover the four white copies around them.
    TextOut(textX, textY, number, 0, 0, 11, kBlack);
}

void UIBasicItemCtrl::OnLBtnDblClk(int, int)
{
    m_item.Clear();
    InvalidateWithRoot(*this);
}

void UIBasicItemCtrl::OnRBtnDown(int, int)
{
    if (m_item.ItemIdNumber() <= 0) {
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(12)) {
        // The message carries the address of this slot's own record, which stays valid only as
        // long as the slot exists.
        info->SendMsg(nullptr, 24, reinterpret_cast<std::intptr_t>(&m_item), 0, 0, 0);
    }
}
