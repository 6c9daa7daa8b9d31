/*
 * Turns points, drops and messages into reads and writes of the client state's shortcut entries,
 * and draws the result. BindSlots fills m_slots with pointers to those entries, and drawing,
 * dragging, tooltips and UseSlot all reach them through SlotAt. HitTestSlot is the common entry
 * for the mouse: it returns the column and leaves the row in the client state's shortcut page, so
 * it has to run before GetShortcutPage is read. A change of set, row offset or entry is followed
 * by kRefreshMsg, which binds the slots again. Cool-down gauges carry their own slot number and
 * position, so drops, set changes and row rotation adjust them separately from the entries.
 */
#include "windows/hud/uishortcutwnd.h"

#include "appbase/mouse.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uisupport.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"
#include "world/cooltimermgr.h"

#include <algorithm>
#include <string>

int UIShortCutWnd::ChosenSet()
{
    return g_clientState.ChosenShortcutSet();
}

// The base move comes first because the snap calculation is given only the window and so works
// from the position it has just taken. Without hooks dx and dy stay 0, and the second move does no
// more than keep the top edge at 0 or below it.
void UIShortCutWnd::Move(int x, int y)
{
    UIWindow::Move(x, y);
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    int dx = 0;
    int dy = 0;
    if (hooks && hooks->calcSnapOffset) {
        hooks->calcSnapOffset(this, 0, dx, dy);
    }
    UIWindow::Move(m_x + dx, std::max(0, m_y + dy));
    if (hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(this);
    }
}

// A point outside the slot area leaves the client state's page as it was, so after -1 the page may
// still name an earlier row. Callers are covered because SlotAt gives null for column -1.
int UIShortCutWnd::HitTestSlot(int x, int y)
{
    m_hoveredRow = -1;
    if (y <= kSlotTop - 1 || y >= m_rows * kSlotRowHeight || x < kSlotLeft || x > kSlotRight) {
        return -1;
    }
    const int row = (y - kSlotTop) / kSlotRowHeight;
    m_hoveredRow = row;
    g_clientState.SetShortcutPage(row);
    // Only the hovered row is dropped in this band; the column is still returned and the page
    // still set. A press or a skill drop there therefore reaches the slot above the band, while
    // the highlight, the tooltip and the use by double click, which go by m_hoveredRow, do not.
    if (y > row * kSlotRowHeight + kHoverBandTop) {
        m_hoveredRow = -1;
    }
    // The pitch is 29 but a slot is 27 wide, which leaves a gap of two pixels. For x = 99, (99 -
    // 15) / 29 is column 2, whose last pixel is 2 * 29 + 15 + 26 = 99, so it hits; x = 100 gives
    // column 2 as well but lies past that pixel and returns -1.
    const int column = (x - kSlotLeft) / kSlotPitch;
    return x <= column * kSlotPitch + kSlotLeft + kSlotWidth - 1 ? column : -1;
}

// Slots are numbered row by row, so column 2 of row 1 is slot 11. Null means either a position off
// the grid or a slot that BindSlots could not bind, and callers must test for it; an empty slot is
// a valid pointer with id 0. Rows are checked against kMaxRows, not against the rows now shown.
SShortcutEntry* UIShortCutWnd::SlotAt(int column, int row) const
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kMaxRows) {
        return nullptr;
    }
    return m_slots[std::size_t(column + kColumns * row)];
}

void UIShortCutWnd::DrawSlotItem(int x, int y, const SItemInfo& item, bool forceIdentified)
{
    DrawItemIcon(x, y, &item, forceIdentified);
    if (item.m_count != 0) {
        DrawSlotNumber(*this, x + 27, y + 17, item.m_count);
    }
}

