/*
 * Lets the player pick one item as the target of an upgrade and sends the request for it. Opening
 * the box loads limits and definitions from the script and then builds the list. Button, double
 * click and drop all end in TakeTarget or GiveBackTarget, which move an item between list and slot
 * so that it is in one place at a time. A target index of 0 means an empty slot, and drawing,
 * input and the make button all depend on that.
 */
#include "windows/content/uitavineupgradeboxwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/content/optionitemname.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kTvTargetLeft = 101;
constexpr int kTvTargetTop = 165;
constexpr int kTvTargetSize = 24;
constexpr int kTvTargetBalloonY = 145;

} // namespace

UITavineUpgradeBoxWnd::UITavineUpgradeBoxWnd()
    : UITavineBoxBase(kWindowId, kMakeButtonId, kClosePacket)
{
}

// The script callback has no window to hand, so the open box is looked up by its id.
void UITavineUpgradeBoxWnd::AddIngredientToOpenBox(int itemId)
{
    if (auto* box = dynamic_cast<UITavineUpgradeBoxWnd*>(GetUIHost().GetWindow(kWindowId))) {
        box->AddIngredient(itemId);
    }
}

// Both edges belong to the slot: x 101 to 125 and y 165 to 189, relative to the window.
bool UITavineUpgradeBoxWnd::IsInTargetSlot(int x, int y)
{
    return x >= kTvTargetLeft && x <= kTvTargetLeft + kTvTargetSize && y >= kTvTargetTop
        && y <= kTvTargetTop + kTvTargetSize;
}

void UITavineUpgradeBoxWnd::OnCreate(int width, int /*height*/)
{
    // SetBoxItem and OnProcess use the list without a null check, so this has to run before them.
    m_list = new UITavineUpgradeBox_IngredientListWnd;
    MakeChildren(m_list, width);
}

void UITavineUpgradeBoxWnd::OnDestroy()
{
    m_target = SItemInfo {};
    UITavineBoxBase::OnDestroy();
}

// The order is binding: AddCandidate tests the refine range, the option minimum and the
// definitions, so all three must be in place before the build message. Without a script bridge
// only the id and title are set.
void UITavineUpgradeBoxWnd::SetBoxItem(std::int32_t boxItemId)
{
    m_boxItemId = boxItemId;
    SItemInfo boxItem;
    boxItem.SetItemId(boxItemId);
    m_title = MakeItemNameParts(boxItem, false, true).text;
    CLuaBridge* lua = MainLuaBridge();
    if (!lua) {
        return;
    }
    // Starting from the current range means that a script call which writes nothing leaves that
    // limit as it was.
    int minRefine = m_list->GetMinRefine();
    int maxRefine = m_list->GetMaxRefine();
    lua->CallTableFunc(kScriptTable, "get_min_need_refine", "d>d", boxItemId, &minRefine);
    lua->CallTableFunc(kScriptTable, "get_max_need_refine", "d>d", boxItemId, &maxRefine);
    m_list->SetRefineRange(minRefine, maxRefine);
    lua->CallTableFunc(kScriptTable, "get_min_need_option_num", "d>d", boxItemId, &m_minOptionCount);
    m_list->SetMinOptionCount(m_minOptionCount);
    lua->CallTableFunc(kScriptTable, "set_resource_item_list", "d", boxItemId);
    m_list->SendMsg(this, UITavineIngredientList::kBuildMsg, 0, 0, 0, 0);
    lua->CallTableFunc(kScriptTable, "get_need_source_string", "d>s", boxItemId, &m_needText);
}

void UITavineUpgradeBoxWnd::AddIngredient(int itemId)
{
    // The count of 0 is unused: this box's rows are set up with a put count of 1.
    m_list->AddDefinition(itemId, 0);
}

void UITavineUpgradeBoxWnd::TakeTarget(int itemIndex)
{
    // The slot is tested first because TakeRow has effects of its own: it may tell notes and it
    // hides the row.
    if (HasTarget() || !m_list->TakeRow(itemIndex)) {
        return;
    }
    // Read afresh from the inventory, not from the row's copy; if the item is gone, the slot stays
    // empty.
    SItemInfo item = g_clientState.GetItemByIndex(itemIndex);
    if (item.GetItemId() != 0) {
        item.SetAuxText(MakeOptionItemName(*this, item));
        m_target = item;
    }
    Invalidate();
}

void UITavineUpgradeBoxWnd::GiveBackTarget(int itemIndex)
{
    // The index must match, so a message about another item cannot empty the slot.
    if (!HasTarget() || m_target.m_index != itemIndex) {
        return;
    }
    m_target = SItemInfo {};
    Invalidate();
    // The item is judged again as it now is in the inventory; it gets a new row only if it still
    // qualifies.
    m_list->AddCandidate(itemIndex);
}

