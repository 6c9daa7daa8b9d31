/*
 * Checks how the window manager makes, finds, places, orders and closes windows by id. The tests
 * ask for windows through MakeWindow and then compare the window list, the slots, the activation
 * history and the active window, or the calls that test windows wrote to the shared log. An id
 * that should yield a window needs a registered class first. A window closed by DeleteWindow
 * leaves the look-ups at once but stays in the list until OnProcess flushes it, so the counts
 * depend on where that call stands.
 */
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

using WmFactoryTest = WmFixture;

// Asks twice for the same id under six reuse rules. The second request either answers the first
// window, which becomes active, or refuses with null and leaves the active window alone. The rules
// marked with = answer the window without showing it, so one hidden in between stays hidden.
TEST_F(WmFactoryTest, ReuseRules)
{
    struct Case {
        const char* rule;
        int id;
        bool hideBetween;
        bool sameWindow; // the second request answers the first window (else null)
        int shownAfter;
    };
    const Case cases[] = {
        { "R shows again", 16, true, true, 1 },
        { "R= stays hidden", 15, true, true, 0 },
        { "X refuses", 187, false, false, 1 },
        { "L shows again", 261, true, true, 1 },
        { "L= stays hidden", 252, true, true, 0 },
        { "LX refuses", 229, false, false, 1 },
    };
    Register({ 16, 15, 187, 261, 252, 229, 8 });
    for (const Case& c : cases) {
        UIWindow* first = mgr.MakeWindow(c.id);
        ASSERT_NE(first, nullptr) << c.rule;
        if (c.hideBetween) {
            first->SetShow(0);
        }
        // Another window takes the activation, since otherwise the first would still be active and
        // the check after the next request could not tell reuse from refusal.
        UIWindow* other = mgr.MakeWindow(8);
        ASSERT_EQ(mgr.GetActiveWindow(), other);
        UIWindow* second = mgr.MakeWindow(c.id);
        EXPECT_EQ(second, c.sameWindow ? first : nullptr) << c.rule;
        EXPECT_EQ(first->IsShown(), c.shownAfter) << c.rule;
        EXPECT_EQ(mgr.GetActiveWindow(), c.sameWindow ? first : other) << c.rule;
        EXPECT_EQ(mgr.GetWindow(c.id), first) << c.rule;
        mgr.RemoveAllWindows();
    }
    // A refusal still moves the id to the front of the activation history.
    mgr.MakeWindow(261);
    mgr.MakeWindow(229);
    mgr.MakeWindow(261);
    mgr.MakeWindow(229);
    EXPECT_EQ(mgr.History().front(), 229);
}

