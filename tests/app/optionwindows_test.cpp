// The program's window manager makes the option windows by their ids.
#include "app/windowmgrsetup.h"
#include "support/tempinstallroot.h"
#include "ui/uiwindowmgr.h"
#include "windows/uibattlemsgoptionwnd.h"
#include "windows/uiescoptionwnd.h"

#include <gtest/gtest.h>

TEST(OptionWindows, TheFactoryMakesTheEscapeMenuAndTheBattleMessageOptions)
{
    TempInstallRoot root;
    ASSERT_TRUE(CreateWindowMgr());
    EXPECT_NE(dynamic_cast<UIEscOptionWnd*>(g_WindowMgr->MakeWindow(UIEscOptionWnd::kWindowId)), nullptr);
    EXPECT_NE(dynamic_cast<UIBattleMsgOptionWnd*>(g_WindowMgr->MakeWindow(UIBattleMsgOptionWnd::kWindowId)), nullptr);
    DestroyWindowMgr();
}