void UITavineUpgradeBoxWnd::RequestUpgrade()
{
    const std::int32_t boxItemId = m_boxItemId;
    const int index = m_target.m_index;
    // Of the 8 bytes, the box id fills 2 to 5 and the inventory index 6 and 7, cut to 16 bits.
    // Bytes 0 and 1 are not written here.
    SendWindowTablePacket(kUpgradeRequest, 8, [boxItemId, index](CPacketWriter& packet) {
        packet.U32(2, std::uint32_t(boxItemId));
        packet.U16(6, std::uint16_t(index));
    });
    SetWaiting(true);
}

void UITavineUpgradeBoxWnd::OnDraw()
{
    DrawHeader("bg_tavineUpgrade.bmp", 35, 156);
    if (HasTarget()) {
        DrawItemIcon(kTvTargetLeft, kTvTargetTop, &m_target, false);
    }
    m_notice.Draw(*this, plat::Ms32());
}

void UITavineUpgradeBoxWnd::OnProcess()
{
    const bool rowSelected = m_list->FindSelectedRow() != nullptr;
    // With a target in the slot and another row selected, neither branch runs and the button keeps
    // its state. Pressing it then does nothing, as TakeTarget refuses a second target.
    if (rowSelected && m_moveButton->IsDisabled() && !HasTarget()) {
        m_moveButton->SetGreyed(false);
    } else if (!rowSelected) {
        m_moveButton->SetGreyed(true);
    }
    // While the box waits, the make button is left alone; otherwise it would be enabled again here
    // as long as a target is set.
    if (!m_waiting) {
        m_makeButton->SetGreyed(!HasTarget());
    }
    m_notice.Expire(plat::Ms32());
}

void UITavineUpgradeBoxWnd::OnLBtnDown(int x, int y)
{
    // Only presses in the title bar reach the base class; below it a press can do no more than
    // start a drag of the target.
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (HasTarget() && IsInTargetSlot(x, y)) {
        if (IGameModeView* view = GetGameModeView()) {
            view->BeginItemDrag(kTavineSlotDragKind, m_target, 1, -1);
        }
    }
}

void UITavineUpgradeBoxWnd::OnLBtnDblClk(int x, int y)
{
    if (HasTarget() && IsInTargetSlot(x, y)) {
        // The index is passed by value, so it stays valid when GiveBackTarget clears m_target.
        SendMsg(this, kTavineGiveBackMsg, m_target.m_index, 0, 0, 0);
    }
}

void UITavineUpgradeBoxWnd::OnMouseHover(int x, int y)
{
    if (!HasTarget() || !IsInTargetSlot(x, y)) {
        return;
    }
    int balloonX = kTvTargetLeft;
    // 20 pixels above the slot's top edge; the text is the name stored by TakeTarget.
    int balloonY = kTvTargetBalloonY;
    GetGlobalCoor(balloonX, balloonY);
    GetUIHost().ShowBalloonText(m_target.GetAuxText(), balloonX, balloonY, 0xFFFFFFFF, false);
}

void UITavineUpgradeBoxWnd::OnRBtnDown(int x, int y)
{
    if (HasTarget() && IsInTargetSlot(x, y)) {
        ShowSlotItemInfo(m_target);
    }
}

void UITavineUpgradeBoxWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* item)
{
    if (item && item->m_kind == kTavineRowDragKind && !HasTarget()) {
        SendMsg(this, kTakeTargetMsg, item->m_index, 0, 0, 0);
    }
    // Sent for refused drops too, so that the drag ends in either case.
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

std::intptr_t UITavineUpgradeBoxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // These numbers are the box's own: 23 sets the box item here but builds rows in the list.
    // Button messages go on to the base class, while the other three end here.
    switch (message) {
    case kButtonMsg:
        if (value1 == kMoveButtonId) {
            if (const UITavineIngredientRow* row = m_list->FindSelectedRow()) {
                SendMsg(this, kTakeTargetMsg, row->GetItemIndex(), 0, 0, 0);
            }
        } else if (value1 == kMakeButtonId && HasTarget()) {
            RequestUpgrade();
        }
        break;
    case kSetBoxMsg:
        SetBoxItem(std::int32_t(value1));
        return 0;
    case kTakeTargetMsg:
        TakeTarget(int(value1));
        return 0;
    case kTavineGiveBackMsg:
        GiveBackTarget(int(value1));
        return 0;
    default:
        break;
    }
    return UITavineBoxBase::SendMsg(sender, message, value1, value2, value3, value4);
}
