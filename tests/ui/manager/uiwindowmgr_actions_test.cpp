/*
 * Tests the window manager's operations on windows already open: closing by id, cancelling,
 * broadcasting, resetting, remembering places and raising. The test windows write what they
 * receive into a shared log, which most tests clear after the set-up and then compare as a whole,
 * so a message too many fails as surely as a missing one. Closing by id only queues a window, and
 * the manager's next OnProcess removes it. Passes over the windows must also cope with a window
 * disappearing halfway through.
 */
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using WmActionsTest = WmFixture;

// The answer tells whether the id belongs to a trade window that is open, not whether a button was
// pressed: shop 22 answers true during playback with nothing pressed. Window 203 is pressed even
// then, and window 16 is open but answers false.
TEST_F(WmActionsTest, CloseTradeWndByIdPressesTheRightButton)
{
    struct Case {
        int id;
        bool replayPlaying;
        bool answer;
        int button; // the button pressed through message 6; 0 for none
    };
    // In a replay's playback the shops are not pressed (the replay closes them itself); id 23
    // is not open.
    const Case cases[] = {
        { 22, false, true, 168 },
        { 178, false, true, 168 },
        { 22, true, true, 0 },
        { 203, true, true, 184 },
        { 132, false, true, 184 },
        { 16, false, false, 0 },
        { 23, false, false, 0 },
    };
    Register({ 16, 22, 132, 178, 203 });
    bool playing = false;
    SWindowMgrHooks hooks;
    // Captured by reference, so each case switches playback by setting the variable, without
    // installing the hooks again.
    hooks.isReplayPlaying = [&playing] { return playing; };
    mgr.SetHooks(hooks);
    for (const Case& c : cases) {
        mgr.RemoveAllWindows();
        UIWindow* window = c.id == 23 ? nullptr : mgr.MakeWindow(c.id);
        ASSERT_TRUE(window || c.id == 23) << c.id;
        playing = c.replayPlaying;
        // Cleared only after the window is made, because the factory's own messages to it would
        // otherwise be in the log.
        log.clear();
        EXPECT_EQ(mgr.CloseTradeWndById(c.id), c.answer) << c.id;
        std::vector<std::string> expected;
        if (c.button != 0) {
            expected.push_back(
                static_cast<WmTestWindow*>(window)->Name() + ":SendMsg(6," + std::to_string(c.button) + ")");
        }
        EXPECT_EQ(log, expected) << c.id;
    }
}

// The hotkey (156) and store search (181) windows come from their scripted creation steps,
// which the factory table does not make.
TEST_F(WmActionsTest, CloseWindowsByIdQueuesOnlyItsIds)
{
    Register({ 16, 157 });
    UIWindow* queued = mgr.MakeWindow(157);
    UIWindow* other = mgr.MakeWindow(16);
    ASSERT_TRUE(queued && other);
    // 157 is one of the ids this call closes, 16 is open but isn't, and 999 isn't open. Only one
    // window may end up in the queue.
    for (int id : { 157, 16, 999 }) {
        mgr.CloseWindowsById(id);
    }
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { other }));
}

// Message 1 is the cancel. With neither focus nor a modal window it goes to a and c but not to b,
// which isn't a frame window. The modal b then gets it alone, frame or not, and focus on c takes
// precedence over b, which is still modal.
TEST_F(WmActionsTest, CancelGoesToFocusThenModalThenEveryFrameWindow)
{
    WmTestWindow* a = Add("a");
    WmTestWindow* b = Add("b");
    WmTestWindow* c = Add("c");
    a->frame = true;
    c->frame = true;
    mgr.CancelTopWnd();
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "a:SendMsg(1,0)", "c:SendMsg(1,0)" }));

    log.clear();
    mgr.SetModalWindow(b);
    mgr.CancelTopWnd();
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "b:SendMsg(1,0)" }));

    mgr.SetFocusEdit(c);
    log.clear();
    mgr.CancelTopWnd();
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "c:SendMsg(1,0)" }));

    log.clear();
    // A broadcast pays no heed to the focus and the modal window, both still set here: each frame
    // window gets it.
    mgr.BroadcastToFrameWnds(2, 7);
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "a:SendMsg(2,7)", "c:SendMsg(2,7)" }));
}

// A window that frees another when it hears a broadcast: outside a dispatch it goes at once.
class WmFreeingWindow final : public WmTestWindow {
public:
    using WmTestWindow::WmTestWindow;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        // Logged before the victim is freed, so the log shows the two in the order they happen.
        WmTestWindow::SendMsg(sender, message, value1, value2, value3, value4);
        // The exchange empties the member before the call, so a later message can't free the same
        // window again.
        UIWindow::Destroy(std::exchange(victim, nullptr));
        return 0;
    }
    UIWindow* victim = nullptr;
};

