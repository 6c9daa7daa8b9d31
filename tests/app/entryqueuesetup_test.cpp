#include "app/entryqueuesetup.h"

#include "mode/game/gamemodehooks.h"
#include "net/loginhooks.h"
#include "state/clientstatehooks.h"
#include "windows/social/entryqueuemgr.h"
#include "windows/windowlinks.h"

#include <gtest/gtest.h>

// The start-up row connects the manager to the game mode's queue replies, the replay snapshot,
// the battle-field buttons and the login's reset, and disconnects it again at shut-down.
TEST(EntryQueueSetup, TheRowConnectsTheManagerWhereItsCallersReachIt)
{
    ASSERT_TRUE(CreateEntryQueueMgr());
    ASSERT_NE(g_EntryQueueMgr, nullptr);
    EXPECT_EQ(GameModeHooks().entryQueue, g_EntryQueueMgr);
    EXPECT_EQ(ClientStateHooks().entryQueue, g_EntryQueueMgr);
    EXPECT_EQ(EntryQueueRequest(), g_EntryQueueMgr);
    EXPECT_FALSE(CreateEntryQueueMgr());

    g_EntryQueueMgr->SetWaiting(true);
    g_EntryQueueMgr->SetCurrentQueue(3);
    LoginHooks().onLoginInit.Run();
    EXPECT_FALSE(g_EntryQueueMgr->IsWaiting());
    EXPECT_EQ(g_EntryQueueMgr->CurrentQueueId(), std::nullopt);

    DestroyEntryQueueMgr();
    EXPECT_EQ(g_EntryQueueMgr, nullptr);
    EXPECT_EQ(GameModeHooks().entryQueue, nullptr);
    EXPECT_EQ(ClientStateHooks().entryQueue, nullptr);
    EXPECT_EQ(EntryQueueRequest(), nullptr);
    LoginHooks().onLoginInit.Run();
}
