// The equipment window's face: the slots and their hit tests, the drawing, the mouse and the
// drop.
#include "windows/dialogs/uiequipwnd.h"

#include "3dlib/characterrender.h"
#include "3dlib/motion.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/itemlinktarget.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/uisupport.h"
#include "ui/window/funcdrawwndchar.h"

#include <string>

namespace {

// While this window is open, OnDropItem equips nothing and just ends the drag.
constexpr int kExchangeWnd = 31;
constexpr int kShiftKey = 16;
constexpr int kInventoryDragKind = 1;
// The two set kinds mark drags that begin in this window. OnDropItem has no branch for them, so a
// worn item dropped back here changes nothing.
constexpr int kNormalSetDragKind = 2;
constexpr int kSpecialSetDragKind = 24;
// The equipment-set panel's registrations, dragged out of it.
constexpr int kPanelMainSetDragKind = 17;
constexpr int kPanelSpecialSetDragKind = 18;
// Wrapped names have to stay inside their column: the left one runs from 33 to 103 and the right
// one from 172 to 242, short of the right icons at 251.
constexpr int kSlotNameWidth = 70;
constexpr int kSlotNameLineHeight = 12;

// Where a slot's icon, name and drop highlight stand (slots 0 to 9).
struct SSlotPlace {
    int iconX, iconY, nameX, nameY, markX, markY;
};
// Slots 8 and 9 share the top row, 0 to 3 go down the left side and 4 to 7 down the right, 26
// pixels apart. Slot 5, for example, is on the right in row 5 % 4 + 1 = 2, with its icon at y 20 +
// 18 + 52 = 90. HitTest does the reverse with its own numbers, so the two must change together.
SSlotPlace SlotPlace(int slot)
{
    constexpr int b = UIEquipWnd::kBody;
    const bool right = slot == 9 || (slot >= 4 && slot <= 7);
    const int row = slot >= 8 ? 0 : slot % 4 + 1;
    const int nameY = b + 25 + 26 * row;
    return { right ? 251 : 6, b + 18 + 26 * row, right ? 172 : 33, nameY, right ? 248 : 4, nameY };
}

bool IsPresent(const SItemInfo& item)
{
    return item.m_index != 0;
}

// An item can cover several slots; drags and unequip requests name it by the first one of the
// place where it is worn, whichever of its icons was clicked.
int FirstSlot(const SItemInfo& item)
{
    std::array<int, 3> slots {};
    CClientState::GetEquipSlotIds(item.m_wearLocation, slots);
    return slots[0];
}

bool IsAmmunitionType(int type)
{
    return type == 10 || type == 16 || type == 17 || type == 19;
}

} // namespace

// Reverses SlotPlace. A point at y 90 gives row (90 - 37) / 26 = 2, which is slot 1 on the left
// and slot 5 on the right; row 0 holds slots 8 and 9.
int UIEquipWnd::HitTest(int x, int y, bool byName) const
{
    constexpr int b = kBody;
    const int width = GetWidth();
    // The ammunition square lies between the two columns and fits none of their rows, so it is
    // tested before them.
    if (x > width / 2 - 25 && x < width / 2 - 1 && y > b + 44 && y < b + 68) {
        return CClientState::kAmmoSlot;
    }
    // These limits keep the row between 0 and 4: the last accepted y is 165, and (165 - 37) / 26
    // is 4. A larger row would give slot numbers that belong to another place.
    if (y < b + 17 || y > b + 145) {
        return kNoSlot;
    }
    const int row = (y - b - 17) / 26;
    // With byName the hit area grows from the icon to the name beside it. Hovering and right
    // clicks use the wide area, dragging and double clicks the icon alone.
    const bool left = byName ? x >= 6 && x <= 105 : x >= 6 && x <= 29;
    const bool right = byName ? x >= 170 && x <= width - 7 : x >= 251 && x <= 274;
    if (left) {
        return row == 0 ? 8 : row - 1;
    }
    if (right) {
        return row == 0 ? 9 : row + 3;
    }
    return kNoSlot;
}

// The drawing, the hit handling and the character's look all read items through here, so they
// agree on which of the four sets is shown. A tab other than the special one reads the normal set.
SItemInfo UIEquipWnd::SlotItem(int slot) const
{
    const CClientState& state = g_clientState;
    if (m_otherPlayer) {
        return m_tab == kSpecialTab ? state.GetViewedEquipItem(slot) : state.GetViewEquipItem(slot);
    }
    return m_tab == kSpecialTab ? state.GetCostumeEquipItem(slot) : state.GetEquipItem(slot);
}

