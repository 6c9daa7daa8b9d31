/*
 * Handles ingredients that a Tavine box takes in fixed portions from inventory stacks. A candidate
 * stack becomes a row, and the row's own copy of the item carries the count that puts have left,
 * so the list can show less than the inventory holds. A double click goes from the row through the
 * list's SendMsg to UsePut, and the box gets the chosen item only if that did not fail. A drop
 * from the box's slot runs the other way, through AddCandidate and then back to the box.
 */
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/uihost.h"
#include "windows/content/tavineboxsupport.h"
#include "windows/content/uitavineboxwnd.h"

namespace {

constexpr int kTvTooFewMsg = 2898;
constexpr int kTvRefineTooLowMsg = 2899;
constexpr int kTvRefineTooHighMsg = 3644;
constexpr std::uint32_t kTvDisabledNameColor = 0x969696;
constexpr int kTvRedTint = 1;

} // namespace

void UIIngredientInfoWnd::DrawIcon()
{
    if (m_disabled) {
        DrawItemIconTinted(kTvRedTint, 4, 3, &m_item, m_item.m_isIdentified != 0, false);
    } else {
        DrawItemIconWithCount(4, 3, &m_item, false, false);
    }
}

std::uint32_t UIIngredientInfoWnd::NameColor() const
{
    return m_disabled ? kTvDisabledNameColor : 0;
}

void UIIngredientInfoWnd::OnLBtnDblClk(int /*x*/, int /*y*/)
{
    auto* list = dynamic_cast<UITavineBox_IngredientListWnd*>(m_parent);
    if (!list) {
        return;
    }
    const int index = GetItemIndex();
    if (m_disabled) {
        list->ExplainDisabled(index);
        return;
    }
    UITavineBoxWnd* box = list->Box();
    // Room is checked first because kUsePutMsg already takes the pieces off the row; finding the
    // box full afterwards would leave them in neither place.
    if (box && box->HasRoomForPut()
        && list->SendMsg(this, UITavineBox_IngredientListWnd::kUsePutMsg, index, 0, 0, 0) >= 0) {
        box->AddChosenItem(index, m_putCount);
    }
}

UITavineBoxWnd* UITavineBox_IngredientListWnd::Box() const
{
    return dynamic_cast<UITavineBoxWnd*>(m_parent);
}

UIIngredientInfoWnd* UITavineBox_IngredientListWnd::FindInfoRow(int itemIndex) const
{
    // This list makes no other rows.
    return static_cast<UIIngredientInfoWnd*>(FindRow(itemIndex));
}

bool UITavineBox_IngredientListWnd::AddCandidate(int itemIndex)
{
    const SItemInfo item = g_clientState.GetItemByIndex(itemIndex);
    if (item.GetItemId() == 0 || IsBarredIngredient(item)) {
        return false;
    }
    const SItemInfo* definition = FindDefinition(item.GetItemId());
    if (!definition) {
        return false;
    }
    // A row still listed takes the put back. With 5 pieces and a put of 3 it was left at 2 and
    // disabled; now it returns to 5 and is enabled. A stack of exactly 3 was hidden and unlisted,
    // so no row is found and a new one is made from the inventory below.
    if (auto* row = FindInfoRow(itemIndex)) {
        row->AddCount(definition->m_count);
        row->SetDisabled(false);
        row->SetShow(1);
        row->Invalidate();
        Invalidate();
        return true;
    }
    auto* row = new UIIngredientInfoWnd;
    row->Create(UITavineIngredientRow::kWidth, UITavineIngredientRow::kHeight);
    row->Setup(item, definition->m_count);
    row->SetDisabled(item.m_count < definition->m_count || !IsRefineInRange(item.m_refineLevel));
    row->Invalidate();
    AddRow(row);
    return true;
}

// Tells the first reason that applies: count, then lower refine limit, then upper. A row disabled
// because its put is used can pass all three: 10 pieces less 3 leaves 7, so it reaches the notes
// and returns true.
bool UITavineBox_IngredientListWnd::ExplainDisabled(int itemIndex)
{
    const UITavineIngredientRow* row = FindRow(itemIndex);
    const SItemInfo* definition = row ? FindDefinition(row->GetItem().GetItemId()) : nullptr;
    UIWindow* box = m_parent;
    if (!definition || !box) {
        return false;
    }
    const SItemInfo& item = row->GetItem();
    if (item.m_count < definition->m_count) {
        SendTavineNotice(*box, FormatMsg(kTvTooFewMsg, definition->m_count));
        return false;
    }
    if (item.m_refineLevel < m_minRefine) {
        SendTavineNotice(*box, GetMsgString(kTvRefineTooLowMsg));
        return false;
    }
    if (item.m_refineLevel > m_maxRefine) {
        SendTavineNotice(*box, GetMsgString(kTvRefineTooHighMsg));
        return false;
    }
    TellIngredientNotes(*box, item, m_minRefine);
    return true;
}

// Gives -1 just for too few pieces, which SendMsg passes on without calling the base class.
std::intptr_t UITavineBox_IngredientListWnd::UsePut(int itemIndex)
{
    auto* row = FindInfoRow(itemIndex);
    const SItemInfo* definition = row ? FindDefinition(row->GetItem().GetItemId()) : nullptr;
    if (!definition) {
        return 0;
    }
    if (definition->m_count > row->GetItem().m_count) {
        if (m_parent) {
            SendTavineNotice(*m_parent, FormatMsg(kTvTooFewMsg, definition->m_count));
        }
        return -1;
    }
    row->AddCount(-definition->m_count);
    // One put per inventory stack: what is left stays listed but cannot be taken again.
    if (row->GetItem().m_count > 0) {
        row->SetDisabled(true);
    } else {
        row->SetShow(0);
    }
    row->Invalidate();
    LayOutRows();
    return 0;
}

void UITavineBox_IngredientListWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* item)
{
    // The order matters: the box is told to give its item back only after the list has accepted
    // it.
    if (item && item->m_kind == kTavineSlotDragKind && AddCandidate(item->m_index) && m_parent) {
        m_parent->SendMsg(this, kTavineGiveBackMsg, item->m_index, 0, 0, 0);
    }
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

std::intptr_t UITavineBox_IngredientListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kUsePutMsg && UsePut(int(value1)) < 0) {
        return -1;
    }
    return UITavineIngredientList::SendMsg(sender, message, value1, value2, value3, value4);
}
