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

    ASSERT_TRUE(hooks.barterMarketItemMgr.create());
    hooks.barterMarketItemMgr.destroy();

    g_GuildInfo.Clear();
    g_clientState.m_charId = 0;
    CEmblemRes::SetGuildHooks({});
    SetGuildHooks({});
    CGuildMgr::DestroyInstance();
}

} // namespace