// Job, hair and palettes come from the viewed character or the own one, while headgear and robe
// come from SlotItem. The figure therefore wears what the selected tab lists.
UIEquipWnd::SLook UIEquipWnd::MakeLook() const
{
    const CClientState& state = g_clientState;
    SLook look;
    if (m_otherPlayer) {
        const SViewedCharacter& viewed = state.m_viewedChar;
        look.job = viewed.job;
        look.sex = viewed.sex;
        look.head = viewed.head;
        look.bodyPalette = viewed.looks[5];
        look.headPalette = viewed.looks[6];
        look.body = viewed.looks[7];
    } else {
        look.job = state.GetDisplayJob();
        look.sex = state.m_sex;
        look.head = state.m_head;
        look.bodyPalette = state.m_bodyPalette;
        look.headPalette = state.m_headPalette;
        look.body = state.m_own.m_lookType13;
    }
    const auto viewOf = [this](int slot) {
        const SItemInfo item = SlotItem(slot);
        return IsPresent(item) ? CClientState::GetItemViewClass(item.ItemIdNumber()) : 0;
    };
    const SItemInfo upper = SlotItem(8);
    const SItemInfo middle = SlotItem(9);
    const SItemInfo lower = SlotItem(0);
    look.upper = viewOf(8);
    // One piece of headgear can fill several slots, and then the same m_index appears in each. It
    // is kept in the first of upper, middle and lower and left 0 in the others, or it would be
    // drawn twice. An item with index 7 in slots 8 and 9, for example, sets upper and leaves
    // middle at 0.
    look.middle = IsPresent(middle) && middle.m_index != upper.m_index ? viewOf(9) : 0;
    look.lower = IsPresent(lower) && lower.m_index != upper.m_index && lower.m_index != middle.m_index ? viewOf(0) : 0;
    look.robe = viewOf(2);
    return look;
}

void UIEquipWnd::DrawCharacter()
{
    const SLook look = MakeLook();
    // The mado gear's rider is drawn on the alternate body, which wears no garment.
    const int altBody = (g_clientState.m_effectState & kMadoBit) != 0 ? 1 : 0;
    FuncDrawWNDChar draw(this, GetWidth() / 2 + 1, 149, look.sex, look.job, look.body, look.head, look.lower,
        look.upper, look.middle, look.robe, 0, altBody, look.bodyPalette, look.headPalette, 0, 0, int(m_createdMs));
    draw.Draw(0);
}

bool UIEquipWnd::IsIgnoredRidingState(int which) const
{
    const SLook look = MakeLook();
    const int id = which == 2 ? look.middle : which == 3 ? look.upper : look.lower;
    // The script's list applies to all three headgear places, the second list to the middle one
    // alone.
    return CCharacterRender::ScriptIgnoresRiding(id) || (which == 2 && CCharacterRender::IsRidingIgnoredGear(id));
}

// The result is positive when the other frame's point has the smaller y: 30 against 26 gives 4.
// Points with different attributes are not comparable and give 0.
int UIEquipWnd::AnchorDistance(const CMotion& bodyFirst, const CMotion& frame)
{
    if (bodyFirst.attachPoints.empty() || frame.attachPoints.empty()
        || bodyFirst.attachPoints[0].attribute != frame.attachPoints[0].attribute) {
        return 0;
    }
    return bodyFirst.attachPoints[0].y - frame.attachPoints[0].y;
}