// The end-of-drag message goes out on every path, including a null record and a refused kind, so
// that a drop handled here does not leave the drag open.
void UIShortCutWnd::OnDropItem(int x, int y, SItemDragRecord* drag)
{
    if (drag) {
        // A slot of the quick slots is no slot of the bar.
        const int sourceSlot = drag->m_kind == kShortcutBarDragKind ? drag->m_slot : -1;
        if (drag->m_isSkill != 0) {
            DropSkill(x, y, *drag, sourceSlot);
        } else if (drag->m_kind != kRefusedDragKind) {
            DropItem(x, y, *drag, sourceSlot);
        }
    }
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

// Three outcomes: a hit stores the skill in the slot, a miss with a drag from the bar empties the
// source slot, and a miss with a drag from elsewhere changes nothing but still refreshes.
// HitTestSlot must come before the write, because SetShortcutEntry depends on the current page, as
// BindSlots shows.
void UIShortCutWnd::DropSkill(int x, int y, const SItemDragRecord& drag, int sourceSlot)
{
    const int set = ChosenSet();
    const int column = HitTestSlot(x, y);
    if (column != -1) {
        const SSkillInfo record = g_clientState.GetSkillInfo(drag.m_index);
        if (record.m_valid == 0 && record.m_level == 0) {
            return;
        }
        const int row = g_clientState.GetShortcutPage();
        const int slot = column + kColumns * row;
        g_clientState.SetShortcutEntry(1, record.m_skillId, drag.m_skillLevel, slot, set);
        // The gauge on the target belongs to the entry just replaced. A skill dropped back on its
        // own slot keeps its gauge.
        if (sourceSlot != slot) {
            RemoveFirstGaugeOnSlot(&SShortcutCooldown::shortcutGauges, slot);
        }
        const std::uint32_t now = CCooltimerMgr::Now();
        SShortcutCooldown* group = FindCooldownGroup(record.m_skillId);
        if (group && IsCooldownRunning(*group, now)) {
            // Same formula as in OnDraw, so the pie lies on the icon: column 2 gives x = 2 * 29 +
            // 15 + 1 = 74.
            const SIconPlace place { record.m_skillId, slot, column * kSlotPitch + kSlotLeft + kIconInset,
                row * kSlotRowHeight + kSlotTop };
            auto& gauges = group->shortcutGauges;
            const auto source = std::find_if(gauges.begin(), gauges.end(),
                [sourceSlot](const SCooldownGauge& g) { return g.place.slot == sourceSlot; });
            // Within one row the existing gauge moves along with the skill. From another row, or
            // from outside the bar, no gauge can be reused and a new one is made from the running
            // cool-down.
            if (source != gauges.end() && source->place.y == place.y) {
                source->place.slot = slot;
                source->place.x = place.x;
            } else {
                gauges.push_back(MakeCooldownGauge(place, *group, now));
            }
        }
    } else if (sourceSlot != -1) {
        // The drag ended off the slots, so the skill leaves the bar: its gauge goes first, then an
        // entry with id 0 marks the source slot as empty.
        RemoveSkillGaugeOnSlot(&SShortcutCooldown::shortcutGauges, drag.m_index, sourceSlot);
        g_clientState.SetShortcutEntry(1, 0, 0, sourceSlot, set);
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    Invalidate();
}

// Unlike a skill, an item dropped beside the slots stays where it was. The drag names the item by
// its index, but the entry stores the item id, and drawing and use look the item up again by that
// id each time.
void UIShortCutWnd::DropItem(int x, int y, const SItemDragRecord& drag, int sourceSlot)
{
    const SItemInfo item = g_clientState.GetItemByIndex(drag.m_index);
    if (item.m_index == 0 || item.m_isIdentified == 0 || !IsSlotItemAccepted(item)) {
        return;
    }
    const int column = HitTestSlot(x, y);
    if (column == -1) {
        return;
    }
    const int slot = column + kColumns * g_clientState.GetShortcutPage();
    g_clientState.SetShortcutEntry(0, item.ItemIdNumber(), 0, slot, ChosenSet());
    if (sourceSlot != slot) {
        RemoveFirstGaugeOnSlot(&SShortcutCooldown::shortcutGauges, slot);
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    Invalidate();
}

void UIShortCutWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_placement);
}

// Hiding withdraws the snap rectangle and showing records it again, so that only a visible bar has
// one. Showing also binds the slots again before the next draw.
void UIShortCutWnd::SetShow(int shown)
{
    UIFrameWnd::SetShow(shown);
    if (shown == 0) {
        if (g_WindowMgr) {
            g_WindowMgr->RemoveSnapRect(this);
        }
        return;
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
    Invalidate();
    if (const SWindowMgrHooks* hooks = CurrentWindowMgrHooks(); hooks && hooks->updateSnapRect) {
        hooks->updateSnapRect(this);
    }
}

void UIShortCutWnd::OnCreate(int, int)
{
    if (UIBitmapButton* close = MakeCloseButton("F12", 0)) {
        close->Move(m_width - 10, 0);
    }
    m_setSwitch = new UICheckBox;
    m_setSwitch->Create(10, 26);
    m_setSwitch->Move(3, 4);
    m_setSwitch->SetId(kSetSwitchId);
    m_setSwitch->SetBitmap("유저인터페이스\\shortcut_2_bts.bmp", "유저인터페이스\\shortcut_1_bts.bmp");
    m_setSwitch->SetToolTip(GetMsgString(kSetSwitchTipMsg));
    m_setSwitch->SetCheckQuiet(ChosenSet());
    AddChild(m_setSwitch);
    m_fewerRows
        = AddStateButton<UIBitmapButton>(*this, kFewerRowsId, kButtonColumnX, 0, NormalOverPressNames(kMinusStem));
    m_moreRows
        = AddStateButton<UIBitmapButton>(*this, kMoreRowsId, kButtonColumnX, 19, NormalOverPressNames(kPlusStem));
    // Needs both row buttons, since UpdateButtons returns at once while either is null.
    UpdateButtons();
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}

// Tests the pointer again on every call, so the highlight and the client state's page follow the
// mouse even when no mouse event arrives. The constant invalidation also keeps the cool-down pies
// moving.
void UIShortCutWnd::OnProcess()
{
    int x = 0;
    int y = 0;
    GetGlobalCoor(x, y);
    m_hoveredColumn = HitTestSlot(g_mouse.GetX() - x, g_mouse.GetY() - y);
    Invalidate();
}

void UIShortCutWnd::OnDraw()
{
    CBitmapRes* frame = GetUIBitmap(kFrameName);
    for (int row = 0; row < m_rows; ++row) {
        DrawBitmap(0, row * kSlotRowHeight, frame, false);
    }
    // The row is checked against m_rows because the bar can lose rows after the pointer was last
    // tested.
    if (m_hoveredColumn >= 0 && m_hoveredRow >= 0 && m_hoveredRow < m_rows) {
        DrawBox(kSlotPitch * m_hoveredColumn + 16, kSlotRowHeight * m_hoveredRow + 5, 24, 24, kHoverColor);
    }
    // This list lives in the client state and is rebuilt on each draw. Only skills whose icons
    // were really drawn enter it, so items, empty slots and skills below their stored level get no
    // pie.
    std::vector<SIconPlace>& drawn = g_clientState.m_shortcutIconPlaces;
    drawn.clear();
    for (int row = 0; row < m_rows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const SShortcutEntry* entry = SlotAt(column, row);
            if (!entry || entry->id == 0) {
                continue;
            }
            const int x = kSlotLeft + kIconInset + kSlotPitch * column;
            const int y = kSlotTop + kSlotRowHeight * row;
            const int id = static_cast<int>(entry->id);
            if (entry->kind != 0) {
                const SSkillInfo record = g_clientState.GetSkillInfo(id);
                if (IsUsableSkill(record) && record.m_level >= entry->level) {
                    DrawSlotSkillIcon(*this, x, y, record);
                    DrawSlotNumber(*this, x + 27, y + 17, entry->level);
                    drawn.push_back({ id, column + kColumns * row, x, y });
                }
            } else if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
                DrawSlotItem(x, y, item, false);
            }
        }
    }
    for (int row = 0; row < m_rows; ++row) {
        TextOut(6, kSlotRowHeight * row + 13, std::to_string(row + 1), 0, 0, kRowNumberFontSize, kRowNumberColor);
    }
    // Comes after the icons and row numbers so that the pies lie on top of them.
    DrawCooldownPies(*this, drawn, &SShortcutCooldown::shortcutGauges, kSlotRowHeight * m_rows + 4);
}

