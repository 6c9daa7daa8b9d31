// The window tree: structure, hit testing, invalidation, messages, fade and lifetime.
#include "support/manualclock.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

namespace {

// A window that counts its hooks and can run a handler on messages.
class ProbeWindow : public UIWindow {
public:
    // A probe built without arguments is neither a render primitive nor editable; those two flags
    // are fixed for its lifetime.
    explicit ProbeWindow(bool renderPrimitive = false, bool editable = false)
        : UIWindow(renderPrimitive)
        , m_editable(editable)
    {
    }
    ~ProbeWindow() override
    {
        // Counts the actual freeing of the object, which may come later than its removal from the
        // parent; OnDestroy has a counter of its own.
        if (destroyedCount) {
            ++*destroyedCount;
        }
    }

    bool IsEditable() const override { return m_editable; }
    void OnDraw() override { ++draws; }
    void OnDestroy() override
    {
        if (onDestroyCount) {
            ++*onDestroyCount;
        }
    }
    std::intptr_t SendMsg(
        UIWindow* sender, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) override
    {
        // Recorded before the handler runs, so a handler that looks at this list already finds its
        // own message at the back.
        received.push_back({ sender, message, v1, v2, v3, v4 });
        if (onMessage) {
            onMessage(sender, message);
        }
        // The base class still handles the message afterwards; the tests of default actions rely
        // on it to pass message 0 up to the parent.
        return UIWindow::SendMsg(sender, message, v1, v2, v3, v4);
    }
    // A plain probe reports the release to itself, so its parent's list shows nothing unless the
    // base class forwards the message.
    void OnLBtnUp(int, int) override { SendMsg(this, 6, GetId(), 0, 0, 0); }

    struct SMessage {
        UIWindow* sender;
        int message;
        std::intptr_t values[4];
    };
    // The sender pointers are not owned and may outlive the window they name; compare them, but
    // don't follow them after a removal.
    std::vector<SMessage> received;
    std::function<void(UIWindow*, int)> onMessage;
    int draws = 0;
    // Both counters are optional and belong to the test. The window writes through them while it
    // is being destroyed, so they have to live longer than it does.
    int* onDestroyCount = nullptr;
    int* destroyedCount = nullptr;

private:
    bool m_editable;
};

// Passes message 6 to the parent, as a control does.
class ControlWindow : public ProbeWindow {
public:
    void OnLBtnUp(int, int) override { GetParent()->SendMsg(this, 6, GetId(), 0, 0, 0); }
};

// The position is relative to the parent, which owns the child from here on. The returned pointer
// is good only until the parent deletes the child or is destroyed itself.
ProbeWindow* MakeChild(UIWindow& parent, int x, int y, int w, int h, bool editable = false)
{
    auto* child = new ProbeWindow(false, editable);
    child->Create(w, h);
    child->Move(x, y);
    parent.AddChild(child);
    return child;
}

// Goes through UIWindow::Destroy rather than a plain delete: a base class destructor can no longer
// reach an OnDestroy override of the derived class, and the lifetime tests count those overrides.
struct WindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};
using WindowPtr = std::unique_ptr<ProbeWindow, WindowDeleter>;

WindowPtr MakeRoot(int w = 100, int h = 80)
{
    WindowPtr root(new ProbeWindow);
    root->Create(w, h);
    return root;
}

} // namespace

