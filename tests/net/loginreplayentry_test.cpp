#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "net/loginmode.h"
#include "net/loginscreen.h"
#include "net/qenconnection.h"
#include "net/replayfilelist.h"
#include "net/replaymgr.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/uicontrolhooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The screen of the login flow as far as the replay entry uses it: it records the windows
// made, their messages and list lines, and the boxes shown (each answered with 168).
class ReplayEntryScreen final : public ILoginScreen {
public:
    struct SWindowMsg {
        int windowId;
        int message;
        std::intptr_t value1;
        bool operator==(const SWindowMsg&) const = default;
    };

    bool MakeWindow(int windowId) override
    {
        made.push_back(windowId);
        return true;
    }
    bool HasWindow(int) override { return false; }
    std::intptr_t SendWindowMsg(
        int windowId, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        messages.push_back({ windowId, message, value1 });
        return 0;
    }
    void AddListLine(int windowId, std::string_view line, std::string_view) override
    {
        lines.push_back(std::to_string(windowId) + ":" + std::string(line));
    }
    void CloseWindow(int) override { }
    void PostDelete(int) override { }
    void RemoveAllWindows() override
    {
        made.clear();
        messages.clear();
        lines.clear();
    }
    void OpenWaitWindow(std::string_view) override { }
    bool GetWindowSize(int, int&, int&) override { return false; }
    void MoveWindow(int, int, int) override { }
    int ScreenWidth() override { return 640; }
    int ScreenHeight() override { return 480; }
    void SetWallpaper(std::string_view name) override { wallpaper = name; }
    void InvalidateAll() override { }
    int ShowMsgBox(std::string_view text, int buttons, std::string_view, int, int, bool) override
    {
        boxes.push_back({ std::string(text), buttons });
        return 168;
    }
    bool IsModalOpen() override { return false; }
    void LoadShortcutBar() override { }
    void SetScriptDirection(bool) override { }
    void OnProcess() override { }
    void ProcessWindows() override { }
    void DrawLoginBackground() override { }
    void CenterWallpaper() override { }
    void RenderWallpaper() override { }
    void RunOverlayStep() override { }

    std::vector<int> made;
    std::vector<SWindowMsg> messages;
    std::vector<std::string> lines;
    std::vector<std::pair<std::string, int>> boxes;
    std::string wallpaper;
};

class LoginReplayEntryTest : public ::testing::Test {
protected:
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
        CReplayMgr recorder;
        ASSERT_TRUE(recorder.OpenFile("Replay\\" + std::string(fileName), CReplayMgr::kFileWrite));
        std::array<std::uint8_t, 20> map {};
        std::copy(mapName.begin(), mapName.end(), map.begin());
        ASSERT_TRUE(recorder.SetHeaderInfo(1, 2, "Watcher", map, 1, 55, 66, 5, 0, 2, 1));
        std::vector<std::uint8_t> section;
        MakeReplayBlock(section, 1000, {});
        MakeReplayBlock(section, 1001, {});
        recorder.WriteIndexBlock(3, section, CReplayMgr::kAppend);
        recorder.FlushHeader(CReplayMgr::kFlushStart);
        recorder.MarkDataStart();
        recorder.CloseFile();
    }

    TempInstallRoot root;
    ReplayEntryScreen screen;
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
    g_clientState.SetCharSex(0);

    mode.OnChangeState(CLoginMode::kReplayEntry);
    EXPECT_EQ(screen.made, std::vector<int> { CLoginMode::kNoticeConfirmWnd });
    EXPECT_EQ(screen.messages, (std::vector<ReplayEntryScreen::SWindowMsg> { { 20, 80, 10026 } }));
    EXPECT_NE(screen.wallpaper.find("warning2.bmp"), std::string::npos);

    mode.SendMsg(10026);
    EXPECT_TRUE(connection.IsSendingDisabled());
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplaySelect);
    mode.OnChangeState(CLoginMode::kReplaySelect);
    EXPECT_EQ(screen.made, std::vector<int> { CLoginMode::kReplaySelectWnd });
    EXPECT_EQ(screen.lines, std::vector<std::string> { "186:watch.rrf" });
    EXPECT_EQ(screen.messages, (std::vector<ReplayEntryScreen::SWindowMsg> { { 186, 40, 0 } }));

    // The selection window opens the chosen file and answers with 10027.
    ASSERT_TRUE(g_ReplayFileList->Select(0));
    ASSERT_EQ(g_ReplayFileList->OpenFile(CReplayMgr::kFileRead), 1);
    mode.SendMsg(10027);
    EXPECT_EQ(g_clientState.GetCharSex(), 1);
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayStart);
    mode.OnChangeState(CLoginMode::kReplayStart);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kLoaded);
    EXPECT_TRUE(g_ReplayPlaying);
    EXPECT_EQ(g_clientState.GetCharName(), "Watcher");
    EXPECT_EQ(std::string(g_clientState.m_mapName.data()), "prontera");
    EXPECT_EQ(std::tie(g_clientState.m_posX, g_clientState.m_posY, g_clientState.m_dir), std::make_tuple(55, 66, 5));
    EXPECT_EQ(modeMgr.GetNextModeType(), CModeMgr::kGameMode);
    EXPECT_EQ(modeMgr.GetNextWorldName(), "prontera.rsw");
    EXPECT_FALSE(mode.IsRunning());

    // The server list turns replays off again.
    mode.OnChangeState(CLoginMode::kServerList);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(g_ReplayPlaying);
}

TEST_F(LoginReplayEntryTest, AMissingOrRefusedReplayGoesBackToTheSelection)
{
    std::vector<SServerRecord> servers(2);
    servers[1].name = "second";
    g_ReplayFileList->ParkServerList(servers);

    mode.OnChangeState(CLoginMode::kReplayOpen);
    ASSERT_EQ(screen.boxes.size(), 1u);
    EXPECT_EQ(screen.boxes[0], std::make_pair(std::string(GetMsgString(3150)), 4));
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayServerList);

    mode.OnChangeState(CLoginMode::kReplayServerList);
    ASSERT_EQ(mode.Servers().size(), 2u);
    EXPECT_EQ(mode.Servers()[1].name, "second");
    EXPECT_TRUE(connection.IsSendingDisabled());
    EXPECT_EQ(screen.made, std::vector<int> { CLoginMode::kReplaySelectWnd });

    // A head whose map name would climb out of the data folder refuses the replay.
    WriteReplay("escape.rrf", "../login");
    g_ReplayFileList->Refresh();
    g_ReplayFileList->Select(0);
    mode.OnChangeState(CLoginMode::kReplayOpen);
    ASSERT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayStart);
    mode.OnChangeState(CLoginMode::kReplayStart);
    ASSERT_EQ(screen.boxes.size(), 2u);
    EXPECT_EQ(screen.boxes[1].first, GetMsgString(1969));
    EXPECT_EQ(mode.GetPendingSubState(), CLoginMode::kReplayServerList);
    EXPECT_EQ(g_ReplayMgr->GetMode(), CReplayMgr::kIdle);
    EXPECT_FALSE(g_ReplayMgr->IsFileOpen());
    EXPECT_EQ(modeMgr.GetNextWorldName(), "");
}

} // namespace
