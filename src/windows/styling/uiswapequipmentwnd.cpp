#include "windows/styling/uiswapequipmentwnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "platform/virtualkey.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/itemlinktarget.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "ui/window/funcdrawwndchar.h"
#include "windows/styling/uiswapbitmapbutton.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kSwapTitleMsg = 3110;
constexpr int kSwapChangeCaptionMsg = 3111;
constexpr int kSwapCancelCaptionMsg = 218;
constexpr int kSwapCountNameMsg = 183;
constexpr int kSwapOptionCountNameMsg = 2551;
constexpr int kSwapOptionNameMsg = 2600;
constexpr std::uint32_t kSwapTitleColor = 0x0014234B;
constexpr std::uint32_t kSwapClearColor = 0xFFFFFFFF;
constexpr int kSwapFontSize = 12;
constexpr int kSwapNameWidth = 70;
constexpr int kSwapRowTop = 22;
constexpr int kSwapRowPitch = 26;
constexpr int kSwapEquipWnd = 10;
constexpr int kSwapItemInfoWnd = 12;
constexpr int kSwapItemInfoMsg = 24;
constexpr int kSwapTradeWnd = 31;
constexpr int kSwapGreyTint = 0;
constexpr std::array<int, 4> kSwapAmmoTypes { 10, 16, 17, 19 };
constexpr const char* kSwapMainBackground = "유저인터페이스\\swap_equipment\\equipwin_bg2_change.bmp";
constexpr const char* kSwapSpecialBackground = "유저인터페이스\\swap_equipment\\equipwin_special_change.bmp";

struct SSwapPlace {
    int x;
    int y;
};

// Rows top to bottom: slot 8 then 0 to 3 on the left, slot 9 then 4 to 7 on the right.
constexpr std::array<int, 5> kSwapLeftSlots { 8, 0, 1, 2, 3 };
constexpr std::array<int, 5> kSwapRightSlots { 9, 4, 5, 6, 7 };
// The name of each row's slot: 8 pixels below the top row's icon, 6 below the others'.
constexpr std::array<int, 5> kSwapNameTops { 30, 54, 80, 106, 132 };

// Expects a slot from 0 to 9; one found in neither column would give row 5, past the end of the
// row tables. Slot 5 is not on the left and stands third on the right, so it gives row 2 with
// right set.
int SwapRowOf(int slot, bool& right)
{
    const auto left = std::ranges::find(kSwapLeftSlots, slot);
    right = left == kSwapLeftSlots.end();
    const auto* row = right ? std::ranges::find(kSwapRightSlots, slot) : left;
    return int(row - (right ? kSwapRightSlots.begin() : kSwapLeftSlots.begin()));
}

SSwapPlace SwapIconPlace(int slot, int width)
{
    if (slot == UISwapEquipmentWnd::kAmmoSlot) {
        return { width / 2 - 24, 27 };
    }
    bool right = false;
    const int row = SwapRowOf(slot, right);
    // Slot 5, row 2 on the right, gets its icon at 250, 22 + 26 * 2 = 74.
    return { right ? 250 : 6, kSwapRowTop + kSwapRowPitch * row };
}

SSwapPlace SwapNamePlace(int slot, int width)
{
    if (slot == UISwapEquipmentWnd::kAmmoSlot) {
        return { width / 2 - 24, 51 };
    }
    bool right = false;
    const int row = SwapRowOf(slot, right);
    return { right ? 173 : 34, kSwapNameTops[std::size_t(row)] };
}

bool IsSwapAmmoType(int type)
{
    return std::ranges::find(kSwapAmmoTypes, type) != kSwapAmmoTypes.end();
}

int SwapLookOf(const SItemInfo& item)
{
    return CClientState::GetItemViewClass(item.ItemIdNumber());
}

} // namespace

UISwapEquipmentWnd::UISwapEquipmentWnd()
    : m_createdMs(plat::Ms32())
{
}

void UISwapEquipmentWnd::SetEquipSet(int set)
{
    // Anything but the special set falls back to the main set, so m_set holds one of the two.
    m_set = set == kSpecialSet ? kSpecialSet : kMainSet;
    Invalidate();
}

// An item that covers several slots is named by its first one, whichever of them was clicked, so
// drags and removals carry the same slot number.
int UISwapEquipmentWnd::FirstSlotOf(const SItemInfo& item)
{
    std::array<int, 3> slots {};
    CClientState::GetEquipSlotIds(item.m_wearLocation, slots);
    return slots[0];
}

void UISwapEquipmentWnd::SendModeMsg(int message, std::intptr_t value1, std::intptr_t value2)
{
    GetUIHost().SendModeMsg(message, value1, value2, 0, 0);
}

