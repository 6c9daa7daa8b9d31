/*
 * Runs the box from opening to the make request. SetBoxItem has the script define the ingredients
 * and the list build its rows; puts then move from the list into m_chosen by the move button or a
 * drop, and go back by a double click or the give-back message. m_chosen is the one record of what
 * is in the box: drawing, hit tests, the button states and the request packet all read it.
 * OnCreate has to run before SetBoxItem, which uses the list.
 */
#include "windows/content/uitavineboxwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/content/optionitemname.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kTvSlotSize = 24;
constexpr int kTvSlotStep = 34;
constexpr int kTvSlotBalloonRise = 20;
constexpr std::uint32_t kTvCountColor = 0xFFFFFF;

} // namespace

UITavineBoxWnd::UITavineBoxWnd()
    : UITavineBoxBase(kWindowId, kMakeButtonId, kClosePacket)
{
}

// The script callback has no window to hand, so the box is looked up by id; the cast gives null
// when none is open.
void UITavineBoxWnd::AddIngredientToOpenBox(int itemId, int count)
{
    if (auto* box = dynamic_cast<UITavineBoxWnd*>(GetUIHost().GetWindow(kWindowId))) {
        box->AddIngredient(itemId, count);
    }
}

void UITavineBoxWnd::OnCreate(int width, int /*height*/)
{
    m_list = new UITavineBox_IngredientListWnd;
    MakeChildren(m_list, width);
}

void UITavineBoxWnd::OnDestroy()
{
    m_chosen.clear();
    UITavineBoxBase::OnDestroy();
}

void UITavineBoxWnd::SetBoxItem(std::int32_t boxItemId)
{
    m_boxItemId = boxItemId;
    const SItemInfo boxItem = g_clientState.FindItemByItemId(boxItemId, false);
    m_title = boxItem.GetItemId() != 0 ? MakeItemNameParts(boxItem, false, true).text : std::string();
    CLuaBridge* lua = MainLuaBridge();
    // Without a script the title is still set, but the rows, range and need count stay as they
    // were.
    if (!lua) {
        return;
    }
    lua->CallTableFunc(kScriptTable, "set_resource_item_list", "d", boxItemId);
    // Seeded with the list's current range, so a bound the script leaves unwritten keeps its
    // value.
    int minRefine = m_list->GetMinRefine();
    int maxRefine = m_list->GetMaxRefine();
    lua->CallTableFunc(kScriptTable, "get_min_need_refine", "d>d", boxItemId, &minRefine);
    lua->CallTableFunc(kScriptTable, "get_max_need_refine", "d>d", boxItemId, &maxRefine);
    m_list->SetRefineRange(minRefine, maxRefine);
    // Rows are built only after the definitions and the refine range are in, since both decide
    // which rows appear and which are disabled.
    m_list->SendMsg(this, UITavineIngredientList::kBuildMsg, 0, 0, 0, 0);
    lua->CallTableFunc(kScriptTable, "get_need_item_count", "d>d", boxItemId, &m_needCount);
    lua->CallTableFunc(kScriptTable, "get_need_source_string", "d>s", boxItemId, &m_needText);
}

void UITavineBoxWnd::AddIngredient(int itemId, int count)
{
    m_list->AddDefinition(itemId, count);
}

bool UITavineBoxWnd::AddChosenItem(int itemIndex, int count)
{
    // An inventory index can fill one slot only, which lets RemoveChosen and the give-back message
    // identify a slot by index alone.
    if (m_chosen.size() >= kMaxChosen
        || std::any_of(m_chosen.begin(), m_chosen.end(),
            [itemIndex](const SItemInfo& item) { return item.m_index == itemIndex; })) {
        return false;
    }
    SItemInfo item = g_clientState.GetItemByIndex(itemIndex);
    if (item.GetItemId() == 0) {
        return false;
    }
    // The record is a copy, so its count becomes the size of the put: 10 taken from a stack of 50
    // shows and sends 10. The name is made once here for the hover balloon.
    item.m_count = count;
    item.SetAuxText(MakeOptionItemName(*this, item));
    m_chosen.push_back(item);
    Invalidate();
    return true;
}

// The layout depends on how many are chosen. Up to five sit in one row at y 162; from six on, the
// first five move to y 152 and the rest go to y 183. With seven chosen, slot 2 is at (93, 152) and
// slot 6 at (76, 183). Index n is accepted too, as the place after the last item.
std::pair<int, int> UITavineBoxWnd::GetSlotPos(int i) const
{
    const int n = int(m_chosen.size());
    if (i < 0 || i > n) {
        return { 0, 0 };
    }
    if (i >= 5) {
        return { 42 + (i % 5) * kTvSlotStep, 183 };
    }
    return n <= 5 ? std::pair { 33 + i * kTvSlotStep, 162 } : std::pair { 25 + i * kTvSlotStep, 152 };
}

int UITavineBoxWnd::ChosenSlotAt(int x, int y) const
{
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        const auto [slotX, slotY] = GetSlotPos(int(i));
        // Both edges count as inside; slots are 34 apart, so neighbours still do not overlap.
        if (x >= slotX && x <= slotX + kTvSlotSize && y >= slotY && y <= slotY + kTvSlotSize) {
            return int(i);
        }
    }
    return -1;
}

SItemInfo UITavineBoxWnd::HitTestChosen(int x, int y) const
{
    const int slot = ChosenSlotAt(x, y);
    return slot >= 0 ? m_chosen[std::size_t(slot)] : SItemInfo {};
}

