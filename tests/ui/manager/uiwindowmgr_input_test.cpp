/*
 * Feeds the window manager one mouse frame at a time and checks which windows get which calls, in
 * what order and in whose coordinates. Each frame notes how long the log was, then runs the
 * manager, so a later check sees just the entries of the latest frame. The manager carries
 * capture, hover and the active window from frame to frame, which is why some tests spend a first
 * frame on setting up state. The last tests cover focus, item drops and key codes and call the
 * manager directly.
 */
#include "wmtestwindow.h"

#include "ui/controls/itemdragrecord.h"
#include "ui/window/uiviewcamerainfownd.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class WmInputTest : public WmFixture {
protected:
    // One frame of the mouse at (x, y) with the button states.
    int Frame(int x, int y, int left = 0, int right = 0, int wheel = 0)
    {
        // In these tests button value 1 brings a press call, 2 is a held button with no call of
        // its own, 3 brings a release and 4 a double click.
        SMouseFrame mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        mouse.right = right;
        mouse.wheel = wheel;
        // Must be taken before OnProcess runs, so that what the frame logs lies at or after mark.
        mark = log.size();
        return mgr.OnProcess(mouse);
    }
    // What the named window got in the last frame, without the every-frame OnMouseLeave.
    std::vector<std::string> Got(const std::string& name) const
    {
        std::vector<std::string> out;
        // The colon keeps a name apart from longer ones that begin with it: "a:" does not match
        // "aChild:".
        for (const std::string& entry : Entries(name + ":", mark)) {
            if (entry.find("OnMouseLeave") == std::string::npos) {
                out.push_back(entry);
            }
        }
        return out;
    }
    using Calls = std::vector<std::string>;

    // Log index at which the latest frame begins. FocusMoves sets it by hand, since no frame runs
    // there.
    std::size_t mark = 0;
};

TEST_F(WmInputTest, CaptureGetsEverythingInLocalCoordinates)
{
    // The button's screen origin is 100 + 10 = 110 on both axes, so a mouse at 115 is local 5 and
    // one at 10 is local -100.
    WmTestWindow* frame = Add("frame", 100, 100, 200, 200);
    frame->frame = true;
    WmTestWindow* button = AddChild(frame, "button", 10, 10, 20, 20);
    Add("other", 0, 0, 50, 50);
    mgr.SetCapture(button);

    EXPECT_EQ(Frame(115, 115, 1), 1);
    EXPECT_EQ(mgr.Windows().back(), frame) << "the press brings the frame to the front";
    EXPECT_EQ(
        Got("button"), (Calls { "button:OnLBtnDown(5,5)", "button:OnMouseUpOutside(5,5)", "button:OnMouseMove(5,5)" }));

    // Under capture a double click arrives as a press followed by the double click. The mouse has
    // not moved since the last frame, so OnMouseHover takes the place of OnMouseMove.
    Frame(115, 115, 4);
    EXPECT_EQ(Got("button"),
        (Calls { "button:OnLBtnDown(5,5)", "button:OnLBtnDblClk(5,5)", "button:OnMouseUpOutside(5,5)",
            "button:OnMouseHover(5,5)" }));

    // The point lies inside "other", yet the captured button still gets the calls. Left value 2
    // adds no button call.
    Frame(10, 10, 2, 1, 120);
    EXPECT_EQ(Got("button"),
        (Calls { "button:OnMouseUpOutside(-100,-100)", "button:OnMouseMove(-100,-100)", "button:OnWheel(120)" }))
        << "a right press reaches nobody, and neither does the window under the mouse";
    EXPECT_TRUE(Got("other").empty());

    // The release comes after the frame's move calls, hence the look at the last entry only.
    Frame(10, 10, 3);
    EXPECT_EQ(Got("button").back(), "button:OnLBtnUp(-100,-100)");
}

