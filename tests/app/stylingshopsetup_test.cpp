// The program's window manager makes the styling shop by its id, and the server's request to
// open it reaches the window once.
#include "app/windowmgrsetup.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/styling/uistylingshopwnd.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

TEST(StylingShopSetup, TheOpenRequestMakesTheShopOnce)
{
    const TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    g_WindowMgr->SetScreenSize(1024, 768);
    {
        SProgramGameMode program;
        CGameMode& mode = program.mode;
        mode.OnRecvOpenUiRequest(1);
        auto* shop = dynamic_cast<UIStylingShopWnd*>(g_WindowMgr->GetWindow(UIStylingShopWnd::kWindowId));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetWidth(), 400);
        EXPECT_EQ(shop->GetHeight(), 250);
        EXPECT_EQ(shop->GetX(), (1024 - 400) / 2);
        EXPECT_NE(shop->GetPage(UIStylingShopWnd::kMyStyleTab), nullptr);
        mode.OnRecvOpenUiRequest(1);
        EXPECT_EQ(g_WindowMgr->GetWindow(UIStylingShopWnd::kWindowId), shop);
        g_WindowMgr->DeleteWindow(UIStylingShopWnd::kWindowId);
    }
    DestroyWindowMgr();
}
