/*
 * Checks the achievement manager through Lua scripts that call its insert functions. Most of the
 * work is split in two: asserts inside the script check what each insert returns, and the C++
 * expectations then check what the manager kept. The first two tests load rows into the fixture's
 * own manager, while the last one goes through the global instance to see a load fail.
 */
#include "gamedata/achievementmgr.h"
#include "scopedhooks.h"
#include "tablemgrtest.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace {

// Kept at namespace scope because the completion hook captures nothing and reads the ids from
// here.
std::set<int> s_completedAchievements;

class AchievementMgr : public TableMgrTest {
protected:
    bool Load(std::string_view rows) { return LoadRows(achievements, "system/Achievement_list.lub", rows); }

    CAchievementMgr achievements;
};

TEST_F(AchievementMgr, RecordsTakeTheFirstInsertAndLaterChanges)
{
    // Scores lose their fraction toward zero, so 30.9 is kept as 30 and -3.9 as -3. A second
    // record or a second resource of the same name is refused and leaves the first in place, but a
    // second reward item replaces the first: 502 wins over 501.
    ASSERT_TRUE(Load(R"(
        assert(InsertAchieveInfo(7, 'Name', 'Summary', 'Desc', 30.9))
        local ok, text = InsertAchieveInfo(7, 'Other', 'S', 'D', 1)
        assert(not ok and text == 'InsertAchieveInfo : duplicate achievement info [7]', text)
        assert(InsertAchieveResource(7, 'Kill ten', 10, 1))
        ok, text = InsertAchieveResource(7, 'Kill ten', 20, 2)
        assert(not ok and text == 'InsertAchieveResource : achievement info [7] - resource info already exist', text)
        assert(InsertAchieveInfo(8, 'Eight', 'S', 'D', -3.9))
        assert(InsertAchieveResource(8, 'Kill ten', 5, 3))
        assert(InsertAchieveRewardItem(7, 501))
        assert(InsertAchieveRewardItem(7, 502))
        assert(InsertAchieveRewardTitle(7, 9))
        assert(InsertAchieveUIType(7, 1, 'sword'))
        assert(InsertAchieveRewardBuff(8, 0)))"));
    ACHIEVE_INFO info;
    ASSERT_TRUE(achievements.GetAchieveInfo(info, 7));
    EXPECT_EQ(info.name, "Name");
    EXPECT_EQ(info.score, 30);
    EXPECT_EQ(info.rewardItemId, 502);
    ASSERT_EQ(info.resources.size(), 1u);
    EXPECT_EQ(info.resources[0].targetCount, 10);
    EXPECT_EQ(info.uiType, 1);
    EXPECT_EQ(achievements.GetIconName(7), "sword");
    EXPECT_EQ(achievements.GetSummaryText(7), "Summary");
    EXPECT_EQ(achievements.GetRewardTitle(7), 9);
    EXPECT_EQ(achievements.GetScore(8), -3);
    EXPECT_EQ(achievements.Achievements().at(8).uiType, 0);
    EXPECT_TRUE(achievements.HasReward(7));
    EXPECT_FALSE(achievements.HasReward(8)) << "reward ids 0 and -1 are no reward";
    EXPECT_FALSE(achievements.GetAchieveInfo(info, 9));
    EXPECT_EQ(achievements.GetScore(9), -1);
    EXPECT_EQ(achievements.GetRewardTitle(9), -1);
    EXPECT_EQ(achievements.GetIconName(9), "");
    EXPECT_FALSE(achievements.HasReward(9));
}

TEST_F(AchievementMgr, Tabs)
{
    // The arguments are id, tab and sub-tab. Tab 2 ends up with ids 1 and 2 in sub-tab 1, id 9 in
    // sub-tab 3 and id 2 again in sub-tab 4; id 9 has no record, and id 3 is in no tab.
    ASSERT_TRUE(Load(R"(
        InsertAchieveInfo(1, 'One', 'S', 'D', 10)
        InsertAchieveInfo(2, 'Two', 'S', 'D', 20)
        InsertAchieveInfo(3, 'Three', 'S', 'D', 30)
        assert(SetAchieveIDByTab(1, 2, 1))
        assert(SetAchieveIDByTab(2, 2, 1))
        assert(SetAchieveIDByTab(1, 1, 5))
        assert(SetAchieveIDByTab(9, 2, 3))
        assert(SetAchieveIDByTab(2, 2, 4))
        local ok, text = SetAchieveIDByTab(1, 2, 1)
        assert(not ok and text == 'SetAchieveTab : duplicate achievement tab number info [1]', text))"));
    std::int32_t tab = 0;
    std::int32_t subTab = 0;
    // Id 1 is listed under tab 2, sub-tab 1 and under tab 1, sub-tab 5; the lower tab wins
    // although its entry was added later.
    ASSERT_TRUE(achievements.FindTab(1, tab, subTab));
    EXPECT_EQ(tab, 1);
    EXPECT_EQ(subTab, 5) << "the smallest key";
    EXPECT_FALSE(achievements.FindTab(3, tab, subTab));

    std::map<std::int32_t, ACHIEVE_INFO> list;
    ASSERT_TRUE(achievements.GetListByTab(list, 2, 3));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.at(9).score, 0) << "a listed id without a record gets a default one";
    EXPECT_EQ(list.at(9).rewardItemId, -1);
    // Tab 0 counts the records themselves whatever the sub-tab: ids 1, 2 and 3 plus the default
    // one for id 9.
    EXPECT_EQ(achievements.GetCountInTab(0, 5), 4) << "the records, the default one included";

    EXPECT_FALSE(achievements.GetListByTab(list, 2, CAchievementMgr::kAllSubTabs))
        << "id 2 is listed under sub-tabs 1 and 4";
    EXPECT_EQ(list.size(), 3u) << "what came before the second occurrence stays";
    // Counts listings, not distinct ids: two in sub-tab 1 and one each in sub-tabs 3 and 4.
    EXPECT_EQ(achievements.GetCountInTab(2, CAchievementMgr::kAllSubTabs), 4);
    EXPECT_EQ(achievements.GetCountInTab(2, 1), 2);
    EXPECT_EQ(achievements.GetCountInTab(5, 0), 0);
    EXPECT_EQ(achievements.GetCountInTab(INT_MAX, CAchievementMgr::kAllSubTabs), 0) << "keys beyond the int range";

    EXPECT_EQ(achievements.GetCompletedCountInTab(2, CAchievementMgr::kAllSubTabs), 0) << "no progress known";
    s_completedAchievements = { 2, 3 };
    const ScopedGameDataHooks hooks([] {
        SGameDataHooks set;
        set.isAchievementCompleted = [](int id) { return s_completedAchievements.contains(id); };
        return set;
    }());
    // Id 2 is completed and counts once for each of its two listings; id 3 is completed too but is
    // not in this tab.
    EXPECT_EQ(achievements.GetCompletedCountInTab(2, CAchievementMgr::kAllSubTabs), 2);
    EXPECT_EQ(achievements.GetCompletedCountInTab(2, 3), 0);
    // In tab 0 each record counts once, so ids 2 and 3 give 2.
    EXPECT_EQ(achievements.GetCompletedCountInTab(0, 7), 2);
}

TEST_F(AchievementMgr, AFailedLoadLeavesNoManager)
{
    // A main that returns false reports failure with its second value as the text, which reaches
    // the message box behind "error : ".
    WriteScript("system/Achievement_list.lub", "function main() return false, 'bad row' end");
    EXPECT_FALSE(CAchievementMgr::CreateInstance());
    EXPECT_EQ(g_AchievementMgr, nullptr);
    EXPECT_EQ(BoxTexts("CAchievementMgr"), std::vector<std::string> { "error : bad row" });
}

} // namespace
