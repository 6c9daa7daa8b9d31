// Window snapping: the edge test between two rectangles, the screen borders, the snap map and
// the dragged group that never attracts its own members.
#include "state/clientstate.h"
#include "state/cmdswitches.h"
#include "ui/manager/snapmgr.h"
#include "ui/window/uiframewnd.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

class WmSnapTest : public WmFixture {
protected:
    WmSnapTest()
    {
        mgr.SetScreenSize(1024, 768);
        g_clientState.m_cmdWindow = 1;
    }
    ~WmSnapTest() override
    {
        g_snapMgr.Clear();
        g_clientState.m_cmdWindow = 0;
    }
    std::pair<int, int> Offset(UIWindow* window, int groupMode = 0)
    {
        int dx = 99;
        int dy = 99;
        mgr.CalcSnapOffset(window, dx, dy, groupMode);
        return { dx, dy };
    }
};

TEST(SnapRectTest, OffsetOntoATarget)
{
    SnapRect target;
    target.Set(100, 100, 200, 200);
    struct Case {
        int x, y, w, h;
        int dx, dy;
    };
    const Case cases[] = {
        { 305, 108, 100, 50, -5, -8 }, // beside on the right, tops aligned
        { 95, 40, 100, 50, 5, 10 }, // above, left sides aligned
        { 320, 100, 100, 50, 0, 0 }, // 20 away
        { -10, 255, 100, 50, 10, -5 }, // beside on the left, bottoms aligned
        { 210, 310, 100, 50, -10, -10 }, // below, 10 exactly; right sides 10 apart too
        { 150, 150, 100, 50, 0, 0 }, // inside, no edge near
    };
    for (const Case& c : cases) {
        SnapRect moving;
        moving.Set(c.x, c.y, c.w, c.h);
        int dx = 0;
        int dy = 0;
        target.GetSnapOffset(moving, dx, dy);
        EXPECT_EQ(std::make_pair(dx, dy), std::make_pair(c.dx, c.dy)) << c.x << "," << c.y;
    }
}

TEST_F(WmSnapTest, ScreenBordersComeFirstThenTheMapInRegistrationOrder)
{
    struct Case {
        int x, y;
        int dx, dy;
    };
    const Case cases[] = { { 820, 300, 4, 0 }, { 824, 300, 0, 0 }, { -6, 3, 6, -3 }, { 400, 663, 0, 5 } };
    WmTestWindow* w = Add("w", 0, 0, 200, 100);
    for (const Case& c : cases) {
        w->UIWindow::Move(c.x, c.y);
        EXPECT_EQ(Offset(w), std::make_pair(c.dx, c.dy)) << c.x << "," << c.y;
    }

    // Per axis the first registered window within reach wins; a window never snaps to its
    // own entry.
    WmTestWindow* first = Add("first", 600, 290, 100, 100);
    WmTestWindow* second = Add("second", 610, 200, 100, 100);
    mgr.UpdateSnapRect(second);
    mgr.UpdateSnapRect(first);
    mgr.UpdateSnapRect(w);
    w->UIWindow::Move(405, 296);
    EXPECT_EQ(Offset(w), std::make_pair(5, -6)) << "x from the second window, y from the first";
}

// The option is the switch of the "/window" command, which the saved options and the chat
// command turn.
TEST_F(WmSnapTest, TheOptionGatesRegistrationButNotTheBordersOrTheMap)
{
    constexpr int kWindowCommand = 139;
    const CCommandSwitch option = CommandSwitchOf(g_clientState, kWindowCommand);
    ASSERT_TRUE(option.Exists());
    WmTestWindow* target = Add("target", 100, 100, 200, 200);
    WmTestWindow* w = Add("w", 305, 108, 100, 50);
    mgr.UpdateSnapRect(target);
    option.Set(0);
    mgr.UpdateSnapRect(w);
    EXPECT_EQ(mgr.FindSnapRect(w), nullptr);
    mgr.RemoveSnapRect(target);
    ASSERT_NE(mgr.FindSnapRect(target), nullptr);
    EXPECT_EQ(Offset(w), std::make_pair(-5, -8));

    // A window that leaves the manager loses its entry whatever the option.
    mgr.DisposeWindow(target);
    EXPECT_EQ(Offset(w), std::make_pair(0, 0));
    option.Set(1);
    mgr.UpdateSnapRect(w);
    mgr.RemoveSnapRect(w);
    EXPECT_EQ(mgr.FindSnapRect(w), nullptr);
}

TEST_F(WmSnapTest, ADraggedGroupNeverAttractsItsOwnMembers)
{
    auto* master = new UIFrameWnd;
    master->Create(200, 200);
    master->UIWindow::Move(100, 100);
    auto* member = new UIFrameWnd;
    member->Create(100, 50);
    member->UIWindow::Move(300, 100);
    ASSERT_TRUE(mgr.AddWindow(master));
    ASSERT_TRUE(mgr.AddWindow(member));
    g_snapMgr.RegisterMaster(master);
    g_snapMgr.Register(member);
    ASSERT_TRUE(g_snapMgr.IsConnected(member, master));
    mgr.UpdateSnapRect(master);
    mgr.UpdateSnapRect(member);
    member->UIWindow::Move(305, 108);
    EXPECT_EQ(Offset(member, 0), std::make_pair(-5, -8)) << "nothing is dragged";
    g_snapMgr.OnDragStart(master);
    EXPECT_EQ(Offset(member, 1), std::make_pair(0, 0));
    EXPECT_EQ(Offset(master, 0).first, 0) << "the dragged master skips its own group";
    mgr.RemoveAllWindows();
    EXPECT_EQ(mgr.FindSnapRect(master), nullptr);
}

} // namespace