void UISwapEquipmentWnd::OnCreate(int, int)
{
    // These names share their stem with the ones UISwapBitmapButton sets when it is drawn, so a
    // change of path has to be made in both places.
    m_changeButton = AddStateButton<UISwapBitmapButton>(
        *this, kChangeButtonId, 81, 155, NormalOverPressNames("유저인터페이스\\swap_equipment\\btn_change2"));
    m_changeButton->SetCaption(GetMsgString(kSwapChangeCaptionMsg));
    auto* cancel = new UIBasicButton;
    cancel->Create(50, 20);
    cancel->SetText(50, GetMsgString(kSwapCancelCaptionMsg));
    cancel->Move(224, 155);
    cancel->SetId(kCancelButtonId);
    AddChild(cancel);
}

int UISwapEquipmentWnd::HitTestSlot(int x, int y) const
{
    // The limits keep the row index inside the tables: five rows of 26 from 22 end at 151, and
    // (151 - 22) / 26 is 4. A point at 50, 100 gives row 3 on the left, which is slot 2.
    if (y > GetHeight() || y < kSwapRowTop || y > 151) {
        return kNoSlot;
    }
    int slot = kNoSlot;
    const int row = (y - kSwapRowTop) / kSwapRowPitch;
    if (x >= 6 && x <= 105) {
        slot = kSwapLeftSlots[std::size_t(row)];
    } else if (x >= 170 && x <= GetWidth() - 7) {
        slot = kSwapRightSlots[std::size_t(row)];
    }
    // This box lies between the two columns, so it cannot take a point away from a row.
    if (x >= 113 && x <= 169 && y >= 28 && y <= 52) {
        slot = kAmmoSlot;
    }
    return slot;
}

SItemInfo UISwapEquipmentWnd::GetRegisteredItem(int slot) const
{
    if (slot == kAmmoSlot) {
        // Ammunition counts as registered in the main set only; with the special set shown, a
        // click on its place finds an empty item.
        return m_set == kMainSet ? g_clientState.GetItemByIndex(g_clientState.m_swapAmmoIndex) : SItemInfo {};
    }
    // Other slot numbers also give an empty item, so callers need only test m_index against 0.
    if (slot < 0 || slot >= 10) {
        return {};
    }
    return m_set == kMainSet ? g_clientState.GetSwapSetItem(slot) : g_clientState.GetSwapCostumeItem(slot);
}

SItemInfo UISwapEquipmentWnd::HitTestItem(int x, int y) const
{
    const int slot = HitTestSlot(x, y);
    return slot == kNoSlot ? SItemInfo {} : GetRegisteredItem(slot);
}

std::array<UISwapEquipmentWnd::SSlotView, 10> UISwapEquipmentWnd::SlotViews(std::array<int, 4>& looks) const
{
    std::array<SSlotView, 10> views;
    looks = {};
    const auto storeLook = [&looks](int slot, const SItemInfo& item) {
        // The position in this list is the position in looks, in the order DrawPreview passes them
        // on: slot 8 fills looks[1]. Slots not listed leave looks alone.
        constexpr std::array<int, 4> kLookSlots { 0, 8, 9, 2 };
        const auto at = std::ranges::find(kLookSlots, slot);
        if (at != kLookSlots.end()) {
            looks[std::size_t(at - kLookSlots.begin())] = SwapLookOf(item);
        }
    };
    for (int slot = 0; slot < 10; ++slot) {
        SSlotView& view = views[std::size_t(slot)];
        SItemInfo item = GetRegisteredItem(slot);
        bool registered = item.m_index != 0;
        // A registration wins over the worn item, which is only looked up when there is none.
        if (!registered) {
            item = m_set == kMainSet ? g_clientState.GetEquipItem(slot) : g_clientState.GetCostumeEquipItem(slot);
            if (item.m_index == 0) {
                continue;
            }
        }
        // Stacks and empty counts are passed over before their look is stored, so the figure's
        // entry stays 0.
        if (item.m_count != 1) {
            continue;
        }
        if (!registered) {
            // A worn item the swap would take off (a registration on one of its slots) is not shown.
            std::array<int, 3> slots {};
            CClientState::GetEquipSlotIds(item.m_wearLocation, slots);
            // Negative entries are unused places. An item worn on slots 4 and 5 vanishes from slot
            // 4 even when only slot 5 has a registration, because the swap takes it off as a
            // whole.
            const bool replaced = std::ranges::any_of(
                slots, [this](int other) { return other >= 0 && GetRegisteredItem(other).m_index != 0; });
            if (replaced) {
                continue;
            }
        }
        storeLook(slot, item);
        view = { registered ? ESlotLook::Registered : ESlotLook::Worn, item };
    }
    return views;
}