// A pass over the windows skips one that an earlier window of the pass freed (the sanitizers
// see a visit of the freed window).
TEST_F(WmActionsTest, APassSkipsAWindowFreedDuringIt)
{
    auto* freeing = new WmFreeingWindow(log, "freeing");
    freeing->Create(10, 10);
    ASSERT_TRUE(mgr.AddWindow(freeing));
    WmTestWindow* freed = Add("freed");
    WmTestWindow* last = Add("last");
    // The pass follows the order of adding: freeing, freed, last. The victim is thus still ahead
    // when it goes, and the log must show its destruction but no message to it, with last still
    // served.
    for (WmTestWindow* window : { static_cast<WmTestWindow*>(freeing), freed, last }) {
        window->frame = true;
    }
    freeing->victim = freed;
    log.clear();
    mgr.BroadcastToFrameWnds(2, 7);
    EXPECT_EQ(Entries(""), (std::vector<std::string> { "freeing:SendMsg(2,7)", "freed:~", "last:SendMsg(2,7)" }));
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { freeing, last }));
}

// The reset has to go down through all levels, not just to direct children. Logging of Invalidate
// is switched on after the set-up, and one entry for each window shows that none is visited twice.
TEST_F(WmActionsTest, ResetAndInvalidateAllReachesEveryDescendant)
{
    WmTestWindow* a = Add("a");
    WmTestWindow* child = AddChild(a, "child", 1, 1, 10, 10);
    WmTestWindow* grandchild = AddChild(child, "grandchild", 1, 1, 5, 5);
    for (WmTestWindow* window : { a, child, grandchild }) {
        window->SetState(3);
        window->logInvalidate = true;
    }
    mgr.ResetAndInvalidateAll();
    for (WmTestWindow* window : { a, child, grandchild }) {
        EXPECT_EQ(window->GetState(), 0) << window->Name();
        EXPECT_EQ(Entries(window->Name() + ":Invalidate").size(), 1u) << window->Name();
    }
}

TEST_F(WmActionsTest, RememberedRectsAreOverwrittenAndCleared)
{
    Register({ 16 });
    UIWindow* window = mgr.MakeWindow(16);
    ASSERT_NE(window, nullptr);
    mgr.RememberWindowRect(17);
    EXPECT_EQ(mgr.GetRememberedRect(17), nullptr) << "no window of that id";
    mgr.RememberWindowRect(16);
    // The qualified call runs UIWindow's own Move, not an override of the test window. The second
    // RememberWindowRect must then replace the first rectangle for the same id.
    window->UIWindow::Move(40, 50);
    mgr.RememberWindowRect(16);
    ASSERT_NE(mgr.GetRememberedRect(16), nullptr);
    EXPECT_EQ(*mgr.GetRememberedRect(16), (SWindowRect { 40, 50, window->GetWidth(), window->GetHeight() }));
    mgr.ClearRememberedRects();
    EXPECT_EQ(mgr.GetRememberedRect(16), nullptr);
}

TEST_F(WmActionsTest, SmallQueries)
{
    EXPECT_EQ(mgr.GetNewestHistoryId(), -1);
    mgr.PushFocusHistory(8);
    mgr.PushFocusHistory(11);
    EXPECT_EQ(mgr.GetNewestHistoryId(), 11);

    WmTestWindow* a = Add("a", 100, 200);
    WmTestWindow* child = AddChild(a, "child", 10, 20, 30, 30);
    WmTestWindow* grandchild = AddChild(child, "grandchild", 1, 2, 5, 5);
    int x = -1, y = -1;
    // The sum takes in the window's own place: 100 + 10 + 1 = 111 and 200 + 20 + 2 = 222.
    UIWindowMgr::SumParentOffsets(grandchild, x, y);
    EXPECT_EQ(x, 111);
    EXPECT_EQ(y, 222);
    // With no window both outputs are set to 0; the sums from the call above must not remain.
    UIWindowMgr::SumParentOffsets(nullptr, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(WmActionsTest, RaiseComparisonWndMovesOnlyTheComparisonWindow)
{
    Register({ 12, 16, 234 });
    for (int id : { 234, 12, 16 }) {
        ASSERT_NE(mgr.MakeWindow(id), nullptr) << id;
    }
    // The argument is the window that calls for the raise, not the one raised: passing 12 moves
    // 234 to the end of the list, while 12 and 16 keep their order. Passing 16 or null leaves the
    // list as it is.
    mgr.RaiseComparisonWnd(mgr.GetWindow(12));
    EXPECT_EQ(mgr.GetWindowIds(), (std::vector<int> { 12, 16, 234 }));
    mgr.RaiseComparisonWnd(mgr.GetWindow(16));
    mgr.RaiseComparisonWnd(nullptr);
    EXPECT_EQ(mgr.GetWindowIds(), (std::vector<int> { 12, 16, 234 }));
}

} // namespace
