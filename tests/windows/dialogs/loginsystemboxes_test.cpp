// The login mode on the window manager's own windows: the notice confirmation it opens first,
// the agreement dialog, the character notice menu and the wait box it opens while it waits for
// a server.
#include "appbase/clientinfo.h"
#include "appmode/modemgr.h"
#include "gamedata/msgstringtable.h"
#include "net/loginmode.h"
#include "net/loginscreenwindows.h"
#include "net/qenconnection.h"
#include "state/clientstate.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uitextviewer.h"
#include "windows/dialogs/npcpressguard.h"
#include "windows/dialogs/uimenuwnd.h"
#include "windows/dialogs/uinoticeconfirmwnd.h"
#include "windows/dialogs/uisaydialogwnd.h"
#include "windows/dialogs/uiwaitwnd.h"

#include <gtest/gtest.h>

namespace {

// A login mode whose screen is a window manager that knows the two boxes; the boxes' mode
// messages reach the login mode.
class LoginSystemBoxes : public ::testing::Test {
protected:
    // Members are built before this body runs, so the hook set below can capture a finished login
    // mode. The window classes are registered before a test enters a sub-state, because the
    // manager can then build these boxes by their id.
    LoginSystemBoxes()
    {
        SetUIHost(&windows);
        windows.SetScreenSize(640, 480);
        windows.RegisterWindowClass(
            UINoticeConfirmWnd::kWindowId, { [](int) -> UIWindow* { return new UINoticeConfirmWnd(); } });
        windows.RegisterWindowClass(UIWaitWnd::kWindowId, { [](int) -> UIWindow* { return new UIWaitWnd(); } });
        windows.RegisterWindowClass(UISayDialogWnd::kWindowId, { [](int) -> UIWindow* { return new UISayDialogWnd(); } });
        windows.RegisterWindowClass(UIMenuWnd::kWindowId, { [](int) -> UIWindow* { return new UIMenuWnd(); } });
        SWindowMgrHooks hooks;
        // This closes the loop: a press in a box reaches the manager, the hook hands it to the
        // login mode, and the mode's answer goes back to the box. It captures the fixture, so the
        // windows must be gone before the mode is.
        hooks.sendModeMsg = [this](int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
                                std::intptr_t v4) { return mode.SendMsg(message, v1, v2, v3, v4); };
        windows.SetHooks(hooks);
    }
    ~LoginSystemBoxes() override
    {
        // The windows go first, while the login mode and the host pointer they may use are still
        // there. The host is cleared after that, since the manager it points to dies with the
        // fixture.
        windows.RemoveAllWindows();
        SetUIHost(nullptr);
    }

    // Enters the sub-state directly instead of waiting for a running mode loop. The result is null
    // when no box with that id is open or it has another type, so callers check it before use.
    UINoticeConfirmWnd* EnterWarning()
    {
        mode.SetPendingSubState(CLoginMode::kWarning);
        mode.EnterPendingSubState();
        return dynamic_cast<UINoticeConfirmWnd*>(windows.GetWindow(UINoticeConfirmWnd::kWindowId));
    }

    UISayDialogWnd* EnterAgreement()
    {
        // The press guard is shared by the process and drops a press that follows another within
        // 300 ms. It is reset here so that a press made after an earlier entry, or in another
        // test, cannot swallow the next one.
        NpcPressGuard() = {};
        mode.SetPendingSubState(CLoginMode::kAgreement);
        mode.EnterPendingSubState();
        return dynamic_cast<UISayDialogWnd*>(windows.GetWindow(UISayDialogWnd::kWindowId));
    }

    // The order matters: the screen is built on the window manager, and the mode on the screen,
    // connection and mode manager. Members are destroyed in reverse, so the mode goes first.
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

