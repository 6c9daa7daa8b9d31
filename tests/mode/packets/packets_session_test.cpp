#include "appbase/startupvalues.h"
#include "gamedata/claninfomgr.h"
#include "gamedata/guildinfo.h"
#include "gamemodepacketfixture.h"
#include "net/connectiontestpeer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SessionPacketsTest : public GameModePacketFixture {
protected:
    void SetUp() override
    {
        GameModePacketFixture::SetUp();
        g_clientState.m_recentSamples.clear();
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_showCameraInfo = 0;
        std::strcpy(g_clientState.m_mapName.data(), "prt_fild01");
    }
    void TearDown() override
    {
        g_clientState.m_mapName.fill('\0');
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_showCameraInfo = 0;
        GameModePacketFixture::TearDown();
    }
};

TEST_F(SessionPacketsTest, TheFirstClockReplySetsTheClockAndLaterOnesNudgeItWhileThePingAverages)
{
    // The first reply since the mode started: the clock is set outright; no client-time packet
    // went yet, so there is no round trip to measure.
    Deliver({ 0x7F, 0x00, 0x10, 0x27, 0x00, 0x00 });
    EXPECT_EQ(static_cast<std::uint32_t>(g_clientState.m_loginTime), clock.Ms32() - 10000u);
    EXPECT_EQ(mode->tickReplyCount, 1);
    EXPECT_EQ(mode->tickReplyArrived, 1);
    EXPECT_TRUE(g_clientState.m_recentSamples.empty());

    // A later reply a little behind the local clock only nudges it (here: no move).
    clock.AdvanceMs(1000);
    const int before = g_clientState.m_loginTime;
    // Each round trip runs from the last client-time packet to the reply.
    for (const std::uint32_t rtt : { 60u, 90u, 120u }) {
        mode->SendClientTime(true);
        clock.AdvanceMs(rtt);
        Deliver({ 0x7F, 0x00, 0xB4, 0x2A, 0x00, 0x00 });
    }
    EXPECT_EQ(g_clientState.m_loginTime, before);
    EXPECT_EQ(mode->tickReplyCount, 4);
    // The mean of the last three round trips.
    EXPECT_EQ(g_clientState.m_sampleAverage, 90);
}

// A skill the server granted above its learnt level, then removed, stays in its tab at the
// learnt level.
TEST_F(SessionPacketsTest, ARemovedTreeSkillFallsBackToItsLearntLevel)
{
    SSkillInfo listed;
    listed.m_valid = 1;
    listed.m_skillId = 40;
    listed.m_level = 1;
    g_clientState.m_skillTreeLists[2] = { listed };
    std::vector<std::uint8_t> added(39, 0);
    added[0] = 0x11;
    added[1] = 0x01;
    added[2] = 40;
    added[8] = 5;
    Deliver(added);
    ASSERT_EQ(g_clientState.m_skillTreeLists[2].size(), 1u);
    EXPECT_EQ(g_clientState.m_skillTreeLists[2].back().m_level, 5);
    Deliver({ 0x41, 0x04, 40, 0x00 });
    ASSERT_EQ(g_clientState.m_skillTreeLists[2].size(), 1u);
    EXPECT_EQ(g_clientState.m_skillTreeLists[2].back().m_level, 1);
    g_clientState.m_skillTreeLists[2].clear();
    g_clientState.m_skillInfoList.clear();
    g_clientState.m_skillRangeMap.clear();
    g_clientState.m_skillRangeFlags.clear();
}

TEST_F(SessionPacketsTest, RestartResultOneLeavesForTheLoginAndOtherResultsOnlyClear)
{
    ASSERT_TRUE(CClanInfoMgr::CreateInstance());
    g_startup.loginFirstSubState = 0;
    ConnectedPeer link;
    CQenConnection& connection = host.connection;
    ASSERT_TRUE(connection.Connect(ConnectedPeer::Address(link.peer.Port())));
    ASSERT_TRUE(link.peer.Accept());

    Deliver({ 0xB3, 0x00, 0x00 });
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");
    EXPECT_EQ(g_startup.loginFirstSubState, 0);

    Deliver({ 0xB3, 0x00, 0x01 });
    EXPECT_FALSE(connection.IsConnected());
    EXPECT_EQ(g_startup.loginFirstSubState, 5);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw");
    g_startup.loginFirstSubState = 0;
    CClanInfoMgr::DestroyInstance();
}

