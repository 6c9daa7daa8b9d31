// The program's set-up knows the social-network posting: the window manager makes its window
// and capture overlay, and its hotkey hook follows the posting manager of the start-up chain.
#include "app/windowmgrsetup.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/connectsnsmgr.h"
#include "windows/character/uiconnecttwitterwnd.h"
#include "windows/character/uicontrolrectwnd.h"

#include <gtest/gtest.h>

TEST(SnsSetup, ThePostingWindowsExistAndTheHotkeyFollowsTheManager)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    const SWindowMgrHooks& hooks = g_WindowMgr->Hooks();
    ASSERT_TRUE(hooks.hasSocialNetwork);
    EXPECT_FALSE(hooks.hasSocialNetwork());
    ASSERT_TRUE(CConnectSnsMgr::CreateInstance());
    EXPECT_TRUE(hooks.hasSocialNetwork());

    auto* post = dynamic_cast<UIConnectTwitterWnd*>(g_WindowMgr->MakeWindow(UIConnectTwitterWnd::kWindowId));
    ASSERT_NE(post, nullptr);
    EXPECT_EQ(post->GetWidth(), 318) << "placed for the empty picture without an opener";
    EXPECT_NE(dynamic_cast<UIControlRectWnd*>(g_WindowMgr->MakeWindow(UIControlRectWnd::kWindowId)), nullptr);
    EXPECT_EQ(g_WindowMgr->GetWindow(UIControlRectWnd::kWindowId)->GetWidth(), 1024);

    CConnectSnsMgr::DestroyInstance();
    EXPECT_FALSE(hooks.hasSocialNetwork());
    DestroyWindowMgr();
}
