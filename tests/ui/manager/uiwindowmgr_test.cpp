/*
 * Checks how a window manager owns, orders, finds and frees its windows, by letting test windows
 * write the calls they get into a shared log and comparing that log with an expected sequence. A
 * test lists windows with Add or makes them by id after Register, triggers a manager action, then
 * reads the log, the window list and the lookups. PostDelete waits for a later OnProcess, while
 * DisposeWindow and RemoveAllWindows free at once unless a running dispatch or a modal loop still
 * needs the window. The later tests cover raising order, lookup by serial, option values and
 * replay events.
 */
#include "state/clientstate.h"
#include "ui/manager/uidispatchscope.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using WmLifecycleTest = WmFixture;

// A test window that also notes its OnDestroy, where windows write what they keep.
class WmLeavingWindow : public WmTestWindow {
public:
    using WmTestWindow::WmTestWindow;
    // Once the base destructor runs, this override can no longer be reached, so an OnDestroy entry
    // proves that the call came while the window was still whole.
    void OnDestroy() override { Note("OnDestroy"); }
};

// For a process that ends at once: the windows store and go as a removal has them go, each
// once, while their memory stays until the manager itself goes (run under ASan).
TEST_F(WmLifecycleTest, LeavingWindowsStoreAndGoOnceAndAreFreedOnlyWithTheManager)
{
    // A separate manager, because the log has to be read after the manager is destroyed, and the
    // fixture's own mgr outlives the test body.
    auto ending = std::make_unique<UIWindowMgr>();
    SetUIHost(ending.get());
    auto* a = new WmLeavingWindow(log, "a");
    a->Create(100, 100);
    a->AddChild(new WmLeavingWindow(log, "a1"));
    auto* b = new WmLeavingWindow(log, "b");
    b->Create(100, 100);
    b->SetId(16);
    ASSERT_TRUE(ending->AddWindow(a));
    ASSERT_TRUE(ending->AddWindow(b));
    // Focus and id 16 both lead to b, so the lookups after LeaveAllWindows show that these
    // references are dropped although b is still in memory.
    ending->SetFocusEdit(b);
    log.clear();

    ending->LeaveAllWindows();
    // The child a1 gets OnDestroy after its parent but no StoreInfo, and there is no "~" entry yet
    // because nothing has been freed.
    EXPECT_EQ(
        log, (std::vector<std::string> { "a:StoreInfo", "a:OnDestroy", "a1:OnDestroy", "b:StoreInfo", "b:OnDestroy" }));
    EXPECT_TRUE(ending->Windows().empty());
    EXPECT_EQ(ending->GetWindow(16), nullptr);
    EXPECT_EQ(ending->GetFocusEdit(), nullptr);

    log.clear();
    ending.reset();
    // Without this the host would still point at the manager that has just been destroyed.
    SetUIHost(&mgr);
    // The log was cleared before the reset, so a second StoreInfo or OnDestroy would show up here.
    // A parent's entry comes before its child's because its own destructor body runs before the
    // base class releases the children.
    EXPECT_EQ(log, (std::vector<std::string> { "a:~", "a1:~", "b:~" }));
}

TEST_F(WmLifecycleTest, QueuedWindowLivesUntilTheNextFlushAndIsDestroyedOnce)
{
    WmTestWindow* a = Add("a");
    // The window queues itself twice from inside its own handler. Freeing it on the spot would
    // also destroy the function object that is still running, and a second queue entry must not
    // lead to a second delete.
    a->onProcess = [this, a] {
        mgr.PostDelete(a);
        mgr.PostDelete(a);
    };
    mgr.ProcessWindows();
    mgr.RenderWallpaper();
    EXPECT_EQ(Entries("a:DoDraw").size(), 1u) << "still drawn in the frame it was queued";
    EXPECT_FALSE(Destroyed("a"));

    // A mouse frame with default values is enough to reach the flush; the window is stored once
    // and freed once there.
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:~"), 1);
    EXPECT_EQ(Entries("a:StoreInfo").size(), 1u);
    EXPECT_TRUE(mgr.Windows().empty());
    EXPECT_EQ(mgr.PendingDeleteCount(), 0u);
}

