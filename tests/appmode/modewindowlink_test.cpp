#include "appbase/appstate.h"
#include "appmode/mode.h"
#include "appmode/modeballoontext.h"
#include "appmode/modehooks.h"
#include "appmode/modemgr.h"
#include "appmode/modewindowlink.h"
#include "support/manualclock.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uitestsupport.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The lines the link test's chat window was sent (message 37: text and colour).
std::vector<std::string> g_linkChatLines;

class CLinkChatWindow : public UIWindow {
public:
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t) override
    {
        if (message == 37) {
            g_linkChatLines.push_back(std::string(reinterpret_cast<const char*>(value1)) + "/" + std::to_string(value2));
        }
        return 0;
    }
};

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
        EXPECT_EQ(GetUIHost().GetCursorAction(), 2) << "windows read the mode's cursor back";
        EXPECT_FALSE(windows.Hooks().isGameMode());

        GetUIHost().ShowBalloonText("tip", 40, 50, 0xFFFFFFFFu, false);
        IBalloonText* balloon = mode.GetBalloonText();
        ASSERT_NE(balloon, nullptr);
        ASSERT_EQ(windows.Windows().size(), 1u);
        EXPECT_EQ(dynamic_cast<IBalloonText*>(windows.Windows().back()), balloon);

        // A tooltip with colour codes (the status window's) wraps without counting them: 34
        // shown bytes stay on one line of the 35 a line holds.
        const std::string coloured = "^cc0000aaaa bbbb cccc dddd eeee ffff gggg";
        GetUIHost().ShowBalloonText(coloured, 40, 50, 0xFFFFFFFFu, true);
        const auto* shown = dynamic_cast<const UIModeBalloonText*>(mode.GetBalloonText());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetLines(), std::vector<std::string> { coloured });
        GetUIHost().ShowBalloonText(coloured, 40, 50, 0xFFFFFFFFu, false);
        EXPECT_EQ(shown->GetLines().size(), 2u) << "without colour codes every byte counts";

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

// The mode base's chat lines reach the chat window through the manager's message entry, as
// white lines when no colour is given; with no chat window they are dropped.
TEST_F(ModeWindowLinkTest, ChatLinesOfTheModesReachTheChatWindow)
{
    g_linkChatLines.clear();
    ModeHooks().windows->AddChatLine("dropped", 0);
    windows.RegisterWindowClass(1, { [](int) -> UIWindow* { return new CLinkChatWindow; } });
    ASSERT_NE(windows.MakeWindow(1), nullptr);
    ModeHooks().windows->AddChatLine("Saved", 0);
    ModeHooks().windows->AddChatLine("Warned", 0x0000FF);
    EXPECT_EQ(g_linkChatLines, (std::vector<std::string> { "Saved/16777215", "Warned/255" }));
}

// A message box asked while the mode runs waits through whole frames of that mode.
TEST_F(ModeWindowLinkTest, AMessageBoxRunsFramesOfTheCurrentMode)
{
    g_WindowMgr = &windows;
    int answer = 0;
    int frames = 0;
    g_linkFrame = [&](CMode&) {
        if (++frames == 1) {
            answer = windows.ShowMsgBox("Sure?", 2, true, false, 0, "Title", 280, 120, 0);
        } else if (frames == 3) {
            windows.GetCurrentMsgBox()->SendMsg(nullptr, 6, UIWindowMgr::kAnswerYes, 0, 0, 0);
        }
    };
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, ""));
    g_WindowMgr = nullptr;
    EXPECT_EQ(answer, UIWindowMgr::kAnswerYes);
    EXPECT_EQ(frames, 3);
}

} // namespace