void UIShortCutWnd::OnLBtnDown(int x, int y)
{
    // The edges and the button column keep the frame's own press handling; a press among the slots
    // does not reach the frame.
    if (x >= kButtonColumnX || x < kSlotLeft || y < kSlotTop) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    IGameModeView* mode = GetGameModeView();
    if (IsReplayPlaying() || !mode) {
        return;
    }
    const int column = HitTestSlot(x, y);
    const int row = g_clientState.GetShortcutPage();
    const SShortcutEntry* entry = SlotAt(column, row);
    if (!entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    // The slot number travels with the drag and comes back to OnDropItem as the source slot. The
    // entry itself is left alone here; only the drop changes it.
    const int slot = column + kColumns * row;
    if (entry->kind != 0) {
        const SSkillInfo record = g_clientState.GetSkillInfo(id);
        if (record.m_level != 0 && entry->level != 0 && record.m_level >= entry->level) {
            mode->BeginSkillDrag(kShortcutBarDragKind, id, record.m_idName, entry->level, slot);
        }
    } else if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
        mode->BeginItemDrag(kShortcutBarDragKind, item, item.m_count, slot);
    }
}

// The use goes through kUseSlotMsg, the same way a hotkey takes. In the band under a slot
// m_hoveredRow is -1, so UseSlot finds no entry and does nothing.
void UIShortCutWnd::OnLBtnDblClk(int x, int y)
{
    const int column = HitTestSlot(x, y);
    const SShortcutEntry* entry = SlotAt(column, g_clientState.GetShortcutPage());
    if (!entry) {
        return;
    }
    if (entry->kind != 0 && entry->id == kCountedSkill) {
        g_clientState.SetKeyedValue(kCountedSkillKey, g_clientState.GetKeyedValue(kCountedSkillKey) + 1);
    } else {
        g_clientState.ReleaseHeldHotkey();
    }
    SendMsg(this, kUseSlotMsg, column, m_hoveredRow, 0, 0);
}

