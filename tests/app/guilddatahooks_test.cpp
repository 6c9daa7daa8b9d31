#include "app/guilddatahooks.h"
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "resource/emblemres.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <gtest/gtest.h>

namespace {

TEST(GuildDataHooks, EmblemsAndClientStateReachTheGuildData)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    SClientStateHooks hooks;
    SetGuildDataHooks(hooks);

    // A name the guild manager marked bad shows blank without a file, whatever its case.
    g_GuildMgr->AddBadEmblemName("W_1_2.ebm");
    CEmblemRes emblem;
    EXPECT_TRUE(emblem.Load("..\\_tmpEmblem\\w_1_2.ebm"));
    EXPECT_FALSE(CEmblemRes().Load("..\\_tmpEmblem\\w_1_3.ebm"));

    g_clientState.m_charId = 1234;
    g_GuildInfo.SetMasterCharId(1234);
    EXPECT_EQ(g_GuildInfo.m_isMaster, 1);

    // Emblem file names carry the chosen world; emblem requests reach the emblem service,
    // and nothing happens while it does not exist.
    g_clientState.m_worldName = "Lumen";
    EXPECT_EQ(GuildWorldName(), "Lumen");
    ASSERT_TRUE(GuildHooks().requestEmblemDownload);
    GuildHooks().requestEmblemDownload(5, 1);
    g_clientState.m_worldName.clear();

    ASSERT_TRUE(hooks.barterMarketItemMgr.create());
    hooks.barterMarketItemMgr.destroy();

    g_GuildInfo.Clear();
    g_clientState.m_charId = 0;
    CEmblemRes::SetGuildHooks({});
    SetGuildHooks({});
    CGuildMgr::DestroyInstance();
}

} // namespace
