/*
 * Serves two windows with slots: it finds, uses and labels a slot's skill or item and draws
 * cool-down pies over the icons. The pies are kept in the cool-down records of g_clientState, and
 * a GaugeList member pointer picks the window's list a call works on. DrawCooldownPies drops ended
 * records, adds missing pies and queues them for drawing, while the removal functions take pies
 * off a slot or a whole window. Items and skills are used by sending mode messages, for some items
 * after a question to the player.
 */
#include "windows/content/shortcutslots.h"

#include "appmode/modemsg.h"
#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"
#include "windows/skilldescriptionview.h"
#include "windows/windowsupport.h"
#include "world/cooltimer.h"
#include "world/cooltimermgr.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kBoundBoxItemId = 12802;
constexpr int kBoundBoxQuestionMsg = 2373;
constexpr int kOpenBoxQuestionMsg = 1226;
constexpr int kSlotAmmoLocation = 0x8000;
constexpr int kSlotUnequipAmmoValue = 15;
constexpr int kSlotSkillDescriptionWnd = 46;
constexpr int kSlotShowSkillMsg = 61;
constexpr int kSlotNumberFontSize = 11;

bool IsCompanionSlotSkill(int skillId)
{
    return CClientState::IsSkillId8000Range(skillId) || CClientState::IsSkillId8200Range(skillId);
}

// The inventory item of that id, identified only; none when its index is 0.
SItemInfo FindSlotItem(int itemId)
{
    return g_clientState.FindItemByItemId(itemId, true);
}

// Asks the yes/no question; after it the item is looked up again, since packets handled in
// the box's frames may have used or moved it. Empty unless the answer was yes and the item is
// still there.
std::optional<SItemInfo> ConfirmSlotItemUse(const std::string& question, int itemId)
{
    if (AskPlayer(question, kMsgBoxKindYesNo, false) != kMsgBoxAnswerYes) {
        return std::nullopt;
    }
    SItemInfo item = FindSlotItem(itemId);
    return item.m_index != 0 ? std::optional(std::move(item)) : std::nullopt;
}

} // namespace

bool IsCooldownRunning(const SShortcutCooldown& cooldown, std::uint32_t now)
{
    // Reading the difference as signed keeps the test right across the clock's wrap, as long as
    // the two times lie less than 2^31 ms apart. An end of 100 with now at 2^32 - 100 gives 200,
    // so it is running; a difference of 0 counts as ended.
    return static_cast<std::int32_t>(cooldown.endMs - now) > 0;
}

bool CooldownCoversSkill(std::uint32_t cooldownId, int skillId)
{
    if (cooldownId == static_cast<std::uint32_t>(skillId)) {
        return true;
    }
    if (cooldownId == kGeneralDelayGroup) {
        // Skills of the 8200 range pass here too, so both group records cover them.
        return !CClientState::IsSkillId8000Range(skillId);
    }
    return cooldownId == kCompanionDelayGroup && IsCompanionSlotSkill(skillId);
}

// The result points into the client state's records, so it must not be kept past the removal of
// that record, which DrawCooldownPies does once the time is up.
SShortcutCooldown* FindCooldownGroup(int skillId)
{
    const std::uint32_t groupId
        = IsCompanionSlotSkill(skillId) ? kCompanionDelayGroup : static_cast<std::uint32_t>(skillId);
    for (SShortcutCooldown& cooldown : g_clientState.m_shortcutCooldowns) {
        if (cooldown.id == groupId) {
            return &cooldown;
        }
    }
    return nullptr;
}

SCooldownGauge MakeCooldownGauge(const SIconPlace& place, const SShortcutCooldown& cooldown, std::uint32_t now)
{
    const std::uint32_t remaining = IsCooldownRunning(cooldown, now) ? cooldown.endMs - now : 0;
    // A record of unknown total (the older list) shows its remaining time as the whole.
    const std::uint32_t total = cooldown.totalMs != 0 ? cooldown.totalMs : remaining;
    SCooldownGauge gauge;
    gauge.place = place;
    gauge.totalMs = total;
    gauge.startMs = now;
    // The smaller value is taken because a remaining time above the total would wrap the unsigned
    // difference. A total of 10000 with 4000 left gives 6000 elapsed; an unknown total gives 0
    // elapsed.
    gauge.elapsedMs = total - std::min(total, remaining);
    return gauge;
}

// Stops at the first record that had a gauge on the slot; gauges that other records hold there
// stay.
void RemoveFirstGaugeOnSlot(GaugeList gauges, int slot)
{
    for (SShortcutCooldown& cooldown : g_clientState.m_shortcutCooldowns) {
        if (EraseGaugeAt(cooldown.*gauges, slot)) {
            return;
        }
    }
}