TEST_F(WmInputTest, WindowUnderTheMouseGetsTheCallsInOrder)
{
    WmTestWindow* window = Add("w", 100, 100, 50, 50);
    window->actionCursor = true;
    // Uses up OnMouseIn and the first move, so that the next frame at the same point logs a hover.
    Frame(110, 120);
    EXPECT_EQ(Frame(110, 120, 1, 1), 2) << "the window asks for the action cursor";
    EXPECT_EQ(Got("w"),
        (Calls { "w:OnLBtnDown(10,20)", "w:OnRBtnDown(10,20)", "w:OnMouseUpOutside(10,20)", "w:OnMouseHover(10,20)" }));
    Frame(111, 120, 4, 4, -120);
    EXPECT_EQ(Got("w"),
        (Calls { "w:OnLBtnDblClk(11,20)", "w:OnRBtnDblClk(11,20)", "w:OnMouseUpOutside(11,20)", "w:OnMouseMove(11,20)",
            "w:OnWheel(-120)" }))
        << "no second press before the double click";
    // Releases follow the move calls, right before left, while presses precede them, left before
    // right.
    Frame(111, 120, 3, 3);
    EXPECT_EQ(Got("w"),
        (Calls { "w:OnMouseUpOutside(11,20)", "w:OnMouseHover(11,20)", "w:OnRBtnUp(11,20)", "w:OnLBtnUp(11,20)" }));
    window->actionCursor = false;
    // The result is 1 over a plain window, 2 when it asks for the action cursor and 0 over empty
    // space.
    EXPECT_EQ(Frame(111, 120), 1);
    EXPECT_EQ(Frame(300, 300), 0);
}

TEST_F(WmInputTest, TheCameraWindowLeavesPressesAndHeldButtonsToTheWorld)
{
    auto* camera = new UIViewCameraInfoWnd;
    camera->Create(150, 100);
    // The qualified call runs the base class's Move itself, without virtual dispatch.
    camera->UIWindow::Move(600, 200);
    ASSERT_TRUE(mgr.AddWindow(camera));
    EXPECT_EQ(Frame(650, 250, 1), 2);
    EXPECT_EQ(mgr.GetCapture(), nullptr);
    EXPECT_EQ(Frame(680, 270, 2), 2) << "the held button goes on walking";
    // The mouse went 30 right and 20 down between press and release; an unchanged position shows
    // that the window was not dragged along.
    Frame(680, 270, 3);
    EXPECT_EQ(camera->GetX(), 600);
    EXPECT_EQ(camera->GetY(), 200);
}

TEST_F(WmInputTest, ModalWindowFiltersTheMouse)
{
    WmTestWindow* behind = Add("behind", 0, 0, 100, 100);
    WmTestWindow* box = Add("box", 200, 200, 50, 50);
    WmTestWindow* boxButton = AddChild(box, "boxButton", 5, 5, 10, 10);
    mgr.SetModalWindow(box);
    EXPECT_EQ(Frame(10, 10, 1), 1);
    EXPECT_EQ(Got("behind"), (Calls { "behind:OnMouseIn" })) << "the hover notice only, no button";
    // The press outside the modal window is filtered before it can make "behind" active.
    EXPECT_EQ(mgr.GetActiveWindow(), nullptr);
    // The child's screen origin is 200 + 5 = 205, which makes 207 local 2.
    Frame(207, 207, 1);
    EXPECT_EQ(Got("boxButton"),
        (Calls { "boxButton:OnMouseIn", "boxButton:OnLBtnDown(2,2)", "boxButton:OnMouseUpOutside(2,2)",
            "boxButton:OnMouseMove(2,2)" }));
    (void)behind;
    (void)boxButton;
}

