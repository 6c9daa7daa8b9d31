// The login mode on the window manager's own windows: the notice confirmation it opens first
// and the wait box it opens while it waits for a server.
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "net/loginmode.h"
#include "net/loginscreenwindows.h"
#include "net/qenconnection.h"
#include "ui/uitextviewer.h"
#include "ui/uiwindowmgr.h"
#include "windows/uinoticeconfirmwnd.h"
#include "windows/uiwaitwnd.h"

#include <gtest/gtest.h>

namespace {

// A login mode whose screen is a window manager that knows the two boxes; the boxes' mode
// messages reach the login mode.
class LoginSystemBoxes : public ::testing::Test {
protected:
    LoginSystemBoxes()
    {
        SetUIHost(&windows);
        windows.SetScreenSize(640, 480);
        windows.RegisterWindowClass(
            UINoticeConfirmWnd::kWindowId, { [](int) -> UIWindow* { return new UINoticeConfirmWnd(); } });
        windows.RegisterWindowClass(UIWaitWnd::kWindowId, { [](int) -> UIWindow* { return new UIWaitWnd(); } });
        SWindowMgrHooks hooks;
        hooks.sendModeMsg = [this](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
                                std::intptr_t v4) { return mode.SendMsg(message, v1, v2, v3, v4); };
        windows.SetHooks(hooks);
    }
    ~LoginSystemBoxes() override
    {
        windows.RemoveAllWindows();
        SetUIHost(nullptr);
    }

    UINoticeConfirmWnd* EnterWarning()
    {
        mode.SetPendingSubState(CLoginMode::kWarning);
        mode.EnterPendingSubState();
        return dynamic_cast<UINoticeConfirmWnd*>(windows.GetWindow(UINoticeConfirmWnd::kWindowId));
    }

    UIWindowMgr windows;
    CLoginScreenWindows screen { windows };
    CQenConnection connection;
    CModeMgr modeMgr;
    CLoginMode mode { screen, connection, modeMgr };
};

} // namespace

TEST_F(LoginSystemBoxes, TheWarningsConfirmationLeadsOnOrQuits)
{
    UINoticeConfirmWnd* confirm = EnterWarning();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetOkMsg(), 10018);
    EXPECT_EQ(confirm->GetY(), 300);
    confirm->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(mode.GetPendingSubState(), CLoginMode::kServiceEntry) << "Enter presses OK";
    EXPECT_TRUE(mode.IsRunning());

    confirm->SendMsg(nullptr, 6, UINoticeConfirmWnd::kCancelButton, 0, 0, 0);
    EXPECT_FALSE(mode.IsRunning());
}

TEST_F(LoginSystemBoxes, TheWaitBoxShowsTheLoginModesText)
{
    screen.OpenWaitWindow("waiting for the server");
    const auto* wait = dynamic_cast<UIWaitWnd*>(windows.GetWindow(UIWaitWnd::kWindowId));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->Viewer()->GetItems().size(), 1u);
    EXPECT_EQ(wait->Viewer()->GetItems()[0], "waiting for the server");
}