void UITavineBoxWnd::RequestMake()
{
    // An 8-byte head (opcode, length, box item id) is followed by 4 bytes for each item, index
    // then count. Three items make 20 bytes, the last at offsets 16 and 18.
    const std::size_t length = 8 + 4 * m_chosen.size();
    CPacketWriter packet(kMakeRequest, length);
    packet.U16(2, std::uint16_t(length));
    packet.U32(4, std::uint32_t(m_boxItemId));
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        packet.U16(8 + 4 * i, std::uint16_t(m_chosen[i].m_index));
        packet.U16(10 + 4 * i, std::uint16_t(m_chosen[i].m_count));
    }
    SendWindowVariablePacket(packet.Take());
    // Waiting also stops OnProcess from ungreying the make button on the next frame.
    SetWaiting(true);
}

void UITavineBoxWnd::TakeSelectedRow()
{
    const UITavineIngredientRow* row = m_list->FindSelectedRow();
    if (!row || row->IsDisabled()) {
        return;
    }
    // Read before the message, so nothing depends on the row once the list has handled the put. A
    // negative answer means the put was refused.
    const int index = row->GetItemIndex();
    const int putCount = row->GetPutCount();
    if (m_list->SendMsg(this, UITavineBox_IngredientListWnd::kUsePutMsg, index, 0, 0, 0) >= 0) {
        AddChosenItem(index, putCount);
    }
}

void UITavineBoxWnd::RemoveChosen(int itemIndex)
{
    const auto found = std::find_if(
        m_chosen.begin(), m_chosen.end(), [itemIndex](const SItemInfo& item) { return item.m_index == itemIndex; });
    if (found != m_chosen.end()) {
        // Later items move down one slot, and the layout may return to a single row.
        m_chosen.erase(found);
        Invalidate();
    }
}

void UITavineBoxWnd::OnDraw()
{
    DrawHeader("bg_tavine.bmp", 33, 160);
    TextOutCentered(98, 76, std::to_string(m_chosen.size()), 14, 0, 11, kTvCountColor);
    TextOutCentered(115, 76, std::to_string(m_needCount), 14, 0, 11, kTvCountColor);
    CBitmapRes* shadow = GetUIBitmap(TavineBitmapName("shadow_item_off.bmp"));
    for (std::size_t i = 0; i < m_chosen.size(); ++i) {
        const auto [x, y] = GetSlotPos(int(i));
        // The shadow goes first so that the icon lies over it.
        DrawBitmap(x - 4, y + 11, shadow, true);
        DrawItemIconWithCount(x, y, &m_chosen[i], false, false);
    }
    m_notice.Draw(*this, plat::Ms32());
}

void UITavineBoxWnd::OnProcess()
{
    // The move button is touched only when its state has to change: a selected row with room left
    // ungreys it, and losing the selection greys it.
    const bool rowSelected = m_list->FindSelectedRow() != nullptr;
    if (rowSelected && m_moveButton->IsDisabled() && HasRoomForPut()) {
        m_moveButton->SetGreyed(false);
    } else if (!rowSelected && !m_moveButton->IsDisabled()) {
        m_moveButton->SetGreyed(true);
    }
    if (!m_waiting) {
        // The count must match exactly: with a need of 3, two chosen items keep the button greyed.
        m_makeButton->SetGreyed(int(m_chosen.size()) != m_needCount);
    }
    m_notice.Expire(plat::Ms32());
}

void UITavineBoxWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const SItemInfo item = HitTestChosen(x, y);
    if (item.GetItemId() == 0) {
        return;
    }
    if (IGameModeView* view = GetGameModeView()) {
        // Starting a drag leaves the item in m_chosen; it goes only when a give-back message
        // arrives.
        view->BeginItemDrag(kTavineSlotDragKind, item, item.m_count, -1);
    }
}

void UITavineBoxWnd::OnLBtnDblClk(int x, int y)
{
    const SItemInfo item = HitTestChosen(x, y);
    // The item leaves the box only if the list takes its row back; otherwise it would vanish from
    // both.
    if (item.GetItemId() != 0 && m_list->AddCandidate(item.m_index)) {
        SendMsg(this, kTavineGiveBackMsg, item.m_index, 0, 0, 0);
    }
}

void UITavineBoxWnd::OnMouseHover(int x, int y)
{
    const int slot = ChosenSlotAt(x, y);
    if (slot < 0) {
        return;
    }
    auto [slotX, slotY] = GetSlotPos(slot);
    slotY -= kTvSlotBalloonRise;
    // Slot places are relative to the window, while the balloon needs global ones.
    GetGlobalCoor(slotX, slotY);
    GetUIHost().ShowBalloonText(m_chosen[std::size_t(slot)].GetAuxText(), slotX, slotY, 0xFFFFFFFF, false);
}

void UITavineBoxWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = HitTestChosen(x, y);
    if (item.GetItemId() != 0) {
        ShowSlotItemInfo(item);
    }
}

void UITavineBoxWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* item)
{
    if (item && item->m_kind == kTavineRowDragKind && HasRoomForPut()) {
        const int index = item->m_index;
        const int count = item->m_count;
        if (m_list->SendMsg(this, UITavineBox_IngredientListWnd::kUsePutMsg, index, 0, 0, 0) >= 0) {
            AddChosenItem(index, count);
        }
    }
    // Sent whatever was dropped, even null or a refused put, so that the drag always ends.
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

std::intptr_t UITavineBoxWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg && value1 == kMakeButtonId) {
        RequestMake();
    } else if (message == kButtonMsg && value1 == kMoveButtonId) {
        TakeSelectedRow();
    } else if (message == kTavineGiveBackMsg) {
        // Handled fully here, whereas the make and move presses also go on to the base class.
        RemoveChosen(int(value1));
        return 0;
    }
    return UITavineBoxBase::SendMsg(sender, message, value1, value2, value3, value4);
}
