/*
 * Walks the login mode through its replay states by hand: each test calls OnChangeState or
 * SendMsg, then checks the pending sub state before entering it itself. The scripted screen
 * records windows, messages and boxes, while g_clientState, g_ReplayMgr and modeMgr show what a
 * state left behind. Replay files are real ones, written under a temporary install root. Because
 * the replay manager, file list and client state are globals, the fixture creates or saves them
 * before a test and destroys or restores them after it.
 */
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "net/loginmode.h"
#include "net/qenconnection.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "scriptedloginscreen.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicontrolhooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LoginReplayEntryTest : public ::testing::Test {
protected:
    // This body runs after the members are built, so mode is constructed before either replay
    // singleton exists.
    LoginReplayEntryTest()
    {
        root.MakeFolder("Replay");
        CReplayMgr::CreateInstance();
        CReplayFileList::CreateInstance();
        g_ReplayFileList->SetReplayMgr(g_ReplayMgr);
        saved.name = g_clientState.GetCharName();
        saved.sex = g_clientState.GetCharSex();
        saved.map = g_clientState.m_mapName;
    }
    ~LoginReplayEntryTest() override
    {
        // The file list goes first because it was given the manager, the reverse of the order of
        // creation.
        CReplayFileList::DestroyInstance();
        CReplayMgr::DestroyInstance();
        g_ReplayPlaying = false;
        SetReplayPlaying(false);
        g_clientState.SetCharName(saved.name);
        g_clientState.SetCharSex(saved.sex);
        g_clientState.m_mapName = saved.map;
    }

    // A replay on the disk whose head names this map and a character of sex 1.
    static void WriteReplay(std::string_view fileName, std::string_view mapName)
    {
        // A local manager does the writing, so g_ReplayMgr stays untouched until the mode itself
        // loads the file.
        CReplayMgr recorder;
        ASSERT_TRUE(recorder.OpenFile("Replay\\" + std::string(fileName), CReplayMgr::kFileWrite));
        // Zero filled so that a shorter name ends in zeros: "prontera" takes 8 bytes and leaves
        // 12. std::copy checks no bounds, so a name must fit in 20.
        std::array<std::uint8_t, 20> map {};
        std::copy(mapName.begin(), mapName.end(), map.begin());
        // "Watcher", 55, 66 and 5 come back in the first test as the character name, m_posX,
        // m_posY and m_dir.
        ASSERT_TRUE(recorder.SetHeaderInfo(1, 2, "Watcher", map, 1, 55, 66, 5, 0, 2, 1));
        std::vector<std::uint8_t> section;
        MakeReplayBlock(section, 1000, {});
        MakeReplayBlock(section, 1001, {});
        recorder.WriteIndexBlock(3, section, CReplayMgr::kAppend);
        recorder.FlushHeader(CReplayMgr::kFlushStart);
        recorder.MarkDataStart();
        recorder.CloseFile();
    }

    // Declaration order matters: the root outlives the other members, and mode comes after the
    // three objects its initializer uses.
    TempInstallRoot root;
    ScriptedLoginScreen screen;
    CQenConnection connection;
    CModeMgr modeMgr;
    CLoginMode mode { screen, connection, modeMgr };
    struct {
        std::string name;
        int sex = 0;
        std::array<char, 16> map {};
    } saved;
};

