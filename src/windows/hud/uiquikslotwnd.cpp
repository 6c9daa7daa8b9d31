/*
 * Shows a short row of shortcut slots holding skills or items, and lets the player fill, drag,
 * inspect and use them. The stored slots live in the client state; Refresh copies those that can
 * currently be shown into m_entries, and drawing, tooltips, drags and use read that copy. A drop
 * therefore writes the client state first and then sends the refresh message. Pointer handlers
 * turn a position into a slot with HitTestSlot and into an entry with SlotAt. Cooldown gauges are
 * kept per cooldown group outside the window, so a drop must move or remove them too.
 */
#include "windows/hud/uiquikslotwnd.h"

#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"
#include "world/cooltimermgr.h"

#include <algorithm>
#include <string>

int UIQuikSlotWnd::HitTestSlot(int x, int y) const
{
    if (y < 0 || y > kSlotBottom || x < 0 || (x > kSlotsRight && x < m_width)) {
        return -1;
    }
    // Integer division rounds toward zero, so a point less than one pitch left of kSlotLeft still
    // gives slot 0: the left margin counts as part of the first slot.
    const int slot = (x - kSlotLeft) / kSlotPitch;
    if (slot >= kSlots) {
        return -1;
    }
    // The last kSlotPitch - kSlotWidth pixels of each pitch are the gap after a slot and hit
    // nothing.
    return x <= slot * kSlotPitch + kSlotLeft + kSlotWidth - 1 ? slot : -1;
}

int UIQuikSlotWnd::GetSlotX(int slot)
{
    return slot == 0 || slot == 1 ? kIconLeft + kSlotPitch * slot : -1;
}

// Null for -1 or any index out of range, so callers may pass HitTestSlot's result unchecked. The
// pointer leads into m_entries, whose contents the next Refresh rewrites.
const SShortcutEntry* UIQuikSlotWnd::SlotAt(int slot) const
{
    return slot >= 0 && slot < kSlots ? &m_entries[std::size_t(slot)] : nullptr;
}

void UIQuikSlotWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    if (drag) {
        // A slot of the bar is no slot of the quick slots.
        const int sourceSlot = drag->m_kind == kQuickSlotDragKind ? drag->m_slot : -1;
        if (drag->m_isSkill != 0) {
            DropSkill(x, y, *drag, sourceSlot);
        } else if (drag->m_kind != kRefusedDragKind) {
            DropItem(x, y, *drag, sourceSlot);
        }
    }
    // Sent on every path, also for a null, refused or rejected drag, so the drag always gets its
    // end message.
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIQuikSlotWnd::DropSkill(int x, int y, const SItemDragRecord& drag, int sourceSlot)
{
    const int slot = HitTestSlot(x, y);
    if (slot != -1) {
        const SSkillInfo record = g_clientState.GetSkillInfo(drag.m_index);
        // An unknown or unlearned skill leaves both the stored slots and the gauges as they were.
        if (record.m_valid == 0 || record.m_level == 0) {
            return;
        }
        g_clientState.SetSpareShortcutEntry(1, record.m_skillId, drag.m_skillLevel, slot);
        // The target's gauge belongs to the entry being replaced. A skill dropped back on its own
        // slot keeps its gauge.
        if (sourceSlot != slot) {
            RemoveFirstGaugeOnSlot(&SShortcutCooldown::quickSlotGauges, slot);
        }
        // While the skill is cooling down, its gauge follows it from the source slot, with slot
        // and x changed together. With no gauge on the source slot, as when the skill comes from
        // elsewhere, this group's gauge already at the target's x is erased instead.
        SShortcutCooldown* group = FindCooldownGroup(record.m_skillId);
        if (group && IsCooldownRunning(*group, CCooltimerMgr::Now())) {
            auto& gauges = group->quickSlotGauges;
            const auto source = std::find_if(gauges.begin(), gauges.end(),
                [sourceSlot](const SCooldownGauge& g) { return g.place.slot == sourceSlot; });
            if (source != gauges.end()) {
                source->place.slot = slot;
                source->place.x = GetSlotX(slot);
            } else {
                const auto there = std::find_if(gauges.begin(), gauges.end(),
                    [slot](const SCooldownGauge& g) { return g.place.x == GetSlotX(slot); });
                if (there != gauges.end()) {
                    gauges.erase(there);
                }
            }
        }
    } else if (sourceSlot != -1) {
        // A skill dragged out of a quick slot and released beside the slots empties its source
        // slot, gauge included.
        RemoveSkillGaugeOnSlot(&SShortcutCooldown::quickSlotGauges, drag.m_index, sourceSlot);
        g_clientState.SetSpareShortcutEntry(1, 0, 0, sourceSlot);
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    Invalidate();
}

void UIQuikSlotWnd::DropItem(int x, int y, const SItemDragRecord& drag, int sourceSlot)
{
    // The drag names one item by index, but the slot stores its item id, so later lookups find
    // whichever item has that id.
    const SItemInfo item = g_clientState.GetItemByIndex(drag.m_index);
    if (item.m_index == 0 || item.m_isIdentified == 0 || !IsSlotItemAccepted(item)) {
        return;
    }
    const int slot = HitTestSlot(x, y);
    // Released beside the slots, an item changes nothing, unlike a skill, which leaves its source
    // slot.
    if (slot == -1) {
        return;
    }
    g_clientState.SetSpareShortcutEntry(0, item.ItemIdNumber(), 0, slot);
    if (sourceSlot != slot) {
        RemoveFirstGaugeOnSlot(&SShortcutCooldown::quickSlotGauges, slot);
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    Invalidate();
}

void UIQuikSlotWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_placement);
}