void UISwapEquipmentWnd::DrawSlots()
{
    std::array<int, 4> looks {};
    const std::array<SSlotView, 10> views = SlotViews(looks);
    for (int slot = 0; slot < 10; ++slot) {
        const SSlotView& view = views[std::size_t(slot)];
        const SSwapPlace icon = SwapIconPlace(slot, GetWidth());
        const SSwapPlace name = SwapNamePlace(slot, GetWidth());
        if (view.look == ESlotLook::Registered) {
            DrawItemIcon(icon.x, icon.y, &view.item, false);
        } else if (view.look == ESlotLook::Worn) {
            CBitmapRes* bitmap = InstanceCResMgr().GetAs<CBitmapRes>(
                g_clientState.GetItemIconPath(view.item.m_itemId, view.item.m_isIdentified != 0));
            DrawTintedBitmap(kSwapGreyTint, icon.x, icon.y, bitmap, true, false);
        } else {
            continue;
        }
        DrawItemNameWrapped(name.x, name.y, kSwapNameWidth, view.item, kSwapFontSize);
    }
    // Uses the looks gathered in the same pass as the icons, so the figure wears the mixture of
    // registered and worn items shown around it.
    DrawPreview(looks);
}

UISwapEquipmentWnd::SPreviewValues UISwapEquipmentWnd::PreviewValues(const std::array<int, 4>& looks)
{
    CClientState& state = g_clientState;
    // Sex, job, body and head are the character's present ones; only the four looks come from the
    // swap.
    return { state.GetCharSex(), std::int16_t(state.m_job), state.m_own.m_lookType13, state.m_head, looks };
}

void UISwapEquipmentWnd::DrawPreview(const std::array<int, 4>& looks)
{
    const CClientState& state = g_clientState;
    const SPreviewValues v = PreviewValues(looks);
    FuncDrawWNDChar draw(this, GetWidth() / 2 + 1, GetHeight() - 53, v.sex, v.job, v.body, v.head, v.looks[0],
        v.looks[1], v.looks[2], v.looks[3], 0, 0, state.m_bodyPalette, state.m_headPalette, 0, 0, int(m_createdMs));
    draw.Draw(0);
}

void UISwapEquipmentWnd::OnDraw()
{
    ClearDC(kSwapClearColor);
    DrawBitmap(0, 0, InstanceCResMgr().GetAs<CBitmapRes>(m_set == kMainSet ? kSwapMainBackground : kSwapSpecialBackground),
        false);
    TextOutCentered(0, 4, GetMsgString(kSwapTitleMsg), 2 * 140, 0, kSwapFontSize, kSwapTitleColor);
    DrawSlots();
    const SItemInfo ammo = g_clientState.GetItemByIndex(g_clientState.m_swapAmmoIndex);
    // Both tests are needed: an index can be set while the lookup for it gives an empty item.
    if (g_clientState.m_swapAmmoIndex != 0 && ammo.m_index != 0) {
        const SSwapPlace icon = SwapIconPlace(kAmmoSlot, GetWidth());
        const SSwapPlace name = SwapNamePlace(kAmmoSlot, GetWidth());
        DrawItemIcon(icon.x, icon.y, &ammo, false);
        DrawItemName(name.x, name.y, ammo, 0, false);
    }
}

void UISwapEquipmentWnd::OnLBtnDown(int x, int y)
{
    const SItemInfo item = HitTestItem(x, y);
    if (item.m_index == 0 || item.m_count <= 0) {
        return;
    }
    // Linking the item does not end the press; the drag below starts as well.
    if (IsWindowKeyHeld(plat::VK_SHIFT) && item.m_isIdentified != 0 && GetUIHost().GetFocusEdit()) {
        RouteItemLinkToFocus(item);
    }
    if (IGameModeView* view = GetGameModeView()) {
        // The drag kind carries which set the item came from, and the whole count goes with it.
        view->BeginItemDrag(m_set == kMainSet ? kMainSetDragKind : kSpecialSetDragKind, item, item.m_count,
            FirstSlotOf(item));
    }
}

void UISwapEquipmentWnd::OnLBtnDblClk(int x, int y)
{
    SItemInfo item = HitTestItem(x, y);
    if (item.m_index == 0 || item.m_count <= 0) {
        return;
    }
    if (IsWindowKeyHeld(plat::VK_CONTROL)) {
        // The message carries the address of a local copy, which is valid only during the call; a
        // receiver that needs the item later must copy it.
        SendModeMsg(kSwapOneMsg, reinterpret_cast<std::intptr_t>(&item));
    } else {
        // The last value tells the sets apart: 1 for the special set, 0 for the main set.
        SendModeMsg(kRemoveMsg, FirstSlotOf(item), m_set == kSpecialSet ? 1 : 0);
    }
}