TEST_F(LoginReplayEntryTest, ChoosingAReplayStartsTheGameModeOnItsMap)
{
    WriteReplay("watch.rrf", "prontera");
    // Starting from 0 means the 1 seen later must have come from the replay head.
    g_clientState.SetCharSex(0);

    mode.OnChangeState(CLoginMode::kReplayEntry);
    ASSERT_EQ(screen.calls.size(), 4u);
    EXPECT_NE(screen.calls[1].find("warning2.bmp"), std::string::npos);
    // Message 10026 is attached to window 20 here, and the test sends the same number back as the
    // user's choice.
    EXPECT_EQ(std::vector<std::string>(screen.calls.begin() + 2, screen.calls.end()),
        (std::vector<std::string> { "make 20", "msg 20 80 10026" }));

    mode.SendMsg(10026);
    EXPECT_TRUE(connection.IsSendingDisabled());
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplaySelect);
    screen.calls.clear();
    mode.OnChangeState(CLoginMode::kReplaySelect);
    EXPECT_EQ(screen.calls,
        (std::vector<std::string> { "remove all", "wallpaper ", "make 186", "line 186 watch.rrf", "msg 186 40 0" }));

    // The selection window opens the chosen file and answers with 10027.
    ASSERT_TRUE(g_ReplayFileList->Select(0));
    ASSERT_EQ(g_ReplayFileList->OpenFile(CReplayMgr::kFileRead), 1);
    mode.SendMsg(10027);
    // The sex is already taken over on 10027, before kReplayStart is entered; name, map and
    // position are checked after it.
    EXPECT_EQ(g_clientState.GetCharSex(), 1);
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayStart);
    mode.OnChangeState(CLoginMode::kReplayStart);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kLoaded);
    EXPECT_TRUE(g_ReplayPlaying);
    EXPECT_EQ(g_clientState.GetCharName(), "Watcher");
    EXPECT_EQ(std::string(g_clientState.m_mapName.data()), "prontera");
    EXPECT_EQ(std::tie(g_clientState.m_posX, g_clientState.m_posY, g_clientState.m_dir), std::make_tuple(55, 66, 5));
    EXPECT_EQ(g_clientState.m_mapNumber, 1) << "the recorded map type";
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    // The world name is the recorded map name with ".rsw" added.
    EXPECT_EQ(modeMgr.GetNextWorldName(), "prontera.rsw");
    EXPECT_FALSE(mode.IsRunning());

    // The server list turns replays off again.
    mode.OnChangeState(CLoginMode::kServerList);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(g_ReplayPlaying);
    // The fixture does not restore m_mapNumber, so the test that changed it resets it.
    g_clientState.m_mapNumber = 0;
}

TEST_F(LoginReplayEntryTest, AMissingOrRefusedReplayGoesBackToTheSelection)
{
    std::vector<SServerRecord> servers(2);
    servers[1].name = "second";
    g_ReplayFileList->ParkServerList(servers);

    // No file has been selected yet, so opening fails with a box and leads back to the list.
    mode.OnChangeState(CLoginMode::kReplayOpen);
    EXPECT_EQ(screen.boxes, std::vector<std::string> { GetMsgString(3150) });
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayServerList);

    mode.OnChangeState(CLoginMode::kReplayServerList);
    ASSERT_EQ(mode.Servers().size(), 2u);
    EXPECT_EQ(mode.Servers()[1].name, "second");
    EXPECT_TRUE(connection.IsSendingDisabled());
    EXPECT_TRUE(screen.windows.contains(CLoginMode::kReplaySelectWnd));

    // A head whose map name would climb out of the data folder refuses the replay.
    WriteReplay("escape.rrf", "../login");
    // The file was written after the fixture created the list, so the list is read again before
    // index 0 is selected.
    g_ReplayFileList->Refresh();
    g_ReplayFileList->Select(0);
    mode.OnChangeState(CLoginMode::kReplayOpen);
    // Opening still succeeds with the bad map name; the refusal comes only in kReplayStart.
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayStart);
    mode.OnChangeState(CLoginMode::kReplayStart);
    // The boxes are not cleared between the two halves, so index 0 is still the earlier 3150
    // message.
    ASSERT_EQ(screen.boxes.size(), 2u);
    EXPECT_EQ(screen.boxes[1], GetMsgString(1969));
    EXPECT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayServerList);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(g_ReplayMgr->IsFileOpen());
    // An empty name shows that the refused map never reached the mode manager.
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");
}

} // namespace