TEST_F(WmLifecycleTest, NothingIsFreedWhileAModalWindowIsOpen)
{
    WmTestWindow* box = Add("box");
    WmTestWindow* a = Add("a");
    mgr.SetModalWindow(box);
    mgr.PostDelete(a);
    // The call that frees a queued window in the test above leaves this one alone while box is
    // modal. The request is held, not lost: the first OnProcess after the modal window is cleared
    // carries it out.
    mgr.OnProcess(SMouseFrame {});
    EXPECT_FALSE(Destroyed("a"));
    mgr.SetModalWindow(nullptr);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("a"));
}

TEST_F(WmLifecycleTest, DoubleAddIsRefused)
{
    WmTestWindow* a = Add("a");
    EXPECT_FALSE(mgr.AddWindow(a));
    // Both ways of adding must refuse a listed window, since a manager that owns its list would
    // otherwise meet the same pointer twice when it frees.
    EXPECT_FALSE(mgr.AddWindowFront(a));
    EXPECT_FALSE(mgr.AddWindow(nullptr));
    EXPECT_EQ(mgr.Windows().size(), 1u);
}

// Every member that can point at a window lets go of it when the window (or its parent)
// goes, so nothing reads a freed window afterwards (run under ASan).
TEST_F(WmLifecycleTest, DestroyedWindowLeavesNoMemberBehind)
{
    Register({ 16 });
    auto* made = static_cast<WmTestWindow*>(mgr.MakeWindow(16));
    ASSERT_NE(made, nullptr);
    WmTestWindow* child = AddChild(made, "child", 5, 5, 10, 10);
    mgr.SetCapture(child);
    mgr.SetFocusEdit(child);
    mgr.SetModalWindow(made);
    mgr.SetCurrentMsgBox(made);
    mgr.RequestRedraw(made);
    SMouseFrame over;
    over.x = made->GetX() + 1;
    over.y = made->GetY() + 1;
    // The capture is let go for one frame so that the pointer position decides which window counts
    // as last mouse and active window, then it is set again so that the disposal meets every
    // reference at once.
    mgr.ReleaseCapture();
    mgr.OnProcess(over);
    mgr.SetCapture(child);
    ASSERT_EQ(mgr.GetLastMouseWindow(), made);
    ASSERT_EQ(mgr.GetActiveWindow(), made);

    // Unlike PostDelete this needs no flush: the window and its child are gone when the call
    // returns, even though the window is the modal one.
    mgr.DisposeWindow(made);

    EXPECT_TRUE(Destroyed("made0"));
    EXPECT_TRUE(Destroyed("child"));
    // The getters are read after the disposal and only compared with null, so a stale pointer
    // would be reported by name and never followed.
    const std::vector<std::pair<const char*, const UIWindow*>> members = {
        { "capture", mgr.GetCapture() },
        { "focus", mgr.GetFocusEdit() },
        { "modal", mgr.GetModalWindow() },
        { "last mouse", mgr.GetLastMouseWindow() },
        { "active", mgr.GetActiveWindow() },
        { "message box", mgr.GetCurrentMsgBox() },
        { "slot", mgr.GetSlot(16) },
        { "id map", mgr.GetWindow(16) },
    };
    for (const auto& [name, member] : members) {
        EXPECT_EQ(member, nullptr) << name;
    }
    // The redraw request made above has no getter in the table; a leftover entry would be followed
    // here, after the window was freed.
    mgr.FlushRedrawList();
}

TEST_F(WmLifecycleTest, RemoveAllStoresEveryWindowBottomFirst)
{
    Add("a");
    Add("b");
    Register({ 16 });
    mgr.MakeWindow(16);
    log.clear();
    mgr.RemoveAllWindows();
    // Each window is stored and freed before the next one is stored, so the entries come in pairs,
    // not as all the stores followed by all the frees.
    EXPECT_EQ(
        log, (std::vector<std::string> { "a:StoreInfo", "a:~", "b:StoreInfo", "b:~", "made0:StoreInfo", "made0:~" }));
    EXPECT_TRUE(mgr.Windows().empty());
    EXPECT_EQ(mgr.GetWindow(16), nullptr);
}