void RemoveSkillGaugeOnSlot(GaugeList gauges, int skillId, int slot)
{
    if (SShortcutCooldown* group = FindCooldownGroup(skillId)) {
        std::erase_if(group->*gauges, [slot](const SCooldownGauge& g) { return g.place.slot == slot; });
    }
}

// The records themselves stay, since they also hold the other window's gauges and the running
// time.
void ClearWindowGauges(GaugeList gauges)
{
    for (SShortcutCooldown& cooldown : g_clientState.m_shortcutCooldowns) {
        (cooldown.*gauges).clear();
    }
}

void DrawCooldownPies(const UIWindow& window, const std::vector<SIconPlace>& drawn, GaugeList gauges, int rowLimit)
{
    const std::uint32_t now = CCooltimerMgr::Now();
    int screenX = 0;
    int screenY = 0;
    window.GetGlobalCoor(screenX, screenY);
    auto& records = g_clientState.m_shortcutCooldowns;
    for (auto it = records.begin(); it != records.end();) {
        if (!IsCooldownRunning(*it, now)) {
            // Erasing gives the next record, so the loop advances by itself only past records that
            // are kept. The gauges of both windows go with the record.
            it = records.erase(it);
            continue;
        }
        std::vector<SCooldownGauge>& pies = (*it).*gauges;
        for (const SIconPlace& place : drawn) {
            // Only the slot number is compared, not the skill. A pie left from a slot's former
            // skill would count as shown and keep its old place, so it has to be removed when the
            // slot changes.
            const bool shown = std::any_of(
                pies.begin(), pies.end(), [&place](const SCooldownGauge& g) { return g.place.slot == place.slot; });
            if (!shown && CooldownCoversSkill(it->id, place.skillId)) {
                pies.push_back(MakeCooldownGauge(place, *it, now));
            }
        }
        // Without the manager the pies are still recorded, just not queued. The pie object is
        // rebuilt on each call from the stored start and elapsed times, which stay as they were
        // when the gauge was made.
        if (g_CooltimerMgr) {
            for (const SCooldownGauge& gauge : pies) {
                CCooltimer pie(gauge.place.skillId, gauge.place.x, gauge.place.y, gauge.totalMs, gauge.startMs,
                    gauge.elapsedMs, CCooltimer::kWindowStyle);
                g_CooltimerMgr->RenderGauge(0, 0, 12, 12, pie, rowLimit, screenX, screenY);
            }
        }
        ++it;
    }
}

SSkillInfo LookUpSlotSkill(int skillId, GaugeList gauges, int slot)
{
    SSkillInfo record = g_clientState.GetSkillInfoGeneral(skillId);
    // A record with another id means that the own list lacks the skill.
    if (record.m_skillId == skillId) {
        return record;
    }
    for (SShortcutCooldown& cooldown : g_clientState.m_shortcutCooldowns) {
        if (cooldown.id == static_cast<std::uint32_t>(skillId)) {
            std::erase_if(cooldown.*gauges, [slot](const SCooldownGauge& g) { return g.place.slot == slot; });
        }
    }
    // The lists are tried in this order and the first match ends the search; without one, the
    // guild list's answer is returned.
    for (auto lookUp :
        { &CClientState::GetSkillInfo8000, &CClientState::GetSkillInfo8200, &CClientState::GetGuildSkillInfo }) {
        record = (g_clientState.*lookUp)(skillId);
        if (record.m_skillId == skillId) {
            break;
        }
    }
    return record;
}

bool IsSlotItemAccepted(const SItemInfo& item)
{
    switch (item.m_itemType) {
    case 0:
    case 1:
    case 2:
    case 10:
    case 16:
    case 17:
    case 19:
        return true;
    case 4:
    case 5:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        // Equipment without a wear location could not be put on from the slot, since UseSlotItem
        // sends its equip request only with one.
        return item.m_location != 0;
    default:
        return false;
    }
}

bool IsUsableSkill(const SSkillInfo& record)
{
    return record.m_valid != 0 && record.m_level != 0;
}