TEST_F(SessionPacketsTest, OwnValuesAreStoredAsTheirFieldsAreSigned)
{
    const SOwnStatusValues& own = g_clientState.m_own;
    host.existingWindows = { CGameMode::kCartWnd, CGameMode::kStatusWnd };

    // Cart: items, limit, weight x 10 (-15 stores -1, toward zero), limit x 10.
    Deliver({ 0x21, 0x01, 0x05, 0x00, 0x64, 0x00, 0xF1, 0xFF, 0xFF, 0xFF, 0x10, 0x27, 0x00, 0x00 });
    EXPECT_EQ(own.m_cartCount, 5);
    EXPECT_EQ(own.m_cartMaxCount, 100);
    EXPECT_EQ(own.m_cartWeight, -1);
    EXPECT_EQ(own.m_cartMaxWeight, 1000);
    EXPECT_EQ(host.Count("window 40 msg 55"), 1);

    // Stat raise costs: kind 33 is agility; kind 38 stores nothing but the window redraws.
    Deliver({ 0xBE, 0x00, 0x21, 0x00, 0x07 });
    Deliver({ 0xBE, 0x00, 0x26, 0x00, 0x09 });
    EXPECT_EQ(own.m_baseStatCosts, (std::array<int, 6> { 0, 7, 0, 0, 0, 0 }));
    EXPECT_EQ(host.Count("window 11 msg 35"), 2);

    Deliver({ 0x3A, 0x01, 0xFE, 0xFF });
    EXPECT_EQ(own.m_attackRange, -2);
    Deliver({ 0xDE, 0x02, 0x03, 0x00, 0xFF, 0xFF });
    EXPECT_EQ(own.m_battlefieldScores, (std::array<int, 2> { 3, -1 }));
    Deliver({ 0x3D, 0x08, 0x96, 0x00, 0xA0, 0x00 });
    EXPECT_EQ(own.m_storeSearchMark, (std::array<int, 2> { 150, 160 }));
    Deliver({ 0x4E, 0x01, 0x93, 0x00, 0x00, 0x00 });
    EXPECT_EQ(g_GuildInfo.m_pageAccess, 0x93);
    g_GuildInfo.m_pageAccess = -1;

    // The reconnect answer lifts the contact lock the lost link set.
    mode->contactLock = 1;
    Deliver({ 0x93, 0x00 });
    EXPECT_EQ(mode->contactLock, 0);
}

TEST_F(SessionPacketsTest, TheEnterAcceptStartsTheClockPlacesTheCharacterAndReleasesTheHold)
{
    host.connection.SetHold(true);
    // Tick 5000; cell (100, 200) facing 4.
    Deliver({ 0x73, 0x00, 0x88, 0x13, 0x00, 0x00, 0x19, 0x0C, 0x84, 0x05, 0x05 });
    EXPECT_EQ(static_cast<std::uint32_t>(g_clientState.m_loginTime), clock.Ms32() - 5000u);
    EXPECT_EQ(g_clientState.m_posX, 100);
    EXPECT_EQ(g_clientState.m_posY, 200);
    EXPECT_EQ(g_clientState.m_dir, 4);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "prt_fild01.rsw");
    EXPECT_FALSE(host.connection.IsHeld());
}

TEST_F(SessionPacketsTest, CameraInfoTogglesItsWindowAndLine)
{
    for (const char* expected : { "show", "hide" }) {
        host.log.clear();
        Deliver({ 0x78, 0x0A, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        const bool on = std::string(expected) == "show";
        EXPECT_EQ(g_clientState.m_showCameraInfo, on ? 1 : 0);
        EXPECT_EQ(host.log, (std::vector<std::string> { "make 289", "manager msg 3",
                                std::string("chat 64FFFF Camera Info ") + (on ? "On" : "Off"),
                                std::string(expected) + " 289" }));
    }
}

} // namespace
