// The program's window manager makes the menu icon bar with the basic information window, and
// the mail and achievement handlers' "new" marks reach it; the game mode's map set-up ends by
// attaching the sign boards through the hook the program sets; a played-back replay hands the
// navigation window the messages it recorded with a text and the result list of a loaded
// data file; the quest window's view box tells
// whether the simple quest window is on screen.
#include "app/gamemodesetup.h"
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/uinavigationv4wnd.h"
#include "windows/content/uirenewquestwnd.h"
#include "windows/content/uilistbox_navisearch.h"
#include "windows/hud/uimenuiconwnd.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(ContentWindowSetup, TheBasicInformationWindowMakesTheMenuBarThatTheHandlersMark)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    g_clientState.m_bShowMenuIcon = 1;
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        UIWindow* basicInfo = g_WindowMgr->MakeWindow(0);
        ASSERT_NE(basicInfo, nullptr);
        auto* bar = dynamic_cast<UIMenuIconWnd*>(g_WindowMgr->GetWindow(UIMenuIconWnd::kWindowId));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetX(), basicInfo->GetX());

        mode.OnRecvMailBoxIcon(1);
        mode.OnRecvAchievementUpdate(0, 0, 0, 0, 12, 1, {}, 0, 0);
        EXPECT_EQ(bar->MarkedIds(), (std::vector<int> { 459, 456 }));
        // Closing the inbox clears the mail mark.
        g_WindowMgr->MakeWindow(263);
        g_WindowMgr->DeleteWindow(263);
        EXPECT_EQ(bar->MarkedIds(), (std::vector<int> { 456 }));
    }
    DestroyWindowMgr();
    g_clientState.m_bShowMenuIcon = 0;
}

TEST(ContentWindowSetup, TheGameModeHooksAttachTheSignBoards)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    EXPECT_TRUE(GameModeHooks().attachSignBoards);
    DestroyWindowMgr();
    EXPECT_FALSE(GameModeHooks().attachSignBoards);
}

TEST(ContentWindowSetup, AReplayedTextMessageReachesTheNavigationWindow)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        ASSERT_NE(g_WindowMgr->MakeWindow(203), nullptr);
        // Window 203, message 40 (the road-icon style) with 3, and a text.
        CPacketWriter event(0x08AE, 118);
        event.U16(2, 908);
        event.U16(4, 118);
        event.U32(6, 203);
        event.U32(10, 40);
        event.U32(14, 3);
        event.Text(18, "text", 100);
        mode.ApplyReplayWindowEvent(event.Take());
        EXPECT_EQ(g_NavigationMgr.GetArrowSet(), 3);
    }
    g_NavigationMgr.SetArrowSet(1);
    DestroyWindowMgr();
}

TEST(ContentWindowSetup, AReplayedDataFileListsOneLinePerLoadedEntry)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    for (const char* name : { "prt_fild", "sword_fild" }) {
        g_NavigationMgr.Graph().AddMap(std::make_unique<NaviMapEntry>(
            std::int32_t(g_NavigationMgr.Graph().Maps().size()), NaviMapEntry::kFieldMap, name, "", 100, 100));
    }
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        auto* navigation = dynamic_cast<UINavigationV4Wnd*>(g_WindowMgr->MakeWindow(UINavigationV4Wnd::kWindowId));
        ASSERT_NE(navigation, nullptr);
        // The list before the record: one earlier entry in one group.
        ASSERT_TRUE(g_NavigationMgr.AddCellResult({ "prt_fild", "1/1", "old" }));
        g_NavigationMgr.GroupEachResult();

        g_NavigationMgr.ClearResults();
        ASSERT_TRUE(g_NavigationMgr.AddCellResult({ "prt_fild", "1/2", "first" }));
        ASSERT_TRUE(g_NavigationMgr.AddCellResult({ "sword_fild", "7/8", "second" }));
        const std::vector<std::uint8_t> block = g_NavigationMgr.WriteResultBlock();
        g_NavigationMgr.ClearResults();
        ASSERT_TRUE(g_NavigationMgr.AddCellResult({ "prt_fild", "1/1", "old" }));

        CPacketWriter event(0x08AE, 6 + block.size());
        event.U16(2, 911);
        event.U16(4, std::uint16_t(6 + block.size()));
        event.Bytes(6, block, block.size());
        mode.ApplyReplayWindowEvent(event.Take());
        EXPECT_EQ(navigation->GetResultList()->GetItems(), (std::vector<std::string> { "[1] first", "[1] second" }));
    }
    g_NavigationMgr.Reset(true);
    g_NavigationMgr.Graph().Clear();
    DestroyWindowMgr();
}

TEST(ContentWindowSetup, TheQuestWindowsViewBoxFollowsTheSimpleQuestWindow)
{
    const TempInstallRoot root;
    for (const int shown : { 1, 0 }) {
        ASSERT_TRUE(CreateWindowMgr());
        g_WindowMgr->MakeWindow(204);
        UIWindow* display = g_WindowMgr->GetWindow(204);
        ASSERT_NE(display, nullptr);
        display->SetShow(shown);
        auto* quest = dynamic_cast<UIRenewQuestWnd*>(g_WindowMgr->MakeWindow(UIRenewQuestWnd::kWindowId));
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->GetQuestViewBox()->GetCheck(), shown) << "simple quest window shown " << shown;
        DestroyWindowMgr();
    }
}