void UIShortCutWnd::OnMouseHover(int x, int y)
{
    const int column = HitTestSlot(x, y);
    if (column != m_hoveredColumn) {
        m_hoveredColumn = column;
        Invalidate();
    }
    const SShortcutEntry* entry = SlotAt(column, m_hoveredRow);
    if (!entry) {
        return;
    }
    const int set = ChosenSet();
    const UserHotKeyInfo hotKey = g_clientState.GetHotKey(set, column + kColumns * m_hoveredRow);
    // The first text is shown only when the second is not empty. This key text alone remains as
    // the tooltip of an empty slot, of an item no longer found and of a skill below its stored
    // level.
    const std::string keyText = hotKey.m_secondText.empty() ? std::string() : hotKey.m_firstText;
    std::string text = keyText;
    const int id = static_cast<int>(entry->id);
    if (entry->id != 0 && entry->kind != 0) {
        const SSkillInfo record = g_clientState.GetSkillInfo(id);
        if (record.m_level >= entry->level) {
            text = SlotSkillTooltip(keyText + " ", record, entry->level);
        }
    } else if (entry->id != 0) {
        if (const SItemInfo item = g_clientState.FindItemByItemId(id, true); item.m_index != 0) {
            text = FormatMsg(kItemNameMsg, keyText, item.GetFullName(), item.m_count);
        }
    }
    ShowToolTipAt(*this, text, kSlotLeft + kSlotPitch * column, -17);
}

void UIShortCutWnd::OnRBtnDown(int x, int y)
{
    const int column = HitTestSlot(x, y);
    const int row = g_clientState.GetShortcutPage();
    const SShortcutEntry* entry = SlotAt(column, row);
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
    if (g_clientState.GetSkillInfo(id).m_level < entry->level) {
        return;
    }
    int screenX = x;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    // screenY is the top of the bar here, so the row's offset is added to it. The last argument is
    // true when the bar's top lies in the lower half of the screen: on a height of 768, for any
    // top above 384.
    ToggleSkillDescription(id, screenX, screenY + kSlotRowHeight * row, screenY > g_screenHeight / 2);
}