void UIEquipWnd::OnDraw()
{
    const int width = GetWidth();
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\titlebar_fix.bmp"), false);
    DrawBackground(17, 0, "");
    const int tabsEnd = m_tabs->GetX() + m_tabs->GetWidth();
    // Continues the line under the tabs from their right end to the window's edge.
    DrawBox(tabsEnd, 34, width - tabsEnd, 1, 0xFF000000u | ColorRefFromRgb(0xC3C3C3));
    const std::string title
        = m_otherPlayer ? FormatMsg(1361, g_clientState.m_viewedChar.name) : std::string(GetMsgString(104));
    // White text one pixel right and down, then black over it, gives the title a light edge.
    TextOut(17, 4, title, 0, 0, 12, kWhite);
    TextOut(16, 3, title, 0, 0, 12, kBlack);
    // A collapsed window is just its title bar, so drawing stops before the body and the set panel
    // is not refreshed.
    if (GetHeight() == kCollapsedHeight) {
        return;
    }
    DrawBitmap(0, kBody + 17,
        GetUIBitmap(m_otherPlayer ? "유저인터페이스\\basic_interface\\equipwin_bg.bmp"
                                  : "유저인터페이스\\basic_interface\\equipwin_bg2.bmp"),
        false);
    if (m_tab == kTitleTab) {
        DrawTitlesTab();
        return;
    }
    DrawSlots();
    DrawCharacter();
    if (!m_otherPlayer) {
        // Done at each draw, so the buttons follow the tab without SwitchTab having to be the one
        // place that sets them.
        EnableOwnButtons(m_tab == kNormalTab);
        if (m_tab == kNormalTab) {
            // Ammunition is a stack outside slots 0 to 9, which DrawSlots does not cover, so it is
            // drawn here with its own position.
            const SItemInfo ammunition = g_clientState.GetEquipItem(CClientState::kAmmoSlot);
            if (IsPresent(ammunition)) {
                DrawItemIcon(width / 2 - 25, kBody + 44, &ammunition, false);
                DrawItemName(width / 2 - 25, kBody + 68, ammunition, kRed, true);
            }
        }
    }
    // The panel is refreshed along with the body, which keeps its content in step with the client
    // state.
    if (m_setPanel) {
        m_setPanel->SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    }
}

void UIEquipWnd::DrawTitlesTab()
{
    const int width = GetWidth();
    // The white box covers the slot background that OnDraw has already put down.
    DrawBox(1, kBody + 15, width - 2, 131, 0xFF000000u | kWhite);
    DrawBoxLine(2, kBody + 38, width - 4, 107, 0xFF000000u | ColorRefFromRgb(0x646464));
    TextOutCentered(1, kBody + 20, g_clientState.GetTitleString(g_clientState.m_ownTitleId), width - 2, 0, 13, kBlack);
    EnableOwnButtons(true);
}

void UIEquipWnd::DrawSlots()
{
    // The marks go down before the icons and names, so these stay readable on top of them.
    CBitmapRes* mark = GetUIBitmap("유저인터페이스\\basic_interface\\item_invert.bmp");
    for (const int slot : m_highlights) {
        // SlotPlace has no place for kNoSlot or the ammunition slot, so both are left out here.
        if (slot >= 0 && slot <= 9) {
            const SSlotPlace place = SlotPlace(slot);
            DrawBitmap(place.markX, place.markY, mark, true);
        }
    }
    if (m_tab == kSpecialTab) {
        DrawBitmap(0, kBody + 14, GetUIBitmap("유저인터페이스\\basic_interface\\equipwin_special.bmp"), false);
    }
    for (int slot = 0; slot <= 9; ++slot) {
        const SItemInfo item = SlotItem(slot);
        if (!IsPresent(item) || item.m_count != 1) {
            continue;
        }
        const SSlotPlace place = SlotPlace(slot);
        DrawItemIcon(place.iconX, place.iconY, &item, false);
        DrawItemNameWrapped(place.nameX, place.nameY, kSlotNameWidth, item, kSlotNameLineHeight);
    }
}

// The drag's kind decides where the item is looked up, and the item's type and state decide which
// request is sent.
void UIEquipWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (m_otherPlayer) {
        return;
    }
    UIHost& host = GetUIHost();
    if (drag && !host.GetWindow(kExchangeWnd)) {
        const bool preview = drag->m_kind == kPanelMainSetDragKind || drag->m_kind == kPanelSpecialSetDragKind;
        // The source says what the record's index is: only an inventory drag carries an
        // inventory index (a skill carries its id, the storage and the cart their own indexes).
        SItemInfo item;
        if (drag->m_kind == kPanelMainSetDragKind) {
            item = g_clientState.GetSwapSetItem(drag->m_slot);
        } else if (drag->m_kind == kPanelSpecialSetDragKind) {
            item = g_clientState.GetSwapCostumeItem(drag->m_slot);
        } else if (drag->m_kind == kInventoryDragKind) {
            item = g_clientState.GetItemByIndex(drag->m_index);
        }
        // A drag of another kind leaves the item empty, with index 0, and falls through to ending
        // the drag.
        if (IsPresent(item)) {
            // Ammunition is sent without the identified and already worn tests that other
            // inventory items must pass below.
            if (IsAmmunitionType(item.m_itemType)) {
                host.SendModeMsg(GMSG_REQ_EQUIP_NOCHECK, item.m_index, item.m_location, 0, 0);
            } else if (preview) {
                // The record is valid for the call only: the game mode copies what it sends.
                host.SendModeMsg(GMSG_REQ_ACE, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
            } else if (item.m_isIdentified && item.m_location != 0 && item.m_wearLocation == 0) {
                // Reached by inventory items that are identified, have a place to be worn and are
                // not worn yet.
                host.SendModeMsg(GMSG_REQ_EQUIP, item.m_index, item.m_location, 0, 0);
            }
        }
    }
    // Sent after refused drops too, so that the drag does not outlive the drop.
    host.SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIEquipWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_otherPlayer) {
        return;
    }
    const int slot = HitTest(x, y, false);
    if (slot == kNoSlot) {
        return;
    }
    const SItemInfo item = SlotItem(slot);
    if (!IsPresent(item) || item.m_count <= 0) {
        return;
    }
    if (IGameModeView* view = GetGameModeView()) {
        // The kind tells the receiver which set the item came from, and the last value which slot
        // it occupies.
        view->BeginItemDrag(
            m_tab == kSpecialTab ? kSpecialSetDragKind : kNormalSetDragKind, item, item.m_count, FirstSlot(item));
    }
    // Shift adds the link to the drag that has just begun; it does not replace it.
    if (IsWindowKeyHeld(kShiftKey)) {
        RouteItemLinkToFocus(item);
    }
}