TEST(UIWindowTree, HitTestTakesTheLastChildAndSkipsHiddenAndUntestableSubtrees)
{
    WindowPtr root = MakeRoot();
    // HitTest takes coordinates in which the root's own position counts, so each point below is
    // written as 10 + local x, 20 + local y.
    root->Move(10, 20);
    ProbeWindow* under = MakeChild(*root, 0, 0, 50, 50);
    ProbeWindow* over = MakeChild(*root, 20, 20, 50, 50);
    // As large as the root, so a point inside the root hits at least this window and nullptr can
    // only mean a point outside.
    auto* front = new ProbeWindow;
    front->Create(100, 80);
    root->AddChildFront(front);

    struct SCase {
        int x, y;
        UIWindow* expected;
    };
    const SCase cases[] = {
        { 10 + 30, 20 + 30, over }, // overlap: the later child
        { 10 + 5, 20 + 5, under },
        { 10 + 90, 20 + 70, front }, // only the front child, which is drawn under the others
        { 10 + 100, 20 + 10, nullptr }, // x = x0 + width misses
        { 10 + 10, 20 + 80, nullptr },
        { 9, 20, nullptr },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(root->HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
    EXPECT_EQ(root->Children().front(), front);

    over->SetShow(0);
    // The point is local (30, 30), in the overlap: with the later child hidden, the search falls
    // through to the earlier one.
    EXPECT_EQ(root->HitTest(40, 50), under);
    struct Untestable : ProbeWindow {
        bool IsHitTestable() const override { return false; }
    };
    auto* wall = new Untestable;
    wall->Create(100, 80);
    root->AddChild(wall);
    // This child is testable itself and covers the whole root, so the hit on "under" below shows
    // that an untestable window takes its children out of the search too.
    MakeChild(*wall, 0, 0, 100, 80);
    EXPECT_EQ(root->HitTest(15, 25), under);
}

TEST(UIWindowTree, StructureQueries)
{
    // Each temporary is gone at the end of its statement, so the second serial also shows that the
    // number of a destroyed window is not used again.
    const std::uint32_t first = UIWindow().GetSerial();
    EXPECT_EQ(UIWindow().GetSerial(), first + 1);

    WindowPtr root = MakeRoot();
    root->Move(100, 200);
    ProbeWindow* mid = MakeChild(*root, 10, 20, 50, 50);
    ProbeWindow* leaf = MakeChild(*mid, 1, 2, 5, 5);
    int x = 3, y = 4;
    // Adds up the positions along the chain, root included: 3 + 1 + 10 + 100 = 114 and 4 + 2 + 20
    // + 200 = 226.
    leaf->GetGlobalCoor(x, y);
    EXPECT_EQ(x, 114);
    EXPECT_EQ(y, 226);
    EXPECT_EQ(leaf->GetRootWindow(), root.get());
    EXPECT_TRUE(leaf->HasAncestor(root.get()));
    // A window does not count as its own ancestor.
    EXPECT_FALSE(leaf->HasAncestor(leaf));
    EXPECT_EQ(root->FindChildBySerial(mid->GetSerial()), mid);
    // The search covers direct children only; the leaf is a grandchild.
    EXPECT_EQ(root->FindChildBySerial(leaf->GetSerial()), nullptr);

    ProbeWindow* edit1 = MakeChild(*root, 0, 0, 5, 5, true);
    // Sits between the two editable children so that the search has something to step over. It
    // doesn't wrap round either: past the last or first editable child the answer is nullptr.
    MakeChild(*root, 0, 0, 5, 5);
    ProbeWindow* edit2 = MakeChild(*root, 0, 0, 5, 5, true);
    EXPECT_EQ(root->GetNextEditable(edit1), edit2);
    EXPECT_EQ(root->GetNextEditable(edit2), nullptr);
    EXPECT_EQ(root->GetPrevEditable(edit2), edit1);
    EXPECT_EQ(root->GetPrevEditable(edit1), nullptr);
    EXPECT_EQ(root->GetNextEditable(mid), nullptr); // not editable
}

TEST(UIWindowTree, InvalidateAllSkipsHiddenSubtreesAndResetStateDoesNot)
{
    WindowPtr root = MakeRoot();
    ProbeWindow* hidden = MakeChild(*root, 0, 0, 10, 10);
    ProbeWindow* below = MakeChild(*hidden, 0, 0, 5, 5);
    hidden->SetShow(0);
    // Drawing clears the dirty flags. Without this clean start, the checks after InvalidateAll
    // could not tell a skipped window from one that was dirty all along.
    root->DoDraw(false);
    below->DoDraw(false);
    hidden->DoDraw(false);
    ASSERT_FALSE(below->IsDirty());

    root->InvalidateAll();
    EXPECT_TRUE(root->IsDirty());
    EXPECT_FALSE(hidden->IsDirty());
    EXPECT_FALSE(below->IsDirty());

    below->SetState(2);
    // The reset goes through the hidden parent and still reaches the window below it, where
    // InvalidateAll stopped.
    root->ResetState();
    EXPECT_EQ(below->GetState(), 0);
    EXPECT_TRUE(below->IsDirty());
}

TEST(UIWindowTree, DefaultActionTravelsUpWithThePlainChildAsSender)
{
    WindowPtr frame = MakeRoot();
    // A bare UIWindow, so the step between control and frame is the default handling alone. It
    // names itself as sender and passes zeros in place of 5, 6, 7 and 8.
    auto* plain = new UIWindow;
    plain->Create(50, 50);
    frame->AddChild(plain);
    auto* control = new ControlWindow;
    control->Create(10, 10);
    plain->AddChild(control);

    control->SendMsg(nullptr, 0, 5, 6, 7, 8);
    ASSERT_EQ(frame->received.size(), 1u);
    EXPECT_EQ(frame->received[0].sender, plain);
    EXPECT_EQ(frame->received[0].message, 0);
    for (std::intptr_t value : frame->received[0].values) {
        EXPECT_EQ(value, 0);
    }
    frame->received.clear();
    // Message 2 is not passed on by default, so the frame hears nothing.
    control->SendMsg(nullptr, 2, 0, 0, 0, 0);
    EXPECT_TRUE(frame->received.empty());
}

TEST(UIWindowTree, PageUpReachesTheWindowThenEachDirectChild)
{
    WindowPtr root = MakeRoot();
    std::vector<UIWindow*> order;
    // Any message other than 3 is entered as nullptr, so a wrong number breaks the comparison of
    // the order.
    root->onMessage = [&](UIWindow*, int message) { order.push_back(message == 3 ? root.get() : nullptr); };
    ProbeWindow* a = MakeChild(*root, 0, 0, 5, 5);
    ProbeWindow* b = MakeChild(*root, 0, 0, 5, 5);
    ProbeWindow* grandchild = MakeChild(*a, 0, 0, 2, 2);
    a->onMessage = [&](UIWindow*, int) { order.push_back(a); };
    b->onMessage = [&](UIWindow*, int) { order.push_back(b); };
    root->BroadcastPageUp();
    EXPECT_EQ(order, (std::vector<UIWindow*> { root.get(), a, b }));
    EXPECT_TRUE(grandchild->received.empty());
    root->BroadcastPageDown();
    EXPECT_EQ(b->received.back().message, 4);
}

TEST(UIWindowTree, PointerValuesArriveWhole)
{
    WindowPtr root = MakeRoot();
    // Needs more than 32 bits: squeezed through an int it would arrive as 0x12345678. The -1
    // beside it checks that the sign survives.
    const std::intptr_t high = std::intptr_t(0x0000'7FFF'1234'5678LL);
    root->SendMsg(nullptr, 98, 1, 2, high, -1);
    ASSERT_EQ(root->received.size(), 1u);
    EXPECT_EQ(root->received[0].values[2], high);
    EXPECT_EQ(root->received[0].values[3], -1);
}

TEST(UIWindowTree, FadeStepsGrowWithTimeAndStopAtTheTarget)
{
    // The second start lies 40 ms before the 32-bit clock wraps, so the third 16 ms step (48 ms)
    // crosses zero; the fade has to come out the same.
    for (const std::uint32_t start : { 1000u, 0xFFFFFFFFu - 40u }) {
        ManualClock clock(start);
        ScopedClock scoped(clock);
        UIWindow window;
        window.StartFade(128);
        std::vector<std::uint32_t> alphas;
        for (int i = 0; i < 20; ++i) {
            clock.AdvanceMs(16);
            alphas.push_back(window.GetColor() >> 24);
        }
        // From 255 the alpha drops by 1, 2, 3 and then 4, so the steps grow.
        EXPECT_EQ(std::vector<std::uint32_t>(alphas.begin(), alphas.begin() + 4),
            (std::vector<std::uint32_t> { 254, 252, 249, 245 }))
            << start;
        EXPECT_EQ(alphas.back(), 128u);
        // Sorted when read backwards means that the alpha never rises on the way down.
        EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
        EXPECT_EQ(window.GetColor() & 0xFFFFFFu, 0xFFFFFFu);
    }
}

TEST(UIWindowLifetime, AParentDeletingTheClickedChildInItsHandlerFreesItAfterTheEvent)
{
    WindowPtr root = MakeRoot();
    auto* button = new ControlWindow;
    button->Create(10, 10);
    root->AddChild(button);
    int destroyed = 0;
    button->destroyedCount = &destroyed;
    // Runs while the button's OnLBtnUp is still on the call stack, so freeing the button right
    // here would pull the object out from under its own method.
    root->onMessage = [&](UIWindow* sender, int message) {
        if (message == 6) {
            root->RemoveChild(sender, true);
        }
    };
    {
        // While this scope is open, a deleted child leaves the tree at once but is freed only when
        // the scope closes.
        const UIDispatchScope dispatch;
        button->OnLBtnUp(1, 1);
        EXPECT_TRUE(root->Children().empty());
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(UIWindowLifetime, RemoveChildDeletesOnlyWhatItMayOwn)
{
    RecordingHost host;
    WindowPtr root = MakeRoot();
    int destroyed = 0;
    int onDestroy = 0;

    auto* orphan = new ProbeWindow;
    orphan->destroyedCount = &destroyed;
    orphan->onDestroyCount = &onDestroy;
    // A window without a parent that is not in the host's top-level list is deleted, although it
    // was never a child of this root.
    root->RemoveChild(orphan, true);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(onDestroy, 1);
    EXPECT_EQ(host.postDeleted.size(), 1u);

    auto* topLevel = new ProbeWindow;
    host.topLevel.push_back(topLevel);
    topLevel->destroyedCount = &destroyed;
    root->RemoveChild(topLevel, true);
    // The count stays at 1: a top-level window is reported to the host but not deleted, so the
    // test has to destroy it itself.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(host.postDeleted.size(), 2u);
    EXPECT_EQ(host.postDeleted.back(), topLevel);
    UIWindow::Destroy(topLevel);

    WindowPtr other = MakeRoot();
    ProbeWindow* foreign = MakeChild(*other, 0, 0, 5, 5);
    // A child of another parent is left where it is.
    root->RemoveChild(foreign, true);
    EXPECT_EQ(other->Children().size(), 1u);
}

TEST(UIWindowLifetime, OnDestroyOverridesRunOnceForWindowsAndTheirChildren)
{
    int onDestroy = 0;
    WindowPtr root = MakeRoot();
    root->onDestroyCount = &onDestroy;
    ProbeWindow* child = MakeChild(*root, 0, 0, 5, 5);
    child->onDestroyCount = &onDestroy;
    MakeChild(*child, 0, 0, 2, 2)->onDestroyCount = &onDestroy;
    root.reset();
    // One call each for root, child and grandchild, which share the counter.
    EXPECT_EQ(onDestroy, 3);

    onDestroy = 0;
    root = MakeRoot();
    MakeChild(*root, 0, 0, 5, 5)->onDestroyCount = &onDestroy;
    root->DeleteAllChildren();
    // The new root has no counter, so the 1 is the child's.
    EXPECT_EQ(onDestroy, 1);
    EXPECT_TRUE(root->Children().empty());
}

TEST(UIWindowLifetime, DefaultsReachTheCurrentModeThroughTheHost)
{
    WindowPtr root = MakeRoot();
    // Without the recording host these calls must simply return; the single entries expected below
    // show that only the later pair was recorded.
    root->OnDropItem(1, 2, nullptr);
    root->OnSetCursor(1, 2);
    RecordingHost host;
    root->OnDropItem(1, 2, nullptr);
    root->OnSetCursor(1, 2);
    EXPECT_EQ(host.modeMessages, std::vector<int> { 18 });
    EXPECT_EQ(host.cursorActions, std::vector<int> { 0 });
    EXPECT_TRUE(GetUIHost().GetWindowOption(3, 5));
}
