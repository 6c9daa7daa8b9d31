// The program's window manager makes the trade and social windows by id, routes whispers
// into whisper windows, passes the client state's trade notices to the trade window and has
// the e-mail prompt; the game mode hides and shows every whisper window around a map load.
#include "app/windowmgrsetup.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/lists/uichathisbox2.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/dialogs/uichatroommakewnd.h"
#include "windows/dialogs/uiemailaddresswnd.h"
#include "windows/dialogs/uiexchangewnd.h"
#include "windows/dialogs/uipartysettingwnd.h"
#include "windows/dialogs/uipasswordwnd.h"
#include "windows/dialogs/uiprohibitlistwnd.h"
#include "windows/dialogs/uiwhisperwnd.h"

#include <gtest/gtest.h>

#include <functional>

TEST(TradeSocialSetup, TheWindowsAreMadeByIdAndReached)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    // Each id is paired with a test of the window's class. A cast to UIChatRoomMakeWnd also
    // succeeds for a class derived from it, so id 27 must rule out UIChatRoomChangeWnd as well.
    const std::pair<int, std::function<bool(UIWindow*)>> made[] = {
        { 27, [](UIWindow* w) { return dynamic_cast<UIChatRoomMakeWnd*>(w) && !dynamic_cast<UIChatRoomChangeWnd*>(w); } },
        { 29, [](UIWindow* w) { return dynamic_cast<UIPasswordWnd*>(w) != nullptr; } },
        { 30, [](UIWindow* w) { return dynamic_cast<UIChatRoomChangeWnd*>(w) != nullptr; } },
        { 103, [](UIWindow* w) { return dynamic_cast<UIProhibitListWnd*>(w) != nullptr; } },
        { 207, [](UIWindow* w) { return dynamic_cast<UIPartySettingWnd*>(w) != nullptr; } },
        { 208, [](UIWindow* w) { return dynamic_cast<UIPartyInvitationToWnd*>(w) != nullptr; } },
    };
    for (const auto& [id, isExpected] : made) {
        // A window that was not made fails the check without a crash, because a dynamic_cast of a
        // null pointer gives null.
        EXPECT_TRUE(isExpected(g_WindowMgr->MakeWindow(id))) << id;
        g_WindowMgr->DeleteWindow(id);
    }

    // The trade window follows the client state's offers.
    auto* trade = dynamic_cast<UIExchangeWnd*>(g_WindowMgr->MakeWindow(UIExchangeWnd::kWindowId));
    ASSERT_NE(trade, nullptr);
    SItemInfo offered;
    offered.m_index = 3;
    offered.m_itemId = "501";
    offered.m_count = 2;
    // The offer goes into the client state and the test tells the window nothing, so the item can
    // appear there only if the state's notice was passed on.
    g_clientState.AddTradeYourItem(offered);
    EXPECT_EQ(trade->PartnerItems().size(), 1u);
    g_WindowMgr->DeleteWindow(UIExchangeWnd::kWindowId);
    // Deleting the window does not stand in for this: the offer was added to the global client
    // state and is cleared there.
    g_clientState.ClearTradeYourSlots();

    // A whisper from a new partner opens a whisper window that shows the line.
    g_clientState.m_isShowWhisperWnd = 1;
    // The whisper flag was set just before this call and is put back to 0 afterwards, as it is
    // shared by the whole process.
    EXPECT_EQ(g_WindowMgr->OnWhisperReceived("Bob", "Bob : hi", 2, 0), 1);
    auto* whisper = dynamic_cast<UIWhisperWnd*>(g_WindowMgr->GetWhisperWnd("Bob"));
    ASSERT_NE(whisper, nullptr);
    EXPECT_EQ(whisper->GetPartnerName(), "Bob");
    EXPECT_EQ(whisper->HistoryBox()->GetSourceLines(), std::vector<std::string> { "Bob : hi" });
    g_clientState.m_isShowWhisperWnd = 0;

    ASSERT_TRUE(g_WindowMgr->Hooks().makeEmailAddressWnd);
    UIWindow* prompt = g_WindowMgr->Hooks().makeEmailAddressWnd();
    EXPECT_NE(dynamic_cast<UIEmailAddressWnd*>(prompt), nullptr);
    // The prompt came straight from the hook and not through MakeWindow, so the test destroys it
    // itself, before the manager goes.
    UIWindow::Destroy(prompt);
    DestroyWindowMgr();
}

TEST(TradeSocialSetup, TheGameModeHidesAndShowsEveryWhisperWindow)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    // Two partners are needed to show that the call reaches more than one window, since both are
    // addressed by the single id kWhisperWnd.
    ASSERT_EQ(g_WindowMgr->OpenWhisperWnd("Ann", nullptr, nullptr), 1);
    ASSERT_EQ(g_WindowMgr->OpenWhisperWnd("Bob", nullptr, nullptr), 1);
    // The pointers are taken once, before the hiding, so the loop checks that the same two windows
    // are hidden and then shown again, not replaced by new ones.
    const UIWindow* windows[] = { g_WindowMgr->GetWhisperWnd("Ann"), g_WindowMgr->GetWhisperWnd("Bob") };
    CGameModeWindows host(*g_WindowMgr, InstanceCQenConnection());
    // Hiding comes first so that the second round has something to undo; showing windows that are
    // already visible would prove nothing.
    for (const bool shown : { false, true }) {
        host.SetShownById(CGameMode::kWhisperWnd, shown);
        for (const UIWindow* window : windows) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->IsShown() != 0, shown) << window->GetId();
        }
    }
    DestroyWindowMgr();
}