// Id 3 gets a further window at the second request. Both stay listed, but the slot and the look-up
// by id move on to the newer one.
TEST_F(WmFactoryTest, NewRuleWithASlotKeepsTheNewestInSlotAndMap)
{
    Register({ 3 });
    UIWindow* first = mgr.MakeWindow(3);
    UIWindow* second = mgr.MakeWindow(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(mgr.Windows().size(), 2u);
    EXPECT_EQ(mgr.GetSlot(3), second);
    EXPECT_EQ(mgr.GetWindow(3), second);
}

// A monster's information (77) is made anew for every answer, so a server that sends answers
// without end opened windows without end: the oldest goes once eight are open. The windows that
// go wait for the flush, which a modal box holds back: while eight wait, no further one is made.
TEST_F(WmFactoryTest, WindowsMadeAnewKeepAtMostEightOfOneIdOpenAndEightWaiting)
{
    Register({ 77, 8 });
    UIWindow* box = mgr.MakeWindow(8);
    mgr.SetModalWindow(box);
    std::vector<UIWindow*> made;
    // The first eight requests fill the places. Requests 8 to 15 each queue the oldest open window
    // and make a new one, which brings the queue to eight, and requests 16 to 19 answer null.
    for (int n = 0; n < 20; ++n) {
        made.push_back(mgr.MakeWindow(77));
    }
    for (int n = 0; n < 20; ++n) {
        EXPECT_EQ(made[std::size_t(n)] != nullptr, n < 16) << n;
    }
    EXPECT_EQ(mgr.PendingDeleteCount(), 8u);
    mgr.OnProcess(SMouseFrame {});
    // Queued windows stay listed until they are freed: the box, eight open and eight waiting make
    // 17.
    EXPECT_EQ(mgr.Windows().size(), 17u) << "nothing goes while the box is modal";
    EXPECT_EQ(mgr.GetWindow(77), made[15]) << "the newest answers for the id";

    mgr.SetModalWindow(nullptr);
    mgr.OnProcess(SMouseFrame {});
    ASSERT_EQ(mgr.Windows().size(), UIWindowMgr::kMaxWindowsOfOneId + 1);
    EXPECT_EQ(mgr.Windows()[1], made[8]) << "the newest eight stay";
    EXPECT_TRUE(Destroyed("made0"));
    EXPECT_NE(mgr.MakeWindow(77), nullptr) << "once the flush ran, the oldest makes room again";
}

TEST_F(WmFactoryTest, HistoryAndUnknownIds)
{
    EXPECT_EQ(mgr.MakeWindow(13), nullptr) << "the factory makes nothing for 13";
    EXPECT_EQ(mgr.MakeWindow(7), nullptr) << "no class registered";
    EXPECT_EQ(mgr.MakeWindow(400), nullptr);
    EXPECT_EQ(mgr.History(), (std::list<int> { 400, 13 })) << "7 is excluded from the history";
    mgr.MakeWindow(13);
    EXPECT_EQ(mgr.History(), (std::list<int> { 13, 400 }));
    mgr.PushFocusHistory(400);
    EXPECT_EQ(mgr.History(), (std::list<int> { 400, 13 }));
    mgr.RemoveFromHistory(13);
    EXPECT_EQ(mgr.History(), (std::list<int> { 400 }));
    EXPECT_TRUE(mgr.IsExcludedFromHistory(145)) << "145 is excluded while it is not shown";
    EXPECT_FALSE(mgr.IsExcludedFromHistory(8));
}

TEST_F(WmFactoryTest, LookUpsByIdAndSlot)
{
    Register({ 1, 261 });
    UIWindow* chat = mgr.MakeWindow(1);
    ASSERT_NE(chat, nullptr);
    mgr.DeleteWindow(1);
    EXPECT_EQ(mgr.GetWindow(1), nullptr) << "the slot, not the id map, answers for 1";
    EXPECT_EQ(mgr.GetWindow(301), nullptr) << "no mini party windows";

    UIWindow* found = mgr.MakeWindow(261);
    // A wrong id is planted so that the write-back shows; the request for 261 still finds the
    // window although its own id says 5.
    found->SetId(5);
    EXPECT_EQ(mgr.MakeWindow(261), found);
    EXPECT_EQ(found->GetId(), 261) << "the requested id is written back";

    SWindowMgrHooks hooks;
    hooks.isReplayPlaying = [] { return true; };
    mgr.SetHooks(hooks);
    mgr.SetCurrentMsgBox(found);
    EXPECT_EQ(mgr.GetWindow(UIWindowMgr::kNoWindowId), found) << "the message box during playback";
}

// The positions start from a 640 x 480 base. S centres x and scales y: at 800 x 600, 185 + (800 -
// 640) / 2 = 265 and 300 * 600 / 480 = 375. K centres both: at 1024 x 768, 185 + 192 = 377 and 180
// + 144 = 324.
TEST_F(WmFactoryTest, ScreenPlacement)
{
    struct Case {
        int width, height, id;
        int x, y;
    };
    const Case cases[] = {
        { 800, 600, 3, 265, 375 }, // S(185, 300)
        { 640, 480, 3, 185, 300 }, { 1024, 768, 55, 377, 324 }, // K(185, 180)
        { 633, 470, 3, 182, 293 }, // truncation toward zero: (633 - 640) / 2 = -3
        { 800, 600, 2, 265, 295 }, // S(185, 300) - (0, 80)
        { 800, 600, 91, 302, 172 }, // centred, 196 x 256
        { 800, 600, 14, 655, 17 }, // (W - 145, 17)
        { 800, 600, 7, 300, 460 }, // (W/2 - 100, H/2 + 160)
    };
    Register({ 2, 3, 7, 14, 55, 91 });
    for (const Case& c : cases) {
        mgr.SetScreenSize(c.width, c.height);
        UIWindow* window = mgr.MakeWindow(c.id);
        ASSERT_NE(window, nullptr) << c.id;
        EXPECT_EQ(window->GetX(), c.x) << c.width << " " << c.id;
        EXPECT_EQ(window->GetY(), c.y) << c.width << " " << c.id;
        mgr.RemoveAllWindows();
    }
    mgr.SetScreenSize(633, 470);
    // Scaling drops the fraction toward zero for either sign: -10 * 633 / 640 is about -9.89 and
    // gives -9, while 100 * 470 / 480 is about 97.9 and gives 97.
    EXPECT_EQ(mgr.ScaleToScreenWidth(-10), -9);
    EXPECT_EQ(mgr.ScaleToScreenHeight(100), 97);
    EXPECT_EQ(mgr.OffsetToScreenCenterY(0), -5);
}

// The window made by the factory in the creation-order test, with the checks it runs inside
// Create.
WmTestWindow* g_wmOrderWindow = nullptr;
// The factory lambda below captures nothing, so it reaches the log, the check and the made window
// through these globals.
std::vector<std::string>* g_wmOrderLog = nullptr;
std::function<void()> g_wmOrderCheck;

// The slot is filled before Create runs, so code inside Create can already find the window there,
// while the window enters the list only after Create.
TEST_F(WmFactoryTest, CreationOrderAndTheValueSentForARecord)
{
    g_wmOrderLog = &log;
    mgr.RegisterWindowClass(256, { [](int) -> UIWindow* {
        g_wmOrderWindow = new WmTestWindow(*g_wmOrderLog, "w");
        g_wmOrderWindow->onCreate = g_wmOrderCheck;
        return g_wmOrderWindow;
    } });
    bool slotSetAtCreate = false;
    bool listedAtCreate = true;
    g_wmOrderCheck = [&] {
        slotSetAtCreate = mgr.GetSlot(256) == g_wmOrderWindow;
        listedAtCreate = mgr.IsTopLevel(g_wmOrderWindow);
    };
    UIWindow* made = mgr.MakeWindow(256);
    // The check refers to locals of this test, so it must not stay in a global that outlives them.
    g_wmOrderCheck = nullptr;
    ASSERT_EQ(made, g_wmOrderWindow);
    EXPECT_TRUE(slotSetAtCreate);
    EXPECT_FALSE(listedAtCreate);
    EXPECT_EQ(Entries("w:"),
        (std::vector<std::string> { "w:Create(280,120)", "w:Move(300,200)", "w:SendMsg(34,0)", "w:SetShow(1)" }));
    EXPECT_EQ(mgr.Windows().back(), made);
    EXPECT_EQ(mgr.GetActiveWindow(), made);
    EXPECT_EQ(made->GetId(), 256);
}

// 271 goes to the front of the list although a and b were there before it. 289 joins at the back
// but does not hold that place, as c lands behind it.
TEST_F(WmFactoryTest, LayerSteps)
{
    Register({ 271, 289 });
    WmTestWindow* a = Add("a");
    WmTestWindow* b = Add("b");
    UIWindow* tracer = mgr.MakeWindow(271);
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { tracer, a, b }));
    UIWindow* camera = mgr.MakeWindow(289);
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { tracer, a, b, camera }));
    WmTestWindow* c = Add("c");
    EXPECT_EQ(mgr.Windows(), (std::vector<UIWindow*> { tracer, a, b, camera, c }));
}

