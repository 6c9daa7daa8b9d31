// The program's window manager makes the small HUD windows by their ids, with their classes'
// own steps.
#include "app/windowmgrsetup.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/uiwindowmgr.h"
#include "windows/uinavigationhelpwnd.h"

#include <gtest/gtest.h>

namespace {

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
    g_WindowMgr->MakeWindow(UINavigationHelpWnd::kWindowId);
    EXPECT_EQ(g_WindowMgr->GetWindow(UINavigationHelpWnd::kWindowId), help);
    EXPECT_EQ(help->GetX(), 150);
    EXPECT_EQ(help->GetY(), 160);
}

} // namespace