void UIQuikSlotWnd::OnDraw()
{
    DrawBackground(0, 0, kBackgroundName);
    if (m_hoveredSlot >= 0 && m_hoveredSlot < kSlots) {
        DrawBox(kSlotPitch * m_hoveredSlot + kIconLeft, kIconTop, 24, 24, kHoverColor);
    }
    std::vector<SIconPlace>& drawn = g_clientState.m_quickSlotIconPlaces;
    // The list lives in the client state and outlasts the draw, so it is emptied before being
    // filled again. Only skills with a valid record enter it; item slots get no cooldown pie.
    drawn.clear();
    for (int slot = 0; slot < kSlots; ++slot) {
        const SShortcutEntry& entry = m_entries[std::size_t(slot)];
        if (entry.id == 0) {
            continue;
        }
        const int id = static_cast<int>(entry.id);
        const int x = GetSlotX(slot);
        if (entry.kind != 0) {
            const SSkillInfo record = g_clientState.GetSkillInfo(id);
            if (record.m_valid != 0) {
                DrawSlotSkillIcon(*this, x, kIconTop, record);
                if (entry.level != 0) {
                    TextOutWithOutline(
                        19 + kSlotPitch * slot, 20, std::to_string(entry.level), 0, kBlack, kWhite, 0, 11);
                }
                drawn.push_back({ id, slot, x, kIconTop });
            }
        } else if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
            DrawItemIconWithCount(x, kIconTop, &item, false, false);
        }
    }
    // Drawn last so that the pies lie over the icons.
    DrawCooldownPies(*this, drawn, &SShortcutCooldown::quickSlotGauges, kSlotRowHeight + 4);
}

void UIQuikSlotWnd::OnLBtnDown(int x, int y)
{
    if (x >= kDragAreaLeft && x < m_width) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    IGameModeView* mode = GetGameModeView();
    const int slot = HitTestSlot(x, y);
    const SShortcutEntry* entry = SlotAt(slot);
    if (IsReplayPlaying() || !mode || !entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    if (entry->kind != 0) {
        const SSkillInfo record = g_clientState.GetSkillInfo(id);
        if (IsUsableSkill(record)) {
            // The kind and slot passed here let OnDropItem recognise a drag that began in this
            // window.
            mode->BeginSkillDrag(kQuickSlotDragKind, id, record.m_idName, entry->level, slot);
        }
    } else if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
        mode->BeginItemDrag(kQuickSlotDragKind, item, item.m_count, slot);
    }
}

