/*
 * Decides which inventory items may become an upgrade target and passes the player's choice to the
 * box. A request climbs from row to list to box, and the box then calls back into TakeRow or
 * AddCandidate to change the list. Refine and options are checked when a row is made and again
 * when it is taken, since the limits can be set anew in between.
 */
#include "appmode/modemsg.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/uihost.h"
#include "windows/content/tavineboxsupport.h"
#include "windows/content/uitavineupgradeboxwnd.h"

void UITavineUpgradeBox_IngredientInfoWnd::DrawIcon()
{
    DrawItemIcon(4, 3, &m_item, false);
}

void UITavineUpgradeBox_IngredientInfoWnd::OnLBtnDblClk(int /*x*/, int /*y*/)
{
    if (m_parent) {
        // This comes back to TakeRow, which can hide this very row while its handler is still
        // running. That works because the row only leaves the row list and remains a child.
        m_parent->SendMsg(this, UITavineUpgradeBox_IngredientListWnd::kTakeMsg, GetItemIndex(), 0, 0, 0);
    }
}

bool UITavineUpgradeBox_IngredientListWnd::AddCandidate(int itemIndex)
{
    const SItemInfo item = g_clientState.GetItemByIndex(itemIndex);
    if (item.GetItemId() == 0 || !IsRefineInRange(item.m_refineLevel) || item.m_optionCount < m_minOptionCount
        || IsBarredIngredient(item) || !FindDefinition(item.GetItemId())) {
        return false;
    }
    // A second build meets items already listed; their rows stay unchanged and still count as
    // accepted.
    if (FindRow(itemIndex)) {
        return true;
    }
    auto* row = new UITavineUpgradeBox_IngredientInfoWnd;
    row->Create(UITavineIngredientRow::kWidth, UITavineIngredientRow::kHeight);
    row->Setup(item, 1);
    AddRow(row);
    return true;
}

bool UITavineUpgradeBox_IngredientListWnd::TakeRow(int itemIndex)
{
    UITavineIngredientRow* row = FindRow(itemIndex);
    if (!row || !FindDefinition(row->GetItem().GetItemId()) || !IsRefineInRange(row->GetItem().m_refineLevel)) {
        return false;
    }
    // The notes come before the option check, so they are told even when the row is then refused.
    if (m_parent) {
        TellIngredientNotes(*m_parent, row->GetItem(), m_minRefine);
    }
    if (row->GetItem().m_optionCount < m_minOptionCount) {
        return false;
    }
    row->SetShow(0);
    // The layout unlists the hidden row, so a later give-back finds none and appends a new one.
    LayOutRows();
    return true;
}

void UITavineUpgradeBox_IngredientListWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* item)
{
    if (item && item->m_kind == kTavineSlotDragKind) {
        SendMsg(this, kGiveBackMsg, item->m_index, 0, 0, 0);
    }
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

std::intptr_t UITavineUpgradeBox_IngredientListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // The list speaks to the box in its own numbers: its 31 gives back, its 104 takes.
    if (m_parent && message == kGiveBackMsg) {
        m_parent->SendMsg(this, kTavineGiveBackMsg, value1, 0, 0, 0);
    } else if (m_parent && message == kTakeMsg) {
        m_parent->SendMsg(this, UITavineUpgradeBoxWnd::kTakeTargetMsg, value1, 0, 0, 0);
    }
    return UITavineIngredientList::SendMsg(sender, message, value1, value2, value3, value4);
}
