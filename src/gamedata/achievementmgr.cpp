/*
 * Fills the achievement table from a Lua script and answers questions about it. Init runs the
 * script with the row functions registered; each row function checks its arguments, takes the
 * manager from the row and calls one operation, whose answer is either acceptance or a refusal
 * text for the script. An achievement's info row has to come before its resource, reward and UI
 * rows, which only change an existing record. Tabs are kept apart from the records, as lists of
 * ids under one combined key, and whether an achievement is completed is asked of a game hook.
 */
#include "gamedata/achievementmgr.h"

#include "gamedata/gamedatahooks.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

CAchievementMgr* g_AchievementMgr = nullptr;

namespace {

// An entry holds an argument's position counted from 1, whether it must be a number, and the
// message for a failure. The length of the table is also the number of arguments read, so each
// position a row function uses needs its entry.
constexpr SRowCheck kInfoChecks[] = {
    { 1, true, "argment 1nd is must number" },
    { 2, false, "argment 2th is must string" },
    { 3, false, "argment 3th is must string" },
    { 4, false, "argment 4th is must string" },
    { 5, true, "argment 5th is must number" },
};
constexpr SRowCheck kResourceChecks[] = {
    { 1, true, "argment 1th is must number" },
    { 2, false, "argment 2th is must string" },
    { 3, true, "argment 3th is must number" },
    { 4, true, "argment 4th is must number" },
};
constexpr SRowCheck kRewardChecks[] = {
    { 1, true, "argment 1th is must number" },
    { 2, true, "argment 2th is must number" },
};
constexpr SRowCheck kUITypeChecks[] = {
    { 1, true, "argment 1th is must number" },
    { 2, true, "argment 2th is must number" },
    { 3, false, "argment 3th is must string" },
};
constexpr SRowCheck kTabChecks[] = {
    { 1, true, "argment 1nd is must number" },
    { 2, true, "argment 2th is must number" },
    { 3, true, "argment 3th is must number" },
};

// Every row checks its arguments in order, then hands them to the manager operation, whose
// refusal goes back to the script under the row's own prefix.
template <class Operation>
int AchievementRow(lua_State* state, std::span<const SRowCheck> checks, const char* failureFormat, Operation operation)
{
    const SRowArgs args(state, static_cast<int>(checks.size()));
    if (const char* failure = FirstFailedCheck(args, checks)) {
        // The empty action takes the place of the manager operation, so a row with a bad argument
        // changes nothing.
        return TakeRow(state, failure, [] {});
    }
    CAchievementMgr& manager = args.Owner<CAchievementMgr>();
    return TakeAnsweredRow(state, failureFormat, [&] { return operation(manager, args); });
}

int InsertAchieveInfo(lua_State* state)
{
    return AchievementRow(state, kInfoChecks, "InsertAchieveInfo : %s", [](CAchievementMgr& m, const SRowArgs& a) {
        return m.InsertInfo(a.Int(1), a.Text(2), a.Text(3), a.Text(4), a.Int(5));
    });
}

int InsertAchieveResource(lua_State* state)
{
    return AchievementRow(state, kResourceChecks, "InsertAchieveResource : %s",
        [](CAchievementMgr& m, const SRowArgs& a) { return m.InsertResource(a.Int(1), a.Text(2), a.Int(3), a.Int(4)); });
}

template <STableAnswer (CAchievementMgr::*Set)(std::int32_t, std::int32_t)>
int InsertAchieveReward(lua_State* state, const char* failureFormat)
{
    return AchievementRow(state, kRewardChecks, failureFormat,
        [](CAchievementMgr& m, const SRowArgs& a) { return (m.*Set)(a.Int(1), a.Int(2)); });
}

int InsertAchieveRewardItem(lua_State* state)
{
    return InsertAchieveReward<&CAchievementMgr::SetRewardItem>(state, "InsertAchieveRewardItem : %s");
}

int InsertAchieveRewardTitle(lua_State* state)
{
    return InsertAchieveReward<&CAchievementMgr::SetRewardTitle>(state, "InsertAchieveRewardTitle : %s");
}

int InsertAchieveRewardBuff(lua_State* state)
{
    return InsertAchieveReward<&CAchievementMgr::SetRewardBuff>(state, "InsertAchieveRewardBuff : %s");
}

int InsertAchieveUIType(lua_State* state)
{
    return AchievementRow(state, kUITypeChecks, "InsertAchieveUIType : %s",
        [](CAchievementMgr& m, const SRowArgs& a) { return m.SetUIType(a.Int(1), a.Int(2), a.Text(3)); });
}

int SetAchieveIDByTab(lua_State* state)
{
    return AchievementRow(state, kTabChecks, "SetAchieveTab : %s",
        [](CAchievementMgr& m, const SRowArgs& a) { return m.SetTab(a.Int(1), a.Int(2), a.Int(3)); });
}

constexpr SLuaFunction kAchievementRows[] = {
    { "InsertAchieveInfo", &InsertAchieveInfo },
    { "InsertAchieveResource", &InsertAchieveResource },
    { "InsertAchieveRewardItem", &InsertAchieveRewardItem },
    { "InsertAchieveRewardTitle", &InsertAchieveRewardTitle },
    { "InsertAchieveRewardBuff", &InsertAchieveRewardBuff },
    { "InsertAchieveUIType", &InsertAchieveUIType },
    { "SetAchieveIDByTab", &SetAchieveIDByTab },
};

STableAnswer Refused(const char* format, std::int32_t id)
{
    char text[kRowMessageBytes];
    std::snprintf(text, sizeof(text), format, id);
    return { false, text };
}

// The key of a tab and sub-tab, or nothing when it does not fit an int.
std::optional<std::int32_t> TabKey(std::int32_t tab, std::int32_t subTab)
{
    // Worked out in 64 bits so that the range check sees the true value instead of an overflowed
    // int. Were kTabFactor 100, tab 2 with sub-tab 5 would give 205. The sub-tab is not checked
    // here; from kTabFactor upwards it would fall on the keys of a later tab.
    const std::int64_t key = std::int64_t { tab } * CAchievementMgr::kTabFactor + subTab;
    if (key < std::numeric_limits<std::int32_t>::min() || key > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(key);
}

bool IsCompleted(std::int32_t id)
{
    const auto isCompleted = GameDataHooks().isAchievementCompleted;
    // Without a hook nothing counts as completed.
    return isCompleted && isCompleted(id);
}

} // namespace

bool CAchievementMgr::Init()
{
    const STableScript script { "system\\Achievement_list.lub", "CAchievementMgr", kAchievementRows,
        ETableScriptMessage::ErrorColon };
    // Passing this as the owner lets the row functions reach the manager through args.Owner.
    return LoadTableScript(script, this);
}

STableAnswer CAchievementMgr::InsertInfo(std::int32_t id, std::string_view name, std::string_view summaryText,
    std::string_view description, std::int32_t score)
{
    // Checked first because the indexing below would hand back an existing record and overwrite
    // it.
    if (m_achievements.contains(id)) {
        return Refused("duplicate achievement info [%d]", id);
    }
    ACHIEVE_INFO& record = m_achievements[id];
    record.name = name;
    record.summaryText = summaryText;
    record.description = description;
    record.score = score;
    return {};
}

// The shared path of the operations that change one record: it refuses an unknown id and otherwise
// returns what the change answers. It never makes a record, so a row for an id without info cannot
// leave a half-filled one.
template <class Change> STableAnswer CAchievementMgr::ChangeRecord(std::int32_t id, Change change)
{
    const auto found = m_achievements.find(id);
    if (found == m_achievements.end()) {
        return Refused("achievement info [%d] cannot be find", id);
    }
    return change(found->second);
}

STableAnswer CAchievementMgr::InsertResource(
    std::int32_t id, std::string_view text, std::int32_t targetCount, std::int32_t conditionId)
{
    return ChangeRecord(id, [&](ACHIEVE_INFO& record) {
        // Only texts within the same achievement are compared; two achievements may share one.
        if (std::ranges::any_of(record.resources, [&](const ACHIEVE_RESOURCE& r) { return r.text == text; })) {
            return Refused("achievement info [%d] - resource info already exist", id);
        }
        record.resources.push_back({ std::string(text), targetCount, conditionId });
        return STableAnswer {};
    });
}

STableAnswer CAchievementMgr::SetRewardItem(std::int32_t id, std::int32_t itemId)
{
    return ChangeRecord(id, [&](ACHIEVE_INFO& record) {
        record.rewardItemId = itemId;
        return STableAnswer {};
    });
}

STableAnswer CAchievementMgr::SetRewardTitle(std::int32_t id, std::int32_t titleId)
{
    return ChangeRecord(id, [&](ACHIEVE_INFO& record) {
        record.rewardTitleId = titleId;
        return STableAnswer {};
    });
}

STableAnswer CAchievementMgr::SetRewardBuff(std::int32_t id, std::int32_t buffId)
{
    return ChangeRecord(id, [&](ACHIEVE_INFO& record) {
        record.rewardBuffId = buffId;
        return STableAnswer {};
    });
}

STableAnswer CAchievementMgr::SetUIType(std::int32_t id, std::int32_t uiType, std::string_view iconName)
{
    return ChangeRecord(id, [&](ACHIEVE_INFO& record) {
        record.uiType = uiType;
        record.iconName = iconName;
        return STableAnswer {};
    });
}

STableAnswer CAchievementMgr::SetTab(std::int32_t id, std::int32_t tab, std::int32_t subTab)
{
    // An id needs no info record to be put in a tab, and it may stand in several tabs; only a
    // repeat under the same key is refused.
    const auto key = TabKey(tab, subTab);
    if (!key) {
        return Refused("achievement tab number of [%d] is out of range", id);
    }
    std::vector<std::int32_t>& ids = m_tabs[*key];
    if (std::ranges::find(ids, id) != ids.end()) {
        return Refused("duplicate achievement tab number info [%d]", id);
    }
    ids.push_back(id);
    return {};
}

const ACHIEVE_INFO* CAchievementMgr::Find(std::int32_t id) const
{
    const auto found = m_achievements.find(id);
    return found != m_achievements.end() ? &found->second : nullptr;
}

bool CAchievementMgr::GetAchieveInfo(ACHIEVE_INFO& out, std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    if (record) {
        out = *record;
    }
    return record != nullptr;
}

std::string CAchievementMgr::GetIconName(std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    return record ? record->iconName : std::string();
}

std::string CAchievementMgr::GetSummaryText(std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    return record ? record->summaryText : std::string();
}

std::int32_t CAchievementMgr::GetScore(std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    // The -1 tells an unknown id from an achievement whose score is 0.
    return record ? record->score : -1;
}

std::int32_t CAchievementMgr::GetRewardTitle(std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    return record ? record->rewardTitleId : -1;
}

bool CAchievementMgr::HasReward(std::int32_t id) const
{
    const ACHIEVE_INFO* record = Find(id);
    // Ids of 0 or below count as no reward; one positive id of the three is enough.
    return record && (record->rewardItemId > 0 || record->rewardTitleId > 0 || record->rewardBuffId > 0);
}

// Collects the id lists of one sub-tab, or of sub-tabs 0 to kTabFactor - 1 for kAllSubTabs; a key
// that does not fit an int is left out. Indexing makes an empty list for a key not seen before, so
// the method cannot be const. The pointers collected earlier must outlive those insertions, so
// m_tabs needs a container that does not move its elements.
std::vector<const std::vector<std::int32_t>*> CAchievementMgr::TabLists(std::int32_t tab, std::int32_t subTab)
{
    std::vector<const std::vector<std::int32_t>*> lists;
    const std::int32_t first = subTab == kAllSubTabs ? 0 : subTab;
    const std::int32_t last = subTab == kAllSubTabs ? kTabFactor - 1 : subTab;
    for (std::int32_t sub = first; sub <= last; ++sub) {
        if (const auto key = TabKey(tab, sub)) {
            lists.push_back(&m_tabs[*key]);
        }
    }
    return lists;
}

bool CAchievementMgr::GetListByTab(std::map<std::int32_t, ACHIEVE_INFO>& out, std::int32_t tab, std::int32_t subTab)
{
    out.clear();
    for (const std::vector<std::int32_t>* ids : TabLists(tab, subTab)) {
        for (const std::int32_t id : *ids) {
            // An id met a second time, as in another sub-tab, ends the call with false, and out
            // keeps what was gathered up to then.
            if (!out.emplace(id, m_achievements[id]).second) {
                return false;
            }
        }
    }
    return true;
}

template <class Count> int CAchievementMgr::CountInTab(std::int32_t tab, std::int32_t subTab, Count counts)
{
    int count = 0;
    // Tab 0 stands for all achievements: it counts the records themselves and ignores subTab.
    // Other tabs count list entries, so an id in two sub-tabs counts twice under kAllSubTabs.
    // GetListByTab has no such case for tab 0.
    if (tab == 0) {
        for (const auto& entry : m_achievements) {
            count += counts(entry.first) ? 1 : 0;
        }
        return count;
    }
    for (const std::vector<std::int32_t>* ids : TabLists(tab, subTab)) {
        count += static_cast<int>(std::ranges::count_if(*ids, counts));
    }
    return count;
}

int CAchievementMgr::GetCountInTab(std::int32_t tab, std::int32_t subTab)
{
    return CountInTab(tab, subTab, [](std::int32_t) { return true; });
}

int CAchievementMgr::GetCompletedCountInTab(std::int32_t tab, std::int32_t subTab)
{
    return CountInTab(tab, subTab, &IsCompleted);
}

bool CAchievementMgr::FindTab(std::int32_t id, std::int32_t& tab, std::int32_t& subTab) const
{
    // For an id in several tabs the first in the order of m_tabs wins; tab and subTab stay
    // untouched when no list holds it.
    for (const auto& [key, ids] : m_tabs) {
        if (std::ranges::find(ids, id) != ids.end()) {
            // Undoes TabKey: with a factor of 100, key 205 gives tab 2 and sub-tab 5. This holds
            // for tabs from 0 up and sub-tabs from 0 to kTabFactor - 1.
            tab = key / kTabFactor;
            subTab = key % kTabFactor;
            return true;
        }
    }
    return false;
}