void UIEquipWnd::OnLBtnDblClk(int x, int y)
{
    // Folding is handled before the read-only test, so it works in both windows.
    if (y < kCollapsedHeight) {
        SendMsg(this, kButtonMsg, kMiniButtonId, 0, 0, 0);
        return;
    }
    if (m_otherPlayer) {
        return;
    }
    const int slot = HitTest(x, y, false);
    if (slot == kNoSlot) {
        return;
    }
    const SItemInfo item = SlotItem(slot);
    if (IsPresent(item) && item.m_count > 0) {
        // The second value tells the special set (1) from the normal one (0), as slot numbers are
        // the same in both.
        GetUIHost().SendModeMsg(GMSG_REQ_UNEQUIP, FirstSlot(item), m_tab == kSpecialTab ? 1 : 0, 0, 0);
    }
}

void UIEquipWnd::OnRBtnDown(int x, int y)
{
    const int slot = HitTest(x, y, true);
    if (slot == kNoSlot) {
        return;
    }
    SItemInfo item = SlotItem(slot);
    if (!IsPresent(item)) {
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        // The item is a local copy, so its address is good only while this call runs.
        info->SendMsg(this, kShowItemMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UIEquipWnd::OnMouseMove(int x, int y)
{
    UIFrameWnd::OnMouseMove(x, y);
    OnMouseHover(x, y);
}

void UIEquipWnd::OnMouseHover(int x, int y)
{
    const int slot = HitTest(x, y, true);
    const SItemInfo item = slot == kNoSlot ? SItemInfo {} : SlotItem(slot);
    if (IsPresent(item)) {
        const bool options = item.m_isIdentified && item.m_optionCount > 0;
        std::string text;
        // The text depends on two things, a stack and options: each combination has its own
        // message, and a single plain item shows just its name.
        if (item.m_count > 1) {
            text = options ? FormatMsg(2551, item.GetFullName(), item.m_optionCount, item.m_count)
                           : FormatMsg(183, item.GetFullName(), item.m_count);
        } else {
            text = options ? FormatMsg(2600, item.GetFullName(), item.m_optionCount) : item.GetFullName();
        }
        int balloonX = x <= 105 ? 6 : x <= 169 ? GetWidth() / 2 - 20 : 175;
        int balloonY = (y - kBody - 17) / 24 * 26 + kBody - 3;
        GetGlobalCoor(balloonX, balloonY);
        GetUIHost().ShowBalloonText(text, balloonX, balloonY, CClientState::GetItemNameColor(item), false);
    }
    UpdateHighlights(x, y);
}

void UIEquipWnd::UpdateHighlights(int x, int y)
{
    std::array<int, 3> slots { kNoSlot, kNoSlot, kNoSlot };
    IGameModeView* view = GetGameModeView();
    const SItemDragRecord* drag = view ? view->DragRecord() : nullptr;
    // Leaving the window makes this false, which sets the slots back to kNoSlot and clears the
    // marks.
    const bool inside = x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight();
    if (drag && drag->m_kind == kInventoryDragKind && inside) {
        // m_location holds the places where the item may be worn, unlike m_wearLocation, which
        // FirstSlot reads for items already on.
        CClientState::GetEquipSlotIds(g_clientState.GetItemByIndex(drag->m_index).m_location, slots);
    }
    // Redraws on a change alone, since this runs at each mouse move.
    if (slots != m_highlights) {
        m_highlights = slots;
        Invalidate();
    }
}