TEST_F(WmFactoryTest, DeleteByIdRemembersClosesAndRefusesUnderAModalLoop)
{
    Register({ 16, 8, 261 });
    UIWindow* say = mgr.MakeWindow(16);
    say->Move(12, 34);
    WmTestWindow* box = Add("box");
    mgr.SetModalWindow(box);
    // Under a modal window the request fails and the window stays, but its rectangle is remembered
    // all the same.
    EXPECT_FALSE(mgr.DeleteWindow(16));
    EXPECT_EQ(mgr.GetWindow(16), say);
    ASSERT_NE(mgr.GetRememberedRect(16), nullptr);
    EXPECT_EQ(*mgr.GetRememberedRect(16), (SWindowRect { 12, 34, 280, 180 }));
    mgr.SetModalWindow(nullptr);

    UIWindow* items = mgr.MakeWindow(8);
    ASSERT_EQ(mgr.GetActiveWindow(), items);
    EXPECT_TRUE(mgr.DeleteWindow(8));
    EXPECT_EQ(mgr.GetActiveWindow(), nullptr);
    EXPECT_EQ(mgr.GetWindow(8), nullptr);
    EXPECT_EQ(mgr.MakeWindow(8) == items, false) << "a new window while the old one is still queued";

    mgr.MakeWindow(261);
    EXPECT_EQ(mgr.History().front(), 261);
    EXPECT_TRUE(mgr.DeleteWindow(261)) << "closed by look-up";
    EXPECT_NE(mgr.History().front(), 261);
    EXPECT_FALSE(mgr.DeleteWindow(261));
    mgr.OnProcess(SMouseFrame {});
    // Left are the window of 16, the box and the second window of 8; the flush freed the first
    // window of 8 and that of 261.
    EXPECT_EQ(mgr.Windows().size(), 3u);
}

// A close that succeeds is recorded once, with the stamp '*'; the later request for 16, which has
// no window, adds no event.
TEST_F(WmFactoryTest, DeleteByIdRecordsTheCloseEventWhileRecording)
{
    Register({ 315 });
    std::vector<std::vector<std::uint8_t>> events;
    SWindowMgrHooks hooks;
    hooks.isReplayRecording = [] { return true; };
    hooks.replayOptionByte = [](int) -> std::uint8_t { return 1; };
    hooks.recordReplayEvent = [&events](std::span<const std::uint8_t> event, char stamp) {
        EXPECT_EQ(stamp, '*');
        events.emplace_back(event.begin(), event.end());
    };
    mgr.SetHooks(hooks);
    mgr.MakeWindow(315);
    EXPECT_TRUE(mgr.DeleteWindow(315));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], (std::vector<std::uint8_t> { 0xAE, 0x08, 0x92, 0x03, 0x0A, 0x00, 0x3B, 0x01, 0, 0 }));
    mgr.DeleteWindow(16);
    EXPECT_EQ(events.size(), 1u);
}

} // namespace