void UIQuikSlotWnd::OnLBtnDblClk(int x, int y)
{
    const int slot = HitTestSlot(x, y);
    const SShortcutEntry* entry = SlotAt(slot);
    if (g_clientState.GetKeyedValue(kSlotUseLockKey) > 0 || !entry) {
        return;
    }
    // The kind is tested too, because an item id may equal the skill's number. An empty slot also
    // gets past the checks above, and UseSlot then ignores it.
    if (entry->kind != 0 && entry->id == kCountedSkill) {
        g_clientState.SetKeyedValue(kCountedSkillKey, g_clientState.GetKeyedValue(kCountedSkillKey) + 1);
    } else {
        g_clientState.ReleaseHeldHotkey();
    }
    SendMsg(this, kUseSlotMsg, slot, 0, 0, 0);
}

void UIQuikSlotWnd::OnMouseHover(int x, int y)
{
    const int slot = HitTestSlot(x, y);
    // Redraws only when the hovered slot changes, not on each hover call.
    if (slot != m_hoveredSlot) {
        m_hoveredSlot = slot;
        Invalidate();
    }
    const SShortcutEntry* entry = SlotAt(slot);
    if (!entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    std::string text;
    if (entry->kind != 0) {
        text = SlotSkillTooltip("", g_clientState.GetSkillInfo(id), entry->level);
    } else if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
        text = FormatMsg(kItemNameMsg, item.GetFullName(), item.m_count);
    }
    ShowToolTipAt(*this, text, kSlotLeft + kSlotPitch * slot, -17);
}

void UIQuikSlotWnd::OnRBtnDown(int x, int y)
{
    const SShortcutEntry* entry = SlotAt(HitTestSlot(x, y));
    if (!entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    if (entry->kind == 0) {
        if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
            ShowSlotItemInfo(item);
        }
        return;
    }
    int screenX = x;
    // Starting from y 0 gives the window's top edge on the screen, not the pointer's height. The
    // last argument tells whether that edge is below the middle: with a screen height of 768, a
    // top at 500 gives true, as 500 > 384.
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    ToggleSkillDescription(id, screenX, screenY, screenY > g_screenHeight / 2);
}

std::intptr_t UIQuikSlotWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kRefreshMsg:
        Refresh();
        return 0;
    case kLayoutMsg:
        // The record is kept because StoreInfo later passes it to StoreLayoutRecord; without one
        // the window stays where it is.
        m_placement = TakeLayoutRecord(value1, kWindowId);
        SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        if (m_placement) {
            Move(m_placement->x, m_placement->y);
        }
        return 0;
    case kUseSlotMsg:
        UseSlot(static_cast<int>(value1));
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIQuikSlotWnd::Refresh()
{
    for (int slot = 0; slot < kSlots; ++slot) {
        SShortcutEntry& shown = m_entries[std::size_t(slot)];
        // Cleared first, so a skill not learned or an item not found shows as an empty slot. The
        // stored entry is untouched and can reappear at a later refresh.
        shown.Clear();
        const SShortcutEntry& stored = g_clientState.m_spareShortcuts[std::size_t(slot)];
        const int id = static_cast<int>(stored.id);
        if (id == 0) {
            continue;
        }
        if (stored.kind != 0) {
            const SSkillInfo record = LookUpSlotSkill(id, &SShortcutCooldown::quickSlotGauges, slot);
            if (record.m_skillId == id && record.m_level != 0) {
                // The stored level counts only while the skill has a nonzero use level; otherwise
                // the current level is shown. With 3 stored and level 5 learned, the slot shows 3
                // in the first case and 5 in the second.
                const bool levelChosen = g_clientState.GetAnySkillUseLevel(id) != 0;
                shown = { 1, stored.id, levelChosen ? stored.level : static_cast<std::uint16_t>(record.m_level) };
            }
        } else if (g_clientState.FindItemByItemId(id, true).m_index != 0) {
            shown = { 0, stored.id, 0 };
        }
    }
    Invalidate();
}

void UIQuikSlotWnd::UseSlot(int slot)
{
    const SShortcutEntry* entry = SlotAt(slot);
    if (!entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    if (entry->kind == 0) {
        UseSlotItem(id, { .askBeforeBoundBox = false, .unequipBeforeAmmo = true });
        return;
    }
    // The record is fetched anew, since the skill may have changed after the last Refresh.
    const SSkillInfo record = g_clientState.GetSkillInfo(id);
    if (IsUsableSkill(record)) {
        UseSlotSkill(record, entry->level);
    }
}