std::intptr_t UIShortCutWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        // Other button ids fall through to the frame. OnButton relies on this filter, as its
        // default branch treats what is left as the set switch.
        if (value1 == kCloseButtonId || value1 == kMoreRowsId || value1 == kFewerRowsId || value1 == kSetSwitchId) {
            OnButton(static_cast<int>(value1));
            return 0;
        }
        break;
    case kResizeMsg:
        FitToRows();
        return 0;
    case kRefreshMsg:
        BindSlots();
        return 0;
    case kLayoutMsg:
        m_placement = TakeLayoutRecord(value1, kWindowId);
        if (m_placement) {
            Resize(m_width, m_placement->h);
            // The row count is derived from the stored height: three rows' worth gives 3, less
            // than one row gives 1 and more than four gives 4. Move comes last so that snapping
            // sees the restored size.
            m_rows = std::clamp(m_placement->h / kSlotRowHeight, 1, kMaxRows);
            PlaceButtons();
            UpdateButtons();
            SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
            Move(m_placement->x, m_placement->y);
        }
        return 0;
    case kUseSlotMsg:
        UseSlot(static_cast<int>(value1), static_cast<int>(value2));
        return 0;
    case kRotateRowsMsg:
        RotateRows(static_cast<int>(value1), static_cast<int>(value2));
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIShortCutWnd::OnButton(int id)
{
    UIHost& host = GetUIHost();
    switch (id) {
    case kCloseButtonId:
        host.ShowWindow(kWindowId, 0);
        return;
    case kMoreRowsId:
        if (IsShown() == 0) {
            host.ShowWindow(kWindowId, 1);
            return;
        }
        // Pressing the button on a full bar wraps around: the fourth row becomes a fifth, the
        // count falls back to 1 and the bar hides. FitToRows still runs, so the next press, which
        // only shows the bar, brings it back with one row.
        if (++m_rows > kMaxRows) {
            m_rows = 1;
            host.ShowWindow(kWindowId, 0);
        }
        FitToRows();
        return;
    case kFewerRowsId:
        if (m_rows > 1) {
            --m_rows;
        }
        FitToRows();
        return;
    default: {
        // The sets are 0 and 1, so 1 - set swaps them. The value must be stored before the
        // refresh, because BindSlots reads it, and the gauges are cleared because they belong to
        // slots of the set just left.
        const int set = 1 - ChosenSet();
        g_clientState.SetKeyedValue(CClientState::kChosenShortcutSetKey, set);
        if (m_setSwitch) {
            m_setSwitch->SetCheckQuiet(set);
        }
        ClearWindowGauges(&SShortcutCooldown::shortcutGauges);
        SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
        return;
    }
    }
}

// Uses m_moreRows without a check; UpdateButtons, its caller, has already made sure that it
// exists.
void UIShortCutWnd::SetMoreRowsLook(bool full)
{
    const std::array<std::string, 3> names = full
        ? std::array<std::string, 3> { kPlusFullName, kPlusFullName, kPlusFullName }
        : NormalOverPressNames(kPlusStem);
    for (int state = UIBitmapButton::kNormal; state <= UIBitmapButton::kPressed; ++state) {
        m_moreRows->SetBitmapName(names[std::size_t(state)], state);
    }
}

// The height always follows m_rows. The buttons hang from the bottom right corner, so they need
// placing again only after a resize, while their look is updated each time.
void UIShortCutWnd::FitToRows()
{
    if (m_height != kSlotRowHeight * m_rows) {
        Resize(m_width, kSlotRowHeight * m_rows);
        PlaceButtons();
    }
    UpdateButtons();
}

void UIShortCutWnd::PlaceButtons()
{
    if (!m_fewerRows || !m_moreRows) {
        return;
    }
    // Leaves four pixels between the buttons. With a height of 100 and buttons 10 high, this one
    // covers 74 to 83 and the lower one starts at 88.
    m_fewerRows->Move(
        m_width - m_fewerRows->GetWidth() - 2, m_height - m_fewerRows->GetHeight() - m_moreRows->GetHeight() - 6);
    m_moreRows->Move(m_width - m_moreRows->GetWidth() - 2, m_height - m_moreRows->GetHeight() - 2);
}

void UIShortCutWnd::UpdateButtons()
{
    if (!m_fewerRows || !m_moreRows) {
        return;
    }
    m_fewerRows->SetEnable(m_rows != 1);
    // Stays enabled on a full bar, where only its image changes, because that press is the one
    // that hides the bar.
    m_moreRows->SetEnable(true);
    SetMoreRowsLook(m_rows == kMaxRows);
}

