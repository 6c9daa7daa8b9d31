// The program's window manager makes the small HUD windows by their ids, with their classes'
// own steps.
#include "app/windowmgrsetup.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/tipoftheday.h"
#include "state/clientstate.h"
#include "support/statelua.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/uibuttonsofbasicwnd.h"
#include "windows/hud/uimemorialdunwnd.h"
#include "windows/hud/uinavigationhelpwnd.h"
#include "windows/hud/uiselcharforuserverwnd.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window manager over its own temporary install folder. As a member, root
// is built before the constructor's body and removed after the destructor's, so the folder exists
// for the manager's whole life. g_clientState is global and outlives the fixture, so a test must
// put back what it sets there.
class HudWindowsTest : public ::testing::Test {
protected:
    HudWindowsTest() { EXPECT_TRUE(CreateWindowMgr()); }
    ~HudWindowsTest() override { DestroyWindowMgr(); }

    TempInstallRoot root;
};

TEST_F(HudWindowsTest, TheNavigationHelpIsMadeOnceAtItsPlace)
{
    auto* help = dynamic_cast<UINavigationHelpWnd*>(g_WindowMgr->MakeWindow(UINavigationHelpWnd::kWindowId));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetX(), 100);
    EXPECT_EQ(help->GetY(), 100);
    EXPECT_EQ(help->GetWidth(), 310);
    help->Move(150, 160);
    // Asking again for an open window's id must keep the same object. A window made anew would
    // stand at 100, 100 again, so the moved place shows that nothing was rebuilt or reset.
    g_WindowMgr->MakeWindow(UINavigationHelpWnd::kWindowId);
    EXPECT_EQ(g_WindowMgr->GetWindow(UINavigationHelpWnd::kWindowId), help);
    EXPECT_EQ(help->GetX(), 150);
    EXPECT_EQ(help->GetY(), 160);
}

TEST_F(HudWindowsTest, TheMemorialDungeonWindowForgetsTheDungeonWhenItIsDeleted)
{
    EXPECT_EQ(g_WindowMgr->MakeWindow(UIMemorialDunWnd::kWindowId), nullptr) << "no dungeon, no window";
    g_clientState.m_memorialDungeon.m_name = "Nest";
    g_clientState.m_memorialDungeon.m_state = 1;
    ASSERT_NE(dynamic_cast<UIMemorialDunWnd*>(g_WindowMgr->MakeWindow(UIMemorialDunWnd::kWindowId)), nullptr);
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 1);
    // The state is checked straight after the delete, with no OnProcess between, so the clearing
    // may not wait for a later frame.
    EXPECT_TRUE(g_WindowMgr->DeleteWindow(UIMemorialDunWnd::kWindowId));
    EXPECT_TRUE(g_clientState.m_memorialDungeon.m_name.empty());
    EXPECT_EQ(g_clientState.m_memorialDungeon.m_state, 0);
    EXPECT_EQ(g_clientState.m_isMemorialDunWndOpen, 0);
    g_clientState.m_memorialDunWndX = 0;
    g_clientState.m_memorialDunWndY = 0;
}

TEST_F(HudWindowsTest, TheButtonBarIsMadeFromTheScriptsWindowInformation)
{
    // The script must be open before the window is made. It gives the same four numbers for
    // whatever id it is asked.
    ASSERT_EQ(OpenStateLua(g_clientState, "function GetWindowInfo(id) return 100, 40, 300, 200 end\n"), "");
    auto* bar = dynamic_cast<UIButtonsOfBasicWnd*>(g_WindowMgr->MakeWindow(UIButtonsOfBasicWnd::kWindowId));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(g_WindowMgr->GetMember(EHostMember::Window182), bar);
    g_clientState.m_luaBridge.reset();
}

TEST_F(HudWindowsTest, TheKeepSelectionTakesTheWideSizeForMoreThanTwelveSlots)
{
    // Thirteen is the smallest count above twelve, so this checks the limit itself.
    g_clientState.m_charCount = 13;
    auto* keep = dynamic_cast<UISelCharForUServerWnd*>(g_WindowMgr->MakeWindow(UISelCharForUServerWnd::kWindowId));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->GetWidth(), 783);
    EXPECT_EQ(keep->Columns(), 9);
    g_clientState.m_charCount = 0;
}

TEST_F(HudWindowsTest, TheFurtherServicesTipFileFollowsTheManagersLanguageFlag)
{
    const SGameDataHooks saved = GameDataHooks();
    SGameDataHooks hooks = saved;
    hooks.serviceType = [] { return 19; };
    SetGameDataHooks(hooks);
    root.WriteFile("tipOfTheday_Eng.txt", "english#");
    root.WriteFile("tipoftheday.txt", "local#");
    // With service type 19, a set flag picks tipoftheday.txt and a cleared one
    // tipOfTheday_Eng.txt. The closing # is not part of the tip.
    g_WindowMgr->SetLanguageFlag(true);
    g_TipOfTheDay.Load();
    EXPECT_EQ(g_TipOfTheDay.GetTip(0), Tip { "local" });
    g_WindowMgr->SetLanguageFlag(false);
    // A second load replaces the first one's tips: index 0 now holds "english", not "local".
    g_TipOfTheDay.Load();
    EXPECT_EQ(g_TipOfTheDay.GetTip(0), Tip { "english" });
    g_TipOfTheDay = CTipOfTheDay();
    SetGameDataHooks(saved);
}

} // namespace