TEST_F(WmInputTest, LeavingAWindowEndsItsHoverBySerial)
{
    WmTestWindow* a = Add("a", 0, 0, 100, 100);
    WmTestWindow* aChild = AddChild(a, "aChild", 10, 10, 20, 20);
    WmTestWindow* b = Add("b", 200, 0, 100, 100);
    WmTestWindow* bChild = AddChild(b, "bChild", 10, 10, 20, 20);
    Frame(15, 15);
    EXPECT_EQ(Got("aChild"), (Calls { "aChild:OnMouseIn", "aChild:OnMouseUpOutside(5,5)", "aChild:OnMouseMove(5,5)" }));
    // Local to aChild, whose origin is (10,10), the new point (215,15) is (205,5); bChild begins
    // at (210,10) and sees (5,5).
    Frame(215, 15);
    EXPECT_EQ(Got("bChild"), (Calls { "bChild:OnMouseIn", "bChild:OnMouseUpOutside(5,5)", "bChild:OnMouseMove(5,5)" }));
    EXPECT_EQ(
        Got("aChild"), (Calls { "aChild:OnMouseOut", "aChild:OnMouseMove(205,5)", "aChild:OnMouseUpOutside(205,5)" }))
        << "out by serial, then the last window's final move and cursor call in its own coordinates";
    (void)aChild;
    (void)bChild;
}

TEST_F(WmInputTest, PressOutsideAnOpenDropDownClosesIt)
{
    Register({ 26, 260 });
    UIWindow* dropDown = mgr.MakeWindow(26);
    WmTestWindow* row = AddChild(static_cast<WmTestWindow*>(dropDown), "row", 0, 0, 5, 5);
    // One pixel in hits the 5 by 5 row; ten more reach 11, past the row but still on the
    // drop-down.
    const int inX = dropDown->GetX() + 1, inY = dropDown->GetY() + 1;
    Frame(inX, inY, 1);
    EXPECT_EQ(mgr.GetWindow(26), dropDown) << "a press on its row keeps it";
    Frame(inX + 10, inY + 10, 1);
    EXPECT_EQ(mgr.GetWindow(26), dropDown) << "a press on itself keeps it";
    UIWindow* idDropDown = mgr.MakeWindow(260);
    Frame(0, 0, 1);
    EXPECT_EQ(mgr.GetWindow(26), nullptr);
    EXPECT_EQ(mgr.GetWindow(260), nullptr);
    // The slots are already empty after the press; the destruction is checked after one further
    // frame.
    Frame(0, 0);
    EXPECT_TRUE(Destroyed("made0"));
    (void)row;
    (void)idDropDown;
}

TEST_F(WmInputTest, NoDoubleClickDuringPlaybackInTheGameMode)
{
    WmTestWindow* window = Add("w", 0, 0, 50, 50);
    SWindowMgrHooks hooks;
    hooks.isReplayPlaying = [] { return true; };
    hooks.isGameMode = [] { return true; };
    mgr.SetHooks(hooks);
    Frame(5, 5, 4);
    EXPECT_EQ(Got("w"), (Calls { "w:OnMouseIn", "w:OnMouseUpOutside(5,5)", "w:OnMouseMove(5,5)" }));
    // Capture normally turns value 4 into a press and a double click. During playback in the game
    // mode both are dropped, as on the path without capture.
    mgr.SetCapture(window);
    Frame(5, 5, 4);
    EXPECT_EQ(Got("w"), (Calls { "w:OnMouseUpOutside(5,5)", "w:OnMouseHover(5,5)" }));
}

TEST_F(WmInputTest, ActiveWindowFollowsLeftPresses)
{
    WmTestWindow* a = Add("a", 0, 0, 50, 50);
    WmTestWindow* child = AddChild(a, "child", 5, 5, 10, 10);
    // The press lands on the child, but its top-level window becomes the active one.
    Frame(7, 7, 1);
    EXPECT_EQ(mgr.GetActiveWindow(), a);
    Frame(300, 300, 1);
    EXPECT_EQ(mgr.GetActiveWindow(), nullptr);
    (void)child;
}