TEST_F(WmLifecycleTest, RemoveAllUnderAModalLoopKeepsTheWindowThatOpenedIt)
{
    WmTestWindow* opener = Add("opener");
    WmTestWindow* box = Add("box");
    // The saved root stands for the window whose handler is still on the call stack beneath the
    // modal loop. It leaves the list with the others, but its memory has to last until that
    // handler has returned.
    mgr.SetSavedCaptureRoot(opener);
    mgr.SetModalWindow(box);

    mgr.RemoveAllWindows();
    EXPECT_EQ(mgr.GetModalResult(), UIWindowMgr::kModalResultNo);
    EXPECT_TRUE(Destroyed("box"));
    EXPECT_FALSE(Destroyed("opener"));
    EXPECT_TRUE(mgr.IsCaptureRootKeptAlive());
    EXPECT_TRUE(mgr.Windows().empty());

    // The loop has ended: the first flush frees it, and a later PostDelete of it is harmless.
    mgr.SetModalWindow(nullptr);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_TRUE(Destroyed("opener"));
    EXPECT_EQ(mgr.GetSavedCaptureRoot(), nullptr);
    EXPECT_FALSE(mgr.IsCaptureRootKeptAlive());
}

// A window whose own handler removes every window is still called safely for the rest of
// that frame's routing; it is freed when the routing ends.
TEST_F(WmLifecycleTest, WindowRemovedFromItsOwnHandlerIsFreedAfterTheDispatch)
{
    WmTestWindow* a = Add("a", 0, 0, 50, 50);
    a->onLBtnDown = [this] { mgr.RemoveAllWindows(); };
    SMouseFrame press;
    press.x = 10;
    press.y = 10;
    press.left = 1;
    mgr.OnProcess(press);
    // StoreInfo comes from the removal inside the press handler. The two calls after it reach a
    // window that is no longer listed, which works only because its memory is kept until the
    // routing ends, where "~" is written.
    EXPECT_EQ(Entries("a:"),
        (std::vector<std::string> { "a:OnMouseIn", "a:OnLBtnDown(10,10)", "a:StoreInfo", "a:OnMouseUpOutside(10,10)",
            "a:OnMouseMove(10,10)", "a:~" }));

    WmTestWindow* b = Add("b");
    // Here the removal happens in the middle of the draw pass: b is still inside its DoDraw and
    // must outlive it, while c is next in line and must be skipped.
    b->onDraw = [this] { mgr.RemoveAllWindows(); };
    Add("c");
    mgr.RenderWallpaper();
    EXPECT_TRUE(Destroyed("b"));
    EXPECT_TRUE(Entries("c:DoDraw").empty()) << "a window removed during the pass is not drawn";
    EXPECT_EQ(UIDispatchScope::PendingCount(), 0u);
}

TEST_F(WmLifecycleTest, MapChangeKeepsTheChatWindowsInTheirOrder)
{
    Register({ 1, 130, 137 });
    Add("x");
    UIWindow* chat = mgr.MakeWindow(1);
    WmTestWindow* whisper = Add("whisper");
    whisper->SetId(67);
    UIWindow* subChat = mgr.MakeWindow(130);
    WmTestWindow* detector = Add("detector");
    detector->SetId(285);
    Add("y");
    // One queued window will be kept and one, y at the top of the list, will be removed, so the
    // queue has to be sorted out as well as the list.
    mgr.PostDelete(chat);
    mgr.PostDelete(mgr.Windows().back());

    mgr.RemoveWindowsKeepChat();

    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { chat, whisper, subChat, detector }));
    EXPECT_TRUE(Destroyed("x"));
    EXPECT_TRUE(Destroyed("y"));
    EXPECT_EQ(Entries("x:"), (std::vector<std::string> { "x:StoreInfo", "x:~" }));
    EXPECT_EQ(mgr.GetWindow(1), chat);
    EXPECT_EQ(mgr.GetSlot(130), subChat);
    EXPECT_EQ(mgr.GetWindow(130), nullptr) << "the id map is empty";
    // Had y stayed queued after being freed, the next flush would free it again.
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u) << "only the chat window stays queued";
}

TEST_F(WmLifecycleTest, MapChangeKeepsTheMemorialDungeonPlace)
{
    Register({ 1 });
    ASSERT_NE(mgr.MakeWindow(1), nullptr);
    WmTestWindow* dungeon = Add("dungeon", 40, 50);
    dungeon->SetId(137);
    mgr.RemoveWindowsKeepChat();
    EXPECT_TRUE(Destroyed("dungeon"));
    EXPECT_EQ(g_clientState.m_memorialDunWndX, 40);
    EXPECT_EQ(g_clientState.m_memorialDunWndY, 50);
    // The client state is global and outlives the fixture, so the values are put back for the
    // tests that follow.
    g_clientState.m_memorialDunWndX = 0;
    g_clientState.m_memorialDunWndY = 0;
}

