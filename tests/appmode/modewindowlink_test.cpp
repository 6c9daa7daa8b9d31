#include "appbase/appstate.h"
#include "appmode/mode.h"
#include "appmode/modeballoontext.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "appmode/modewindowlink.h"
#include "support/manualclock.h"
#include "ui/uitestsupport.h"
#include "ui/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The body of the link test's one mode frame.
std::function<void(CMode&)> g_linkFrame;

class CLinkTestMode : public CMode {
public:
    int OnRun() override
    {
        RunFrames(0);
        return 0;
    }
    void OnUpdate() override
    {
        g_linkFrame(*this);
        g_modeMgr.Quit();
    }
};

class ModeWindowLinkTest : public ::testing::Test {
protected:
    ModeWindowLinkTest()
    {
        SetUIHost(&windows);
        link.Install();
        g_app = SAppState {};
        g_modeMgr.SetFactory(CModeMgr::kLoginMode, [] { return std::unique_ptr<CMode>(new CLinkTestMode()); });
    }
    ~ModeWindowLinkTest() override
    {
        g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
        g_linkFrame = nullptr;
        g_app = SAppState {};
    }

    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    FakeTextScope text;
    UIWindowMgr windows;
    CModeWindowLink link { windows };
};

TEST_F(ModeWindowLinkTest, ControlsReachTheCurrentModeAndItsBalloonIsAManagedWindow)
{
    EXPECT_EQ(ModeHooks().windows, &link);
    bool ran = false;
    g_linkFrame = [this, &ran](CMode& mode) {
        ran = true;
        GetUIHost().SetCursorAction(2);
        EXPECT_EQ(mode.GetCursorAction(), 2);
        EXPECT_FALSE(windows.Hooks().isGameMode());

        GetUIHost().ShowBalloonText("tip", 40, 50, 0xFFFFFFFFu, false);
        IBalloonText* balloon = mode.GetBalloonText();
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(windows.Windows().size(), 1u);
        EXPECT_EQ(dynamic_cast<IBalloonText*>(windows.Windows().back()), balloon);

        // Every window goes at a change of screen: the mode lets go of its balloon with it.
        windows.RemoveAllWindows();
        EXPECT_EQ(mode.GetBalloonText(), nullptr);
        GetUIHost().ShowBalloonText("again", 40, 50, 0xFFFFFFFFu, false);
        ASSERT_NE(mode.GetBalloonText(), nullptr);
        mode.RemoveBalloonText();
        windows.OnProcess(SMouseFrame {});
        EXPECT_TRUE(windows.Windows().empty());
    };
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    EXPECT_TRUE(ran);

    link.Uninstall();
    EXPECT_EQ(ModeHooks().windows, nullptr);
    EXPECT_FALSE(windows.Hooks().showBalloonText);
}

} // namespace