    // Message 6 carries the id of the pressed button. The same box pointer is used again, so this
    // step relies on the OK press above leaving the box alive.
    confirm->SendMsg(nullptr, 6, UINoticeConfirmWnd::kCancelButton, 0, 0, 0);
    EXPECT_FALSE(mode.IsRunning());
}

TEST_F(LoginSystemBoxes, TheArabicConnectionRightAlignsTheChatAndAnotherClearsIt)
{
    TempInstallRoot root;
    root.WriteFile("data/clientinfo.xml",
        "<clientinfo><servicetype>uae</servicetype><servertype>primary</servertype>"
        "<connection><display>A</display></connection><connection><display>B</display></connection></clientinfo>");
    LoadClientInfo(kDefaultClientInfoFile, true);
    // The value picks the connection: 1 turns the language flag on and 0 turns it off. The second
    // send starts with the flag set, so it proves a real clearing and not just an unchanged
    // default.
    mode.SendMsg(10019, 1);
    EXPECT_TRUE(windows.IsLanguageFlagSet());
    mode.SendMsg(10019, 0);
    EXPECT_FALSE(windows.IsLanguageFlagSet());
    // The client info and the login state outlive the fixture, so they are put back by hand. The
    // checks above are EXPECTs, which do not leave the test early, so this is reached even when
    // one fails.
    ResetClientInfo();
    g_clientState.m_login = {};
}

TEST_F(LoginSystemBoxes, TheWaitBoxShowsTheLoginModesText)
{
    screen.OpenWaitWindow("waiting for the server");
    const auto* wait = dynamic_cast<UIWaitWnd*>(windows.GetWindow(UIWaitWnd::kWindowId));
    ASSERT_NE(wait, nullptr);
    ASSERT_EQ(wait->Viewer()->GetItems().size(), 1u);
    EXPECT_EQ(wait->Viewer()->GetItems()[0], "waiting for the server");
}

TEST_F(LoginSystemBoxes, TheAgreementDialogLeadsOnOrQuits)
{
    UISayDialogWnd* dialog = EnterAgreement();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetWidth(), 400);
    EXPECT_EQ(dialog->GetHeight(), 300);
    // The dialog is centred on the 640 x 480 screen: (640 - 400) / 2 = 120 and (480 - 300) / 2 =
    // 90.
    EXPECT_EQ(dialog->GetX(), 120);
    EXPECT_EQ(dialog->GetY(), 90);
    ASSERT_EQ(dialog->GetButtons().size(), 2u);
    EXPECT_EQ(dialog->GetButtons()[0]->GetId(), 184);
    EXPECT_EQ(dialog->GetButtons()[1]->GetId(), 201);
    EXPECT_GT(dialog->GetButtons()[0]->GetX(), dialog->GetButtons()[1]->GetX()) << "disagree is the rightmost";

    dialog->SendMsg(nullptr, 6, 201, 0, 0, 0);
    EXPECT_EQ(mode.GetPendingSubState(), CLoginMode::kServiceEntry);
    EXPECT_TRUE(mode.IsRunning());

    // Entering again resets the guard, so the second press counts although no time has passed, and
    // the pointer is fetched anew.
    dialog = EnterAgreement();
    ASSERT_NE(dialog, nullptr);
    dialog->SendMsg(nullptr, 6, 184, 0, 0, 0);
    EXPECT_FALSE(mode.IsRunning());
}

TEST_F(LoginSystemBoxes, TheAgreementDialogShowsTheInstallsLicenceText)
{
    TempInstallRoot root;
    UISayDialogWnd* dialog = EnterAgreement();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->GetViewer()->GetItems().empty()) << "no licence file, no text";
    // The first dialog was filled while there was no licence file. It is removed so that the next
    // entry has to open another one with the file in place.
    windows.RemoveAllWindows();

    // The licence file's name climbs out of the data folder into the install root.
    root.WriteFile("licence.txt", "Terms of play\r\n" + std::string(70, 'x'));
    dialog = EnterAgreement();
    ASSERT_NE(dialog, nullptr);
    // The line break is not part of either row. The 70 letters exceed the 58-byte limit, so they
    // are split into 58 and 12.
    const std::vector<std::string> expected { "Terms of play", std::string(58, 'x'), std::string(12, 'x') };
    EXPECT_EQ(dialog->GetViewer()->GetItems(), expected) << "lines of at most 58 bytes";
}

TEST_F(LoginSystemBoxes, TheCharacterNoticeMenuListsEachNoticeOnce)
{
    // With false a new menu is started, and with true the notice joins the open one. Two notices
    // stored twice give 4 entries, and the later call with false leaves 1 x 2 = 2.
    EXPECT_TRUE(mode.ShowCharNotice('-', false));
    EXPECT_TRUE(mode.ShowCharNotice('/', true));
    const auto* menu = dynamic_cast<UIMenuWnd*>(windows.GetWindow(UIMenuWnd::kWindowId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetEntries().size(), 4u) << "two rows, each stored twice";
    EXPECT_EQ(menu->GetHeight(), 4 * UIMenuWnd::kEntryHeight);

    EXPECT_TRUE(mode.ShowCharNotice('.', false));
    menu = dynamic_cast<UIMenuWnd*>(windows.GetWindow(UIMenuWnd::kWindowId));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetEntries().size(), 2u) << "a new menu starts empty";
}