void UISwapEquipmentWnd::OnRBtnDown(int x, int y)
{
    SItemInfo item = HitTestItem(x, y);
    if (item.m_index == 0) {
        return;
    }
    if (UIWindow* info = GetUIHost().MakeWindow(kSwapItemInfoWnd)) {
        // As with the double click, the item behind this pointer ends with the method.
        info->SendMsg(this, kSwapItemInfoMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

std::string UISwapEquipmentWnd::BalloonText(const SItemInfo& item)
{
    const std::string name = item.GetFullName();
    const int options = item.m_optionCount;
    // The count is tested first: 3 pieces with 2 options use the message with both numbers, while
    // a single piece without options shows its bare name.
    if (item.m_count > 1) {
        return options > 0 ? FormatMsg(kSwapOptionCountNameMsg, name, options, item.m_count)
                           : FormatMsg(kSwapCountNameMsg, name, item.m_count);
    }
    return options > 0 ? FormatMsg(kSwapOptionNameMsg, name, options) : name;
}

void UISwapEquipmentWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = HitTestItem(x, y);
    if (item.m_index == 0) {
        return;
    }
    int balloonX = x >= 170 ? 175 : x >= 106 ? GetWidth() / 2 - 20 : 6;
    // Snaps to the row, so the balloon stays put while the mouse moves within it: y 110 is 10 into
    // the row that starts at 100, which gives 110 - 10 - 19 = 81. The hit test has already ruled
    // out a y above the first row, so the remainder is not negative.
    int balloonY = y - (y - kSwapRowTop) % kSwapRowPitch - 19;
    GetGlobalCoor(balloonX, balloonY);
    GetUIHost().ShowBalloonText(BalloonText(item), balloonX, balloonY, CClientState::GetItemNameColor(item), false);
}

void UISwapEquipmentWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    // While the trade window is open the drop is left to the frame window, as is a missing record.
    if (!drag || GetUIHost().GetWindow(kSwapTradeWnd)) {
        UIFrameWnd::OnDropItem(x, y, drag);
        return;
    }
    SItemInfo item;
    switch (drag->m_kind) {
    case kInventoryDragKind: item = g_clientState.GetItemByIndex(drag->m_index); break;
    case kWornMainDragKind: item = g_clientState.GetEquipItem(drag->m_slot); break;
    case kWornSpecialDragKind: item = g_clientState.GetCostumeEquipItem(drag->m_slot); break;
    // An unknown kind leaves the item empty, so nothing is registered and only the end of the drag
    // is sent.
    default: break;
    }
    if (item.m_index != 0) {
        const bool worn = drag->m_kind == kWornMainDragKind || drag->m_kind == kWornSpecialDragKind;
        // Tested before the worn case, so ammunition is registered by its index even when it is
        // dragged from a worn slot.
        if (IsSwapAmmoType(item.m_itemType)) {
            SendModeMsg(kRegisterMsg, drag->m_index, item.m_location);
        } else if (worn) {
            SendModeMsg(kSwapOneMsg, reinterpret_cast<std::intptr_t>(&item));
        } else if (item.m_location != 0 && item.m_isIdentified != 0 && item.m_wearLocation == 0) {
            SendModeMsg(kRegisterMsg, drag->m_index, item.m_location);
        }
    }
    // Sent whether or not the item was accepted, so a refused drop ends the drag too.
    SendModeMsg(kEndDragMsg);
}

std::intptr_t UISwapEquipmentWnd::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t,
    std::intptr_t, std::intptr_t)
{
    if (message == kButtonMsg && value1 == kCancelButtonId) {
        g_clientState.SetEquipExtraPanelOpen(false);
        // The equipment window, if open, gets the change button's id as though its own button had
        // been pressed; the open flag is already cleared by then.
        if (UIWindow* equip = GetUIHost().GetWindow(kSwapEquipWnd)) {
            equip->SendMsg(this, kButtonMsg, kChangeButtonId, 0, 0, 0);
        }
    } else if (message == kButtonMsg && value1 == kChangeButtonId) {
        IGameModeView* view = GetGameModeView();
        // The view can refuse the change, and without a view the request goes out. The cooldown is
        // not tested here; the button only shows it.
        if (!view || !view->RefuseSwapSetChange()) {
            SendModeMsg(kSwapAllMsg);
        }
    } else if (message == 60) {
        InvalidateAll();
    }
    // Nothing is handed to the frame window, so other messages end here without effect.
    return 0;
}