TEST_F(WmInputTest, EveryTopLevelWindowHearsTheMouseLeaveTopFirst)
{
    Add("a", 0, 0, 10, 10);
    Add("b", 500, 500, 10, 10);
    Frame(200, 200);
    std::vector<std::string> leaves;
    // Reads the log directly because Got drops these entries. Both windows get the raw screen
    // point, although neither contains it.
    for (std::size_t i = mark; i < log.size(); ++i) {
        if (log[i].find("OnMouseLeave") != std::string::npos) {
            leaves.push_back(log[i]);
        }
    }
    EXPECT_EQ(leaves, (Calls { "b:OnMouseLeave(200,200)", "a:OnMouseLeave(200,200)" }));
}

TEST_F(WmInputTest, FocusMoves)
{
    WmTestWindow* hidden = Add("hidden", 0, 0, 100, 100);
    hidden->SetShow(0);
    AddChild(hidden, "hiddenEdit", 5, 5, 10, 10)->editable = true;
    WmTestWindow* shown = Add("shown", 0, 0, 100, 100);
    AddChild(shown, "atEdge", 0, 5, 10, 10)->editable = true;
    WmTestWindow* edit = AddChild(shown, "edit", 5, 5, 10, 10);
    edit->editable = true;

    mark = log.size();
    // hiddenEdit is passed over because its parent is hidden, and atEdge, although added before
    // edit, because it sits at x = 0.
    mgr.RestoreFocus();
    EXPECT_EQ(mgr.GetFocusEdit(), edit);
    mark = log.size();
    // Setting the focus to the window that already has it still runs the full kill and set pair.
    mgr.SetFocusEdit(edit);
    EXPECT_EQ(Entries("edit:", mark), (Calls { "edit:OnKillFocus", "edit:OnSetFocus" }));
    mgr.SetFocusEdit(nullptr);
    EXPECT_EQ(mgr.GetFocusEdit(), nullptr);
}

TEST_F(WmInputTest, DropGoesToTheWindowUnderThePoint)
{
    WmTestWindow* shop = Add("shop", 100, 100, 50, 50);
    shop->SetId(22);
    std::vector<std::array<int, 4>> recorded; // window id, x, y, drag kind
    SWindowMgrHooks hooks;
    hooks.isReplayRecording = [] { return true; };
    hooks.recordItemDrop = [&recorded](int windowId, int x, int y, const SItemDragRecord& drag) {
        recorded.push_back({ windowId, x, y, drag.m_kind });
    };
    mgr.SetHooks(hooks);
    SItemDragRecord drag;
    drag.m_kind = 3;
    // No window lies under (10,10), so the drop is refused. The null drag below is delivered but
    // not recorded.
    EXPECT_FALSE(mgr.DropOnWindow(10, 10, &drag));
    EXPECT_TRUE(mgr.DropOnWindow(110, 130, nullptr));
    EXPECT_EQ(log.back(), "shop:OnDropItem(10,30)");
    EXPECT_TRUE(mgr.DropOnWindow(110, 130, &drag));
    // The same drag on another id is delivered without a record, so one entry remains from three
    // successful drops.
    shop->SetId(16);
    EXPECT_TRUE(mgr.DropOnWindow(110, 130, &drag));
    EXPECT_EQ(recorded, (std::vector<std::array<int, 4>> { { 22, 110, 130, 3 } }))
        << "only drags onto ids with option 5 are recorded, at the screen point";
}

TEST_F(WmInputTest, NonTextKeys)
{
    // 112 and 123 are the ends of the function key range F1 to F12; 111 and 124 below lie just
    // outside it.
    for (int key : { 9, 13, 16, 17, 18, 20, 45, 112, 123 }) {
        EXPECT_TRUE(UIWindowMgr::IsNonTextKey(key)) << key;
    }
    for (int key : { 8, 32, 65, 111, 124 }) {
        EXPECT_FALSE(UIWindowMgr::IsNonTextKey(key)) << key;
    }
}

} // namespace
