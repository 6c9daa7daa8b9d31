#pragma once

#include "gamedata/skillinfo.h"
#include "state/shortcutcooldown.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIWindow;
struct SItemInfo;

// What the shortcut bar (36) and the quick-slot window (159) share: the cool-down pies over
// their skill icons, the look-ups and uses of a slot's skill or item, the numbers and skill
// icons they draw, their tooltip texts and the skill description they open. The pies belong
// to the client state's cool-down records; nothing here keeps a gauge across calls. Main
// thread only.

// The drag source kinds of the two windows, and the kind whose icons they never take.
inline constexpr int kShortcutBarDragKind = 7;
inline constexpr int kQuickSlotDragKind = 16;
inline constexpr int kRefusedDragKind = 6;

// Keyed values of the client state: the lock on slot use, and the count that a use of skill
// 2036 raises.
inline constexpr int kSlotUseLockKey = 5;
inline constexpr int kCountedSkillKey = 4;
inline constexpr int kCountedSkill = 2036;

// Rows of slots lie this far apart.
inline constexpr int kSlotRowHeight = 33;

// Cool-down records that cover many skills: 577 every skill outside the homunculus range,
// 9999 the homunculus and mercenary ranges.
inline constexpr std::uint32_t kGeneralDelayGroup = 577;
inline constexpr std::uint32_t kCompanionDelayGroup = 9999;

// The gauges of one window inside a cool-down record: &SShortcutCooldown::shortcutGauges
// for the bar, quickSlotGauges for the quick slots.
using GaugeList = std::vector<SCooldownGauge> SShortcutCooldown::*;

// Running until its end on the clock `now`, compared by unsigned difference.
bool IsCooldownRunning(const SShortcutCooldown& cooldown, std::uint32_t now);
// Whether a record's pies show over a skill: its own id, or one of the two group ids.
bool CooldownCoversSkill(std::uint32_t cooldownId, int skillId);
// The record a dropped skill's gauges belong to: 9999 for the companion ranges, else the
// skill's own; null when there is none.
SShortcutCooldown* FindCooldownGroup(int skillId);
// A pie over `place` that shows what is left of the record from `now`.
SCooldownGauge MakeCooldownGauge(const SIconPlace& place, const SShortcutCooldown& cooldown, std::uint32_t now);
// Removes the first gauge on the slot over all records, in list order.
void RemoveFirstGaugeOnSlot(GaugeList gauges, int slot);
// Removes the gauge on the slot from the skill's record (FindCooldownGroup).
void RemoveSkillGaugeOnSlot(GaugeList gauges, int skillId, int slot);
// Each record drops its pies of this window.
void ClearWindowGauges(GaugeList gauges);

// One frame of pies: ended records are removed with their pies; a running record gets a pie
// for each drawn place it covers and has none for; then every pie of a running record is
// queued on the cool-down manager at the window's screen place, within `rowLimit`.
void DrawCooldownPies(const UIWindow& window, const std::vector<SIconPlace>& drawn, GaugeList gauges, int rowLimit);

// The record a slot's skill shows: the own list first; when the skill is not there, the
// slot's pies are dropped from every record of the skill and the companion and guild lists
// are tried. The record's id is -1 when none has the skill.
SSkillInfo LookUpSlotSkill(int skillId, GaugeList gauges, int slot);
// A record filled from a skill list, with a level.
bool IsUsableSkill(const SSkillInfo& record);

// Whether an inventory item may go into a slot, by its type: 0, 1, 2, 10, 16, 17 and 19;
// 4, 5, 8, 9 and 11 to 15 only with a wear location; no other type.
bool IsSlotItemAccepted(const SItemInfo& item);
// How a window uses a slot's item: the bar asks before it opens item 12802, the quick slots
// take off the worn ammunition first.
struct SSlotItemRules {
    bool askBeforeBoundBox = false;
    bool unequipBeforeAmmo = false;
};
// Uses the inventory item of that id (identified only) by its type. After each question the
// item is looked up again: one gone meanwhile is not used.
void UseSlotItem(int itemId, const SSlotItemRules& rules);
// The game mode uses the skill at the slot's level.
void UseSlotSkill(const SSkillInfo& record, int level);

// "<prefix><name> Use Lv <level> (Sp : <cost>)", the cost with "%" for percent skills.
std::string SlotSkillTooltip(std::string_view prefix, const SSkillInfo& record, int level);

// The skill's icon at (x, y), or the fallback icon when it cannot be loaded.
void DrawSlotSkillIcon(UIWindow& window, int x, int y, const SSkillInfo& record);
// A level or count: black with a white outline, font size 11, its right edge at `right`.
void DrawSlotNumber(UIWindow& window, int right, int top, int value);

// Closes the skill description window when it shows this skill; else opens it with the
// skill at x (moved left to stay on the screen), above the clicked row whose screen top is
// `rowTop` when the window is in the lower half of the screen, else below it.
void ToggleSkillDescription(int skillId, int x, int rowTop, bool lowerHalf);
// The item information window shows the item.
void ShowSlotItemInfo(const SItemInfo& item);
