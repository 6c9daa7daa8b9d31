// The achievement tables count completed achievements from the client state's records while the
// game data services exist: only the completed flag 1 counts, as the achievement list shows it.
#include "app/gamedataservices.h"
#include "gamedata/achievementmgr.h"
#include "state/clientstate.h"

#include <gtest/gtest.h>

namespace {

TEST(AchievementCountSetup, OnlyTheCompletedFlagOneCounts)
{
    CAchievementMgr achievements;
    for (const int id : { 301, 302, 303 }) {
        ASSERT_TRUE(achievements.InsertInfo(id, "Name", "Summary", "Text", 10).ok);
        ASSERT_TRUE(achievements.SetTab(id, 3, 0).ok);
    }
    const std::uint8_t flags[] = { 1, 2, 0 };
    for (int n = 0; n < 3; ++n) {
        SAchievementProgress progress;
        progress.id = 301 + n;
        progress.completed = flags[n];
        g_clientState.UpdateAchievementRecord(progress);
    }
    CGameDataServices services;
    EXPECT_EQ(achievements.GetCompletedCountInTab(3, 0), 1);
    EXPECT_EQ(achievements.GetCompletedCountInTab(0, CAchievementMgr::kAllSubTabs), 1);
    for (const int id : { 301, 302 }) {
        SAchievementProgress cleared;
        cleared.id = id;
        g_clientState.UpdateAchievementRecord(cleared);
    }
}

} // namespace
