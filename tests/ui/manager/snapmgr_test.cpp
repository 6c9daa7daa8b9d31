// The snapping groups: links between touching windows, the master's group drag and the stacks
// that follow a change of height.
#include "state/displaysettings.h"
#include "ui/manager/snapmgr.h"
#include "ui/window/uiframewnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Lets unique_ptr release the windows through UIWindow::Destroy instead of a plain delete.
struct SnapWindowDeleter {
    void operator()(UIFrameWnd* window) const { UIWindow::Destroy(window); }
};

class SnapMgrTest : public ::testing::Test {
protected:
    SnapMgrTest()
        : m_savedHeight(g_screenHeight)
    {
        // The stack tests depend on where the screen ends: a window at 500 with height 100 stands
        // exactly on the bottom at 600. The old height was saved in the initialiser before this
        // line replaces it.
        g_screenHeight = 600;
    }
    ~SnapMgrTest() override
    {
        // The windows are declared after snap and so are destroyed before it. Clearing here keeps
        // the manager from holding pointers to freed windows.
        snap.Clear();
        g_screenHeight = m_savedHeight;
    }

    // The fixture owns the window until the test ends; callers get a plain pointer.
    UIFrameWnd* Window(int x, int y, int width, int height)
    {
        m_windows.emplace_back(new UIFrameWnd);
        UIFrameWnd* window = m_windows.back().get();
        window->Create(width, height);
        // The qualified call runs UIWindow's own Move without virtual dispatch, so an override in
        // the frame window has no part in the placing.
        window->UIWindow::Move(x, y);
        return window;
    }
    // Which side of a's object lists b, or -1.
    int LinkedSide(UIFrameWnd* a, UIFrameWnd* b) const
    {
        // Window a must be registered, since its object is read at once. The sides are searched in
        // index order and the first one that lists b is returned.
        const SnapObject* from = snap.Find(a);
        for (int side = 0; side < 4; ++side) {
            for (const SnapObject* linked : from->m_sides[std::size_t(side)]) {
                if (linked->m_window == b) {
                    return side;
                }
            }
        }
        return -1;
    }

    CSnapMgr snap;

private:
    int m_savedHeight;
    std::vector<std::unique_ptr<UIFrameWnd, SnapWindowDeleter>> m_windows;
};

} // namespace

TEST_F(SnapMgrTest, TouchingWindowsAreLinkedInPairsByTheirSide)
{
    struct Case {
        const char* name;
        int bx, by, bw, bh;
        int sideOfA; // where B lies seen from A; -1: not linked
    };
    // A covers 0 to 100 both ways. In the corner case B's lower left corner meets A's upper right
    // one at 100, 0, which would fit top as well as right, and right wins. One pixel of distance,
    // 101 instead of 100, already breaks the link.
    const Case cases[] = {
        { "right, same rows", 100, 0, 100, 100, SnapObject::kRight },
        { "left", -50, 20, 50, 10, SnapObject::kLeft },
        { "below", 10, 100, 30, 30, SnapObject::kBottom },
        { "above", 90, -40, 30, 40, SnapObject::kTop },
        { "top-right corner counts as right", 100, -30, 20, 30, SnapObject::kRight },
        { "a pixel apart", 101, 0, 100, 100, -1 },
        { "in line but past the corner", 100, 101, 20, 20, -1 },
    };
    for (const Case& c : cases) {
        // Windows of earlier cases live on in the fixture, so the manager has to forget them or
        // they would be linked with the new pair.
        snap.Clear();
        UIFrameWnd* a = Window(0, 0, 100, 100);
        UIFrameWnd* b = Window(c.bx, c.by, c.bw, c.bh);
        snap.Register(a);
        snap.Register(b);
        EXPECT_EQ(LinkedSide(a, b), c.sideOfA) << c.name;
        // Links go both ways: where A lists B at the right, B lists A at the left.
        EXPECT_EQ(LinkedSide(b, a), c.sideOfA < 0 ? -1 : SnapObject::Opposite(c.sideOfA)) << c.name;
        EXPECT_EQ(snap.IsConnected(a, b), c.sideOfA >= 0) << c.name;
    }
}

TEST_F(SnapMgrTest, RegisteringTwiceMakesOneObjectAndUnregisterForgetsEveryLink)
{
    UIFrameWnd* master = Window(0, 0, 100, 100);
    UIFrameWnd* a = Window(100, 0, 100, 100);
    UIFrameWnd* b = Window(200, 0, 100, 100);
    snap.RegisterMaster(master);
    snap.Register(master); // the master's window is registered already
    snap.Register(a);
    snap.Register(a);
    snap.Register(b);
    // The second Register of a must not add a second link to the master at its left.
    EXPECT_EQ(snap.Find(a)->m_sides[SnapObject::kLeft].size(), 1u);
    EXPECT_TRUE(snap.IsMaster(master));
    // b touches only a, so its attachment to the master is found by following the links through a.
    // The master does not count as attached to itself.
    EXPECT_TRUE(snap.IsAttachedToMaster(b));
    EXPECT_FALSE(snap.IsAttachedToMaster(master));
    EXPECT_FALSE(snap.IsConnected(a, a));

    // a is the middle of the row, so taking it out removes the link from b and with it b's only
    // way to the master.
    snap.Unregister(a);
    EXPECT_FALSE(snap.IsRegistered(a));
    EXPECT_TRUE(snap.Find(b)->m_sides[SnapObject::kLeft].empty());
    EXPECT_FALSE(snap.IsAttachedToMaster(b));
    snap.Unregister(master);
    EXPECT_FALSE(snap.IsMaster(master));
    EXPECT_FALSE(snap.IsAttachedToMaster(b));
}

