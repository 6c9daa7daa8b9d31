/*
 * Sends the replay messages to a game mode and follows them through the replay manager, the chat
 * log and the choice of the next mode. The fixture sets up a temporary Replay folder, the two
 * replay singletons and a chat hook that catches the manager's own lines, while the mode's lines
 * land in the host's log. A recording therefore leaves traces in two places, and the tests check
 * each one separately.
 */
#include "actorworldpacketfixture.h"

#include "appbase/startupvalues.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameModeReplayMsgsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        root.MakeFolder("Replay");
        ASSERT_TRUE(CReplayMgr::CreateInstance());
        ASSERT_TRUE(CReplayFileList::CreateInstance());
        g_ReplayFileList->SetUserDefinedName(true);
        g_ReplayFileList->SetRepeatedNameCheck(true);
        g_ReplayFileList->SetCustomName("trip");
        // The current hooks are copied and one is replaced, so those set by the base fixture stay
        // in force. The lambda captures nothing and can therefore write only to the static list,
        // which outlives a test and has to be cleared here.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.addChatLine = [](std::string_view text, int, std::uint32_t) { s_replayLines.emplace_back(text); };
        SetClientStateHooks(hooks);
        g_clientState.SetCharName("Tester");
        s_replayLines.clear();
    }
    void TearDown() override
    {
        // The mode goes first, while the hooks and the replay singletons it works with still
        // exist.
        mode.reset();
        SetClientStateHooks({});
        CReplayFileList::DestroyInstance();
        CReplayMgr::DestroyInstance();
        g_ReplayPlaying = false;
        g_startup.loginFirstSubState = 0;
        ActorWorldPacketFixture::TearDown();
    }

    TempInstallRoot root;
    RecordingMessageSink boxes;
    // Declared after the sink it refers to, so it is also released before it.
    ScopedMessageSink boxScope { boxes };
    // The replay manager's own lines (through the client state's chat hook).
    static inline std::vector<std::string> s_replayLines;
};

TEST_F(GameModeReplayMsgsTest, ARecordingStartsWithItsHeadAndStopsWithTheSavedLine)
{
    g_clientState.m_mapNumber = 19;
    host.log.clear();
    mode->SendMsg(GMSG_REPLAY_RECORD_START);
    // Resetting the map number before the head is read shows that 19 was copied when the recording
    // started.
    g_clientState.m_mapNumber = 0;
    ASSERT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kRecording);
    EXPECT_EQ(host.Count("reset window options"), 1) << "the window options start afresh with the recording";
    EXPECT_EQ(s_replayLines.size(), 1u); // "Record Start"
    const SReplayHead& head = g_ReplayMgr->Head();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.name.data())), "Tester");
    EXPECT_EQ(head.sex, g_clientState.GetCharSex());
    EXPECT_EQ(head.mapType, 19);

    host.log.clear();
    mode->SendMsg(GMSG_REPLAY_RECORD_STOP);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    ASSERT_EQ(host.log.size(), 1u);
    EXPECT_EQ(host.log[0], "chat 62B0FF " + g_ReplayMgr->MakeSavedLine());
    EXPECT_NE(host.log[0].find("trip.rrf"), std::string::npos);
}

TEST_F(GameModeReplayMsgsTest, AnExistingNameIsRefusedWithItsBox)
{
    // The fixture turned on the check for repeated names, so a file of that name already in the
    // folder keeps the recording from starting, and no start line appears.
    root.WriteFile("Replay/dup.rrf", "x");
    g_ReplayFileList->SetCustomName("dup");
    mode->SendMsg(GMSG_REPLAY_RECORD_START);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_TRUE(s_replayLines.empty());
}

TEST_F(GameModeReplayMsgsTest, StoppingWithoutARecordingStillShowsTheLine)
{
    // Nothing is being recorded, yet the message shows the saved line; ending a recording directly
    // just returns 0.
    mode->SendMsg(GMSG_REPLAY_RECORD_STOP);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_EQ(host.log, std::vector<std::string> { "chat 62B0FF " + g_ReplayMgr->MakeSavedLine() });
    EXPECT_EQ(mode->EndReplayRecording(), 0u);
}

TEST_F(GameModeReplayMsgsTest, LeavingTheWorldClosesARecordingWithoutTheLine)
{
    mode->SendMsg(GMSG_REPLAY_RECORD_START);
    ASSERT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kRecording);
    host.log.clear();
    mode->OnExit();
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_EQ(host.Count("chat 62B0FF " + g_ReplayMgr->MakeSavedLine()), 0);
}

TEST_F(GameModeReplayMsgsTest, PlaybackMessagesSwitchModesAndReturnToLogin)
{
    mode->SendMsg(GMSG_REPLAY_PAUSE);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CGameMode::kReplayPausedMode);
    mode->SendMsg(GMSG_REPLAY_RESUME);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CGameMode::kReplayPlayingMode);

    // Quitting prepares the login mode with sub-state 25 but leaves the replay mode as it is.
    // Stopping uses 26 and also sets the manager to idle.
    mode->SendMsg(GMSG_REPLAY_QUIT_TO_LOGIN);
    EXPECT_EQ(g_startup.loginFirstSubState, 25);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CGameMode::kReplayPlayingMode);
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kLoginMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "login.rsw");

    mode->SendMsg(GMSG_REPLAY_STOP_TO_LOGIN);
    EXPECT_EQ(g_startup.loginFirstSubState, 26);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
}

} // namespace
