#pragma once

#include "gamedata/loadedsingleton.h"
#include "gamedata/tablescript.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One condition of an achievement; no two conditions of one achievement share a text.
struct ACHIEVE_RESOURCE {
    std::string text;
    std::int32_t targetCount = 0;
    std::int32_t conditionId = 0;
};

// One achievement as the windows show it. Reward ids of 0 or less mean no such reward. UI
// type 1 shows conditions with counts and a gauge, 0 as plain texts.
struct ACHIEVE_INFO {
    std::string name;
    std::string summaryText;
    std::string description;
    std::int32_t score = 0;
    std::int32_t rewardItemId = -1;
    std::int32_t rewardTitleId = -1;
    std::int32_t rewardBuffId = -1;
    std::vector<ACHIEVE_RESOURCE> resources;
    std::int32_t uiType = 0;
    std::string iconName;
};

class CAchievementMgr;
extern CAchievementMgr* g_AchievementMgr;

// The reference data of the achievements from "system\Achievement_list.lub": a record per id
// and, per tab of the achievement window (key = tab x 10 + sub-tab), the ids listed under it.
// Which achievements are completed lives in the client state. Created, and loaded, by the
// client state's construction, which also destroys it; a failed load leaves no manager. Main
// thread only.
class CAchievementMgr : public CLoadedSingleton<CAchievementMgr, g_AchievementMgr> {
public:
    static constexpr std::int32_t kTabFactor = 10;
    static constexpr std::int32_t kAllSubTabs = -1;

    CAchievementMgr() = default;
    virtual ~CAchievementMgr() = default;

    // Runs the script, which calls the seven Insert/Set rows. False after a box captioned
    // "CAchievementMgr".
    bool Init();

    // The operations behind the rows; their messages name the id as "[%d]".
    STableAnswer InsertInfo(std::int32_t id, std::string_view name, std::string_view summaryText,
        std::string_view description, std::int32_t score);
    STableAnswer InsertResource(std::int32_t id, std::string_view text, std::int32_t targetCount,
        std::int32_t conditionId);
    STableAnswer SetRewardItem(std::int32_t id, std::int32_t itemId);
    STableAnswer SetRewardTitle(std::int32_t id, std::int32_t titleId);
    STableAnswer SetRewardBuff(std::int32_t id, std::int32_t buffId);
    STableAnswer SetUIType(std::int32_t id, std::int32_t uiType, std::string_view iconName);
    // Lists the id under tab x 10 + sub-tab (the id need not have a record). A key outside the
    // int range is refused.
    STableAnswer SetTab(std::int32_t id, std::int32_t tab, std::int32_t subTab);

    bool GetAchieveInfo(ACHIEVE_INFO& out, std::int32_t id) const;
    std::string GetIconName(std::int32_t id) const;
    std::string GetSummaryText(std::int32_t id) const;
    std::int32_t GetScore(std::int32_t id) const; // -1 without a record
    std::int32_t GetRewardTitle(std::int32_t id) const; // -1 without a record
    bool HasReward(std::int32_t id) const;
    // Fills `out` with the records of the ids listed under one sub-tab, or under sub-tabs 0
    // to 9 for kAllSubTabs; a listed id without a record gets a default one here. False at
    // the first id met twice (what was filled before stays).
    bool GetListByTab(std::map<std::int32_t, ACHIEVE_INFO>& out, std::int32_t tab, std::int32_t subTab);
    // Tab 0: every record. Otherwise the ids listed under the sub-tab, or under 0 to 9.
    int GetCountInTab(std::int32_t tab, std::int32_t subTab);
    // The same, counting only the achievements the client state reports completed.
    int GetCompletedCountInTab(std::int32_t tab, std::int32_t subTab);
    // The tab and sub-tab of the smallest key listing the id; false when none does.
    bool FindTab(std::int32_t id, std::int32_t& tab, std::int32_t& subTab) const;

    const std::map<std::int32_t, ACHIEVE_INFO>& Achievements() const { return m_achievements; }
    const std::map<std::int32_t, std::vector<std::int32_t>>& Tabs() const { return m_tabs; }

private:
    const ACHIEVE_INFO* Find(std::int32_t id) const;
    // Runs `change` on the id's record; refused when the id has none.
    template <class Change> STableAnswer ChangeRecord(std::int32_t id, Change change);
    // The lists of the keys a tab question visits (created empty when absent); none for a
    // key outside the int range.
    std::vector<const std::vector<std::int32_t>*> TabLists(std::int32_t tab, std::int32_t subTab);
    template <class Count> int CountInTab(std::int32_t tab, std::int32_t subTab, Count counts);

    std::map<std::int32_t, ACHIEVE_INFO> m_achievements;
    std::map<std::int32_t, std::vector<std::int32_t>> m_tabs;
};
