// The timed tasks' player names come from the name dictionary while the game data services
// exist, and only the names it holds: a task that waits for names never makes it ask.
#include "app/gamedataservices.h"

#include "appmode/schedulehooks.h"
#include "gamedata/playernamedictionary.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerNameSetup, TheTimedTasksReadOnlyTheNamesTheDictionaryHolds)
{
    CPlayerNameDictionary::CreateInstance();
    {
        CGameDataServices services;
        ASSERT_TRUE(ScheduleHooks().playerName);
        EXPECT_EQ(SchedulePlayerName(5), "");
        EXPECT_FALSE(g_PlayerNameDictionary->HasName(5));
        g_PlayerNameDictionary->AddName(5, "Ari");
        EXPECT_EQ(SchedulePlayerName(5), "Ari");
        EXPECT_EQ(SchedulePlayerName(6), "");
    }
    EXPECT_FALSE(ScheduleHooks().playerName);
    CPlayerNameDictionary::DestroyInstance();
    EXPECT_EQ(SchedulePlayerName(5), "");
}

} // namespace
