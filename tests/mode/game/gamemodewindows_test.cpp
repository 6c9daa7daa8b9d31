#include "mode/game/gamemodewindows.h"
#include "net/qenconnection.h"
#include "state/memberinfo.h"
#include "ui/manager/minipartywindow.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

namespace {

// A window that counts its invalidations and, as the window dragged out of the party list,
// carries a member and a grab point.
class GmwProbeWindow final : public UIWindow, public IMiniPartyWindow {
public:
    GmwProbeWindow() { Create(40, 20); }

    void Invalidate() override
    {
        ++invalidations;
        UIWindow::Invalidate();
    }
    int GetSlotIndex() const override { return 0; }
    void SetSlotIndex(int) override { }
    const SMemberInfo& GetMember() const override { return member; }
    void ClearMember() override { member = {}; }
    int GetGrabX() const override { return 7; }
    int GetGrabY() const override { return 9; }

    int invalidations = 0;
    SMemberInfo member;
};

// The program's game-mode host over a real window manager.
class GameModeWindowsTest : public ::testing::Test {
protected:
    GameModeWindowsTest()
    {
        SetUIHost(&windows);
        windows.SetScreenSize(800, 600);
    }
    ~GameModeWindowsTest() override
    {
        windows.RemoveAllWindows();
        SetUIHost(nullptr);
    }

    GmwProbeWindow* AddProbe()
    {
        auto* window = new GmwProbeWindow;
        windows.AddWindow(window);
        return window;
    }

    UIWindowMgr windows;
    CQenConnection connection;
    CGameModeWindows host { windows, connection };
};

} // namespace

TEST_F(GameModeWindowsTest, TheSecondTickRedrawsTheWindowsThatAskedForItOnce)
{
    GmwProbeWindow* asked = AddProbe();
    GmwProbeWindow* other = AddProbe();
    windows.RequestRedraw(asked);
    windows.RequestRedraw(asked);
    asked->invalidations = 0;
    other->invalidations = 0;
    host.OnSecondTick();
    EXPECT_EQ(asked->invalidations, 1);
    EXPECT_EQ(other->invalidations, 0);
    host.OnSecondTick();
    EXPECT_EQ(asked->invalidations, 1) << "the list was emptied";
}

TEST_F(GameModeWindowsTest, TheDragWindowFollowsTheMouseOnlyWhileShownAndDragging)
{
    host.MoveDragWindow(100, 50); // no drag window: nothing

    auto* dragged = new GmwProbeWindow;
    dragged->Move(-1000, -1000);
    windows.SetDragMiniPartyWnd(dragged);
    host.MoveDragWindow(100, 50);
    EXPECT_EQ(dragged->GetX(), -1000) << "no member is dragged";

    dragged->member.m_valid = 1;
    host.MoveDragWindow(100, 50);
    EXPECT_EQ(dragged->GetX(), 93);
    EXPECT_EQ(dragged->GetY(), 41);

    dragged->SetShow(0);
    host.MoveDragWindow(200, 200);
    EXPECT_EQ(dragged->GetX(), 93) << "hidden";
    dragged->SetShow(1);
    dragged->SetState(1); // the drop has ended the drag
    host.MoveDragWindow(200, 200);
    EXPECT_EQ(dragged->GetX(), 93);
}

// While a map loads the chat window is hidden, and its shown flag keeps what the start windows
// show it by once the map is there.
TEST_F(GameModeWindowsTest, TheLoadingScreenHidesTheChatWindowAndKeepsItsShownFlag)
{
    host.HideChatWindow(); // no chat window: nothing
    windows.RegisterWindowClass(1, { [](int) -> UIWindow* { return new GmwProbeWindow; } });
    ASSERT_TRUE(windows.ShowWindow(1, 1));
    UIWindow* chat = windows.GetWindow(1);
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->IsShown(), 1);
    host.HideChatWindow();
    EXPECT_EQ(chat->IsShown(), 0);
    EXPECT_EQ(windows.GetChatWndShown(), 1);
}