TEST_F(WmLifecycleTest, ReplayOptionsStopWindowsFromReopening)
{
    for (int id : { 8, 10, 11, 13, 37, 40, 69, 321 }) {
        *mgr.Layout().ShowValue(id) = 1;
    }
    // The first argument ends up as the chat window's shown value and the second as the
    // shortcut's, as the last two checks read them. Id 40 was set to 1 like the rest and is the
    // one left alone.
    mgr.ApplyReplayOptions(0, 1);
    for (int id : { 8, 10, 11, 13, 37, 69, 321 }) {
        EXPECT_EQ(*mgr.Layout().ShowValue(id), 0) << id;
    }
    EXPECT_EQ(*mgr.Layout().ShowValue(40), 1) << "the merchant item window does not reopen at start";
    EXPECT_EQ(mgr.Layout().Record(34)->more[0], 0) << "the messenger's flag is its group record's";
    EXPECT_EQ(mgr.GetChatWndShown(), 0);
    EXPECT_EQ(mgr.GetShortcutShown(), 1);
}

TEST_F(WmLifecycleTest, BringToFrontRules)
{
    struct Case {
        const char* name;
        std::vector<int> open; // ids made in this order
        int raised;
        std::vector<int> expected; // ids bottom first afterwards
    };
    // With 140 open, raising 8 changes nothing, but raising 203 turns 203, 140, 8 into 140, 8,
    // 203. With 4 open, 8 stays at the bottom; without it, 8 goes to the top. Raising 12 brings
    // 234 along directly beneath it, so 234, 12, 16 becomes 16, 234, 12, and 82 does the same with
    // 250.
    const std::vector<Case> cases = {
        { "world map: others stay", { 140, 8, 203 }, 8, { 140, 8, 203 } },
        { "world map: navigation moves", { 203, 140, 8 }, 203, { 140, 8, 203 } },
        { "character creation blocks", { 8, 4, 16 }, 8, { 8, 4, 16 } },
        { "ordinary", { 8, 16, 17 }, 8, { 16, 17, 8 } },
        { "collection pulls its comparison", { 234, 12, 16 }, 12, { 16, 234, 12 } },
        { "card collection pulls its comparison", { 250, 82, 16 }, 82, { 16, 250, 82 } },
    };
    Register({ 4, 8, 12, 16, 17, 82, 140, 203, 234, 250 });
    for (const Case& c : cases) {
        // A window left from the case before, such as 140 or 4, would change the rule that applies
        // to the next one.
        mgr.RemoveAllWindows();
        UIWindow* raised = nullptr;
        for (int id : c.open) {
            UIWindow* window = mgr.MakeWindow(id);
            ASSERT_NE(window, nullptr) << c.name << " " << id;
            raised = id == c.raised ? window : raised;
        }
        mgr.BringToFront(raised);
        EXPECT_EQ(mgr.GetWindowIds(), c.expected) << c.name;
    }
}

TEST_F(WmLifecycleTest, BringToFrontIgnoresChildrenAndNull)
{
    WmTestWindow* a = Add("a");
    WmTestWindow* child = AddChild(a, "child", 0, 0, 5, 5);
    // With b above a, raising a on behalf of its child would change the order and be noticed.
    Add("b");
    const std::vector<UIWindow*> before = mgr.Windows();
    mgr.BringToFront(child);
    mgr.BringToFront(nullptr);
    EXPECT_EQ(mgr.Windows(), before);
}

TEST_F(WmLifecycleTest, FindWindowBySerialReachesDirectChildrenOnly)
{
    WmTestWindow* a = Add("a");
    WmTestWindow* child = AddChild(a, "child", 0, 0, 5, 5);
    WmTestWindow* grandchild = AddChild(child, "grandchild", 0, 0, 2, 2);
    EXPECT_EQ(mgr.FindWindowBySerial(a->GetSerial()), a);
    EXPECT_EQ(mgr.FindWindowBySerial(child->GetSerial()), child);
    EXPECT_EQ(mgr.FindWindowBySerial(grandchild->GetSerial()), nullptr);
    EXPECT_EQ(mgr.FindWindowBySerial(0), nullptr);
}

