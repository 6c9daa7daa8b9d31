/*
 * Fills the fields of the clan singleton, calls Reset and checks that they are zero or empty again
 * while the constructed flag stays set.
 */
#include "gamedata/claninfomgr.h"

#include <gtest/gtest.h>

namespace {

TEST(ClanInfo, ResetEmptiesEverythingButTheConstructedFlag)
{
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    // A second call returns false while the instance exists, which is why the test has to destroy
    // it at the end.
    EXPECT_FALSE(CClanInfoMgr::CreateInstance());
    CClanInfoMgr& clan = *g_ClanInfoMgr;
    EXPECT_EQ(clan.m_level, 0) << "0 until the clan window sets it";

    clan.m_inClan = true;
    clan.m_clanId = 3;
    clan.m_clanName = "Clan";
    clan.m_masterName = "Master";
    clan.m_territory = "prontera.gat";
    clan.m_relations = { { 0, "A1" }, { 0, "A2" }, { 1, "H1" } };
    clan.m_level = 1;
    clan.m_memberCount = 20;
    clan.m_secondCount = 40;
    clan.Reset();
    EXPECT_FALSE(clan.m_inClan);
    EXPECT_EQ(clan.m_clanId, 0);
    EXPECT_EQ(clan.m_level, 0);
    EXPECT_EQ(clan.m_memberCount, 0);
    EXPECT_EQ(clan.m_secondCount, 0);
    EXPECT_TRUE(clan.m_clanName.empty() && clan.m_masterName.empty() && clan.m_territory.empty());
    EXPECT_TRUE(clan.m_relations.empty());
    EXPECT_TRUE(clan.IsConstructed());
    CClanInfoMgr::DestroyInstance();
    EXPECT_EQ(g_ClanInfoMgr, nullptr);
}

} // namespace