// m_slots points straight into one set's bank, so it is out of date as soon as the set or its row
// offset changes. An index outside the bank gives a null slot.
void UIShortCutWnd::BindSlots()
{
    const int set = ChosenSet();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int stored = g_clientState.GetShortcutSlotIndex(slot, set);
        SShortcutEntry* entry = stored >= 0 && stored < kSlots ? &g_clientState.m_shortcutBanks[set][stored] : nullptr;
        m_slots[std::size_t(slot)] = entry;
        if (!entry || entry->id == 0 || entry->kind == 0) {
            continue;
        }
        const int id = static_cast<int>(entry->id);
        const SSkillInfo record = LookUpSlotSkill(id, &SShortcutCooldown::shortcutGauges, slot);
        // Brings the stored level in line with the learnt one, up or down, unless
        // GetAnySkillUseLevel gives a level for the skill. The id test rejects a lookup that found
        // no such skill.
        if (record.m_skillId == id && record.m_level != 0 && g_clientState.GetAnySkillUseLevel(id) == 0
            && entry->level != record.m_level) {
            // The write checks for the same skill within the slot's own row.
            const int row = g_clientState.GetShortcutPage();
            g_clientState.SetShortcutPage(slot / kColumns);
            g_clientState.SetShortcutEntry(entry->kind, id, record.m_level, slot, set);
            g_clientState.SetShortcutPage(row);
        }
    }
    Invalidate();
}

// Checks everything again, as the column and row come from a message: a positive lock value, a
// position off the grid or an empty slot ends the call quietly. A skill is used at the level
// stored in the slot, which may be lower than the learnt one.
void UIShortCutWnd::UseSlot(int column, int row)
{
    if (g_clientState.GetKeyedValue(kSlotUseLockKey) > 0) {
        return;
    }
    const SShortcutEntry* entry = SlotAt(column, row);
    if (!entry || entry->id == 0) {
        return;
    }
    const int id = static_cast<int>(entry->id);
    if (entry->kind == 0) {
        UseSlotItem(id, { .askBeforeBoundBox = true, .unequipBeforeAmmo = false });
        return;
    }
    const SSkillInfo record = g_clientState.GetSkillInfo(id);
    if (IsUsableSkill(record) && entry->level != 0 && record.m_level >= entry->level) {
        UseSlotSkill(record, entry->level);
    }
}

void UIShortCutWnd::RotateRows(int steps, int set)
{
    // Five steps count as one, while 0, 4 and negative values fall out at the next test. The set
    // is checked there too, because it indexes m_shortcutBarPages.
    steps %= kMaxRows;
    if (steps < 1 || (set != 0 && set != 1)) {
        return;
    }
    int& offset = g_clientState.m_shortcutBarPages[std::size_t(set)];
    // The double remainder keeps the offset in 0 to 3 even from a negative start: 3 + 2 gives 1,
    // and -3 + 1 gives 2.
    offset = ((offset + steps) % kMaxRows + kMaxRows) % kMaxRows;
    const std::uint32_t now = CCooltimerMgr::Now();
    auto& records = g_clientState.m_shortcutCooldowns;
    // Finished cool-downs are dropped first, so only running ones have their gauges shifted.
    std::erase_if(records, [now](const SShortcutCooldown& cooldown) { return !IsCooldownRunning(cooldown, now); });
    for (SShortcutCooldown& cooldown : records) {
        for (SCooldownGauge& gauge : cooldown.shortcutGauges) {
            // Rows move up and the top ones come back at the bottom. With one step, slot 11
            // becomes 2, and slot 2 becomes -7 and then 29, which is the same column in the last
            // row; y wraps by the same four rows.
            gauge.place.slot -= kColumns * steps;
            gauge.place.y -= kSlotRowHeight * steps;
            if (gauge.place.slot < 0) {
                gauge.place.slot += kSlots;
                gauge.place.y += kSlotRowHeight * kMaxRows;
            }
        }
    }
    SendMsg(this, kRefreshMsg, 0, 0, 0, 0);
}