TEST_F(SnapMgrTest, TheMastersDragMovesItsWholeGroupAndOnlyIt)
{
    UIFrameWnd* master = Window(0, 0, 100, 100);
    UIFrameWnd* direct = Window(100, 0, 100, 100);
    // It starts at x 150, past the master's right edge at 100, and its top at 100 meets the bottom
    // of `direct`. It can belong to the group only through that window.
    UIFrameWnd* throughThird = Window(150, 100, 100, 50); // touches only `direct`
    UIFrameWnd* apart = Window(400, 400, 50, 50);
    snap.RegisterMaster(master);
    snap.Register(direct);
    snap.Register(throughThird);
    snap.Register(apart);
    EXPECT_FALSE(snap.IsConnected(master, apart));

    // Opens the drag that the group questions refer to; after OnDragEnd the same questions answer
    // false.
    snap.OnDragStart(master);
    EXPECT_TRUE(snap.IsDragged(master));
    EXPECT_FALSE(snap.IsDragged(direct));
    EXPECT_TRUE(snap.IsConnectedToDragged(throughThird));
    EXPECT_FALSE(snap.IsConnectedToDragged(apart));
    // Without the window manager's snapping no correction is found.
    int dx = 30;
    int dy = 0;
    // Both values are passed by reference: the wanted step goes in and the correction comes out,
    // so 30 turns into 0 here.
    snap.DragAttached(master, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    // The step is applied to the linked windows: 100 becomes 130 and 150 becomes 180, while the
    // window outside the group stays at 400.
    snap.MoveAttached(master, 30, 0);
    EXPECT_EQ(direct->GetX(), 130);
    EXPECT_EQ(throughThird->GetX(), 180);
    EXPECT_EQ(throughThird->GetY(), 100);
    EXPECT_EQ(apart->GetX(), 400);
    snap.OnDragEnd(master);
    EXPECT_FALSE(snap.IsDragged(master));
    EXPECT_FALSE(snap.IsConnectedToDragged(direct));

    // A member's drag moves nothing else and gives no group correction.
    dx = 7;
    dy = 7;
    // The drag is over and `direct` is not the master, so the 7 and 7 passed in are set to 0.
    snap.DragAttached(direct, dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST_F(SnapMgrTest, StacksFollowAChangeOfHeight)
{
    // Screen height 600.
    {
        // Hanging from the top: the windows below move down.
        UIFrameWnd* top = Window(0, 0, 100, 100);
        UIFrameWnd* middle = Window(0, 100, 100, 100);
        UIFrameWnd* low = Window(0, 200, 100, 100);
        for (UIFrameWnd* w : { top, middle, low }) {
            snap.Register(w);
        }
        top->Resize(100, 150);
        // The resize comes first, then the manager is told the difference in height, 150 - 100 =
        // 50. Both windows below move by it, 100 to 150 and 200 to 250, and the stack stays
        // closed.
        snap.MoveSnapped(top, 0, 50, SnapObject::kBottom);
        EXPECT_EQ(top->GetY(), 0);
        EXPECT_EQ(middle->GetY(), 150);
        EXPECT_EQ(low->GetY(), 250);
        EXPECT_EQ(snap.Find(top)->m_sides[SnapObject::kBottom].size(), 1u); // relinked
        // The next block puts windows in the same column, which would link up with these if they
        // stayed registered.
        snap.Clear();
    }
    {
        // Standing on the bottom: the lowest window grows upwards and pushes the others up.
        UIFrameWnd* upper = Window(0, 300, 100, 100);
        UIFrameWnd* middle = Window(0, 400, 100, 100);
        UIFrameWnd* low = Window(0, 500, 100, 100);
        for (UIFrameWnd* w : { upper, middle, low }) {
            snap.Register(w);
        }
        low->Resize(100, 150);
        // At y 500 the new height would reach 650. Moving up by 50 puts the bottom back on 600,
        // and the two windows above move by the same 50.
        snap.MoveSnapped(low, 0, 50, SnapObject::kBottom);
        EXPECT_EQ(low->GetY(), 450);
        EXPECT_EQ(middle->GetY(), 350);
        EXPECT_EQ(upper->GetY(), 250);
        snap.Clear();
    }
    {
        // Above the master, in mid-screen: the window grows upwards and keeps its bottom.
        UIFrameWnd* master = Window(0, 300, 100, 100);
        UIFrameWnd* above = Window(0, 200, 100, 100);
        UIFrameWnd* free = Window(300, 200, 100, 100);
        snap.RegisterMaster(master);
        snap.Register(above);
        snap.Register(free);
        above->Resize(100, 150);
        // The old bottom was 200 + 100 = 300, the master's top. With height 150 that edge is kept
        // by moving to 150, and the master does not move.
        snap.MoveSnapped(above, 0, 50, SnapObject::kBottom);
        EXPECT_EQ(above->GetY(), 150);
        EXPECT_EQ(master->GetY(), 300);
        // A window on its own in mid-screen moves nothing, itself included.
        free->Resize(100, 150);
        // From 200 to 350 this window touches neither screen edge, and it has no links, so there
        // is nothing to hold on to.
        snap.MoveSnapped(free, 0, 50, SnapObject::kBottom);
        EXPECT_EQ(free->GetY(), 200);
    }
}