// The actors keep their windows by serial and look them up every step, long after the window
// may have gone: only a window still listed, or a direct child of one, answers.
TEST_F(WmLifecycleTest, FindWindowBySerialAnswersOnlyWhileTheWindowIsListed)
{
    WmTestWindow* kept = Add("kept");
    WmTestWindow* deleted = Add("deleted");
    WmTestWindow* child = AddChild(deleted, "child", 0, 0, 5, 5);
    WmTestWindow* taken = AddChild(kept, "taken", 0, 0, 5, 5);
    // The serials are copied while the windows exist, because the later lookups happen after their
    // owners have been freed.
    const std::uint32_t deletedSerial = deleted->GetSerial();
    const std::uint32_t childSerial = child->GetSerial();
    const std::uint32_t takenSerial = taken->GetSerial();

    // A child taken from its window and one whose window is not listed are not found.
    kept->RemoveChild(taken, false);
    EXPECT_EQ(mgr.FindWindowBySerial(takenSerial), nullptr);
    auto* unlisted = new WmTestWindow(log, "unlisted");
    unlisted->AddChild(taken);
    EXPECT_EQ(mgr.FindWindowBySerial(unlisted->GetSerial()), nullptr);
    EXPECT_EQ(mgr.FindWindowBySerial(takenSerial), nullptr);
    // Listed, it answers; destroyed, neither it nor its children do.
    ASSERT_TRUE(mgr.AddWindow(unlisted));
    // The serial stays the same when the child changes parent; it answers again because its new
    // parent has just been listed.
    EXPECT_EQ(mgr.FindWindowBySerial(takenSerial), taken);
    mgr.PostDelete(deleted);
    mgr.OnProcess(SMouseFrame {});
    EXPECT_EQ(mgr.FindWindowBySerial(deletedSerial), nullptr);
    EXPECT_EQ(mgr.FindWindowBySerial(childSerial), nullptr);
    EXPECT_EQ(mgr.FindWindowBySerial(kept->GetSerial()), kept);
    // Taking every window away leaves no serial that answers.
    const std::uint32_t keptSerial = kept->GetSerial();
    mgr.RemoveAllWindows();
    EXPECT_EQ(mgr.FindWindowBySerial(keptSerial), nullptr);
    EXPECT_EQ(mgr.FindWindowBySerial(takenSerial), nullptr);
}

TEST_F(WmLifecycleTest, WindowOptionTable)
{
    struct Case {
        int flag, id, expected;
    };
    // Flag 5 reads 1 for id 8 while flags 0, 1, 2, 4, 8 and -1 read 0 for the same id. Ids outside
    // the table, such as -1 and 343, read 0 as well.
    const Case cases[] = {
        { 3, 15, 1 }, // no replay plays: flag 3 reads 1 for every id
        { 5, 8, 1 },
        { 5, 9, 0 },
        { 6, 203, 1 },
        { 7, 322, 1 },
        { 7, 1, 0 },
        { 0, 8, 0 },
        { 1, 8, 0 },
        { 2, 8, 0 },
        { 4, 8, 0 },
        { 8, 8, 0 },
        { -1, 8, 0 },
        { 5, 343, 0 },
        { 5, -1, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.GetWindowOptionValue(c.flag, c.id), c.expected) << c.flag << " " << c.id;
    }
    bool playing = true;
    SWindowMgrHooks hooks;
    // Once the hook reports a replay, flag 3 depends on the id: 15 drops from 1 to 0, while 8
    // still reads 1.
    hooks.isReplayPlaying = [&playing] { return playing; };
    mgr.SetHooks(hooks);
    EXPECT_EQ(mgr.GetWindowOptionValue(3, 15), 0);
    EXPECT_EQ(mgr.GetWindowOptionValue(3, 16), 0);
    EXPECT_EQ(mgr.GetWindowOptionValue(3, 8), 1);
    EXPECT_EQ(mgr.GetWindowOptionValue(3, 400), 0);
}

TEST_F(WmLifecycleTest, AReplaysClosedWindowEventClosesEveryWindowBut251)
{
    Register({ 30 });
    ASSERT_NE(mgr.MakeWindow(30), nullptr);
    EXPECT_EQ(mgr.ReplayCloseWindow(251), 251);
    EXPECT_EQ(mgr.PendingDeleteCount(), 0u);
    mgr.ReplayCloseWindow(30);
    // The id stops answering at once, while the window itself is only queued and waits for a
    // flush.
    EXPECT_EQ(mgr.GetWindow(30), nullptr);
    EXPECT_EQ(mgr.PendingDeleteCount(), 1u);
}

} // namespace