// The first look-up yields a value even when nothing is found, with index 0, so it can be read at
// once. Only a question can leave `item` empty, hence the tests after each one.
void UseSlotItem(int itemId, const SSlotItemRules& rules)
{
    std::optional<SItemInfo> item = FindSlotItem(itemId);
    if (item->m_index == 0) {
        return; // not in the inventory, or not identified
    }
    UIHost& host = GetUIHost();
    switch (item->m_itemType) {
    case 0:
    case 1:
    case 2:
        // While another box is open the question would be answered at once without being shown,
        // and the box is then used; a question that is shown needs a yes (a box closed by
        // quitting answers as an unshown one does, and that is no consent).
        if (rules.askBeforeBoundBox && itemId == kBoundBoxItemId && !host.IsModalOpen()) {
            item = ConfirmSlotItemUse(GetMsgString(kBoundBoxQuestionMsg), itemId);
        }
        // If no question was asked, this is still the first look-up; after a yes it is the fresh
        // one, whose index may differ from the earlier one.
        if (item) {
            host.SendModeMsg(GMSG_REQ_USE_ITEM, item->m_index, 0, 0, 0);
        }
        return;
    case 18:
        // A banned character opens no box.
        if (g_clientState.m_own.m_param4 < 0) {
            return;
        }
        item = ConfirmSlotItemUse(FormatMsg(kOpenBoxQuestionMsg, item->GetFullName()), itemId);
        if (item) {
            host.SendModeMsg(GMSG_REQ_USE_ITEM, item->m_index, 0, 0, 0);
        }
        return;
    case 10:
    case 16:
    case 17:
    case 19:
        if (item->m_wearLocation == kSlotAmmoLocation) {
            if (rules.unequipBeforeAmmo) {
                host.SendModeMsg(GMSG_REQ_UNEQUIP, kSlotUnequipAmmoValue, 0, 0, 0);
            }
            host.SendModeMsg(GMSG_REQ_EQUIP_NOCHECK, item->m_index, item->m_location, 0, 0);
        }
        return;
    default:
        // An item already worn sends nothing, so using its slot again does not take it off.
        if (item->m_location != 0 && item->m_wearLocation == 0 && item->m_isIdentified != 0) {
            host.SendModeMsg(GMSG_REQ_EQUIP, item->m_index, item->m_location, 0, 0);
        }
        return;
    }
}

// The message carries the record's address, so the record must stay alive while the receiver reads
// it.
void UseSlotSkill(const SSkillInfo& record, int level)
{
    GetUIHost().SendModeMsg(GMSG_USE_SKILL_SLOT, reinterpret_cast<std::intptr_t>(&record), level, 0, 0);
}

std::string SlotSkillTooltip(std::string_view prefix, const SSkillInfo& record, int level)
{
    const bool percent = CClientState::IsSpPercentItem(record.m_skillId);
    // The fixed text and two numbers of at most 11 characters make 39 characters, so the tail
    // fits; the prefix and name, of open length, are joined outside the buffer. Level 5 at a cost
    // of 20 percent gives " Use Lv 5 (Sp : 20%)".
    char tail[64];
    std::snprintf(
        tail, sizeof tail, " Use Lv %d (Sp : %d%s)", level, record.GetLevelUseSpAmount(level), percent ? "%" : "");
    return std::string(prefix) + record.GetSkillName() + tail;
}

void DrawSlotSkillIcon(UIWindow& window, int x, int y, const SSkillInfo& record)
{
    CBitmapRes* icon = GetUIBitmap("유저인터페이스\\item\\" + record.m_idName + ".bmp");
    if (!icon) {
        icon = GetUIBitmap("유저인터페이스\\item\\am_berserkpitcher.bmp");
    }
    window.DrawBitmap(x, y, icon, true);
}

void DrawSlotNumber(UIWindow& window, int right, int top, int value)
{
    window.TextOutRightAlignedWithOutline(right, top, std::to_string(value), 0, kBlack, kWhite, 0, kSlotNumberFontSize);
}

void ToggleSkillDescription(int skillId, int x, int rowTop, bool lowerHalf)
{
    UIHost& host = GetUIHost();
    UIWindow* shown = host.GetWindow(kSlotSkillDescriptionWnd);
    // The cast gives null both when no window is open and when it is of another type; either way
    // the code goes on to open the description.
    if (const auto* view = dynamic_cast<const ISkillDescriptionView*>(shown); view && view->ShownSkillId() == skillId) {
        shown->SendMsg(nullptr, kButtonMsg, kCloseButton, 0, 0, 0);
        return;
    }
    UIWindow* description = host.MakeWindow(kSlotSkillDescriptionWnd);
    if (!description) {
        return;
    }
    // The skill is set before the window is measured, so the size used below is the one it has
    // with this skill.
    description->SendMsg(nullptr, kSlotShowSkillMsg, skillId, 0, 0, 0);
    // The part beyond the right edge is taken off x: x = 900 with a width of 200 on a 1024 screen
    // is 76 over, so the window moves to 824.
    const int beyond = x + description->GetWidth() - g_screenWidth;
    // With a height of 180, a row top of 700 in the lower half gives y = 520; a row top of 100 in
    // the upper half gives 133, just below the row.
    const int y = lowerHalf ? rowTop - description->GetHeight() : rowTop + kSlotRowHeight;
    description->Move(beyond > 0 ? x - beyond : x, y);
}

void ShowSlotItemInfo(const SItemInfo& item)
{
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        // Only the item's address is sent, so the caller's item must outlive the call.
        info->SendMsg(nullptr, kShowItemMsg, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}
