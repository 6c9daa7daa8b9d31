// The frame window: the drag with its fade, capture and snapping, the default and cancel
// buttons, and the item message.
#include "gamedata/iteminfo.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/manualclock.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/manager/snapmgr.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiframewnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A frame that records the button presses it receives (message 6) and shows its fade stamp.
class FrameRecorder : public UIFrameWnd {
public:
    // Button presses stop here and are answered with 0, so UIFrameWnd never handles message 6 in
    // these tests. Everything else goes on to the base class, which is how messages 0 and 1 can
    // come back as presses.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == 6) {
            presses.push_back(int(value1));
            return 0;
        }
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // The stamp is a member of the base class that tests can't reach from outside, so it is handed
    // out here.
    std::uint32_t FadeStart() const { return m_fadeStart; }

    std::vector<int> presses;
};

// What the item windows 12 and 234 were told to show (message 24).
struct SFrameItemMsg {
    int windowId = 0;
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    // Lets whole logs be compared with ==, order included.
    bool operator==(const SFrameItemMsg&) const = default;
};

// One log shared by both item windows, because the manager creates them through factories and the
// tests hold no pointer to them. The fixture empties it before each test.
std::vector<SFrameItemMsg>& FrameItemLog()
{
    static std::vector<SFrameItemMsg> log;
    return log;
}

// Stands in for the item information windows, which are built elsewhere; window 12 applies
// the comparison rule with the flag in the fourth value, as the real one does.
class FrameItemWindow : public UIWindow {
public:
    explicit FrameItemWindow(int windowId)
        : m_windowId(windowId)
    {
    }
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t value4) override
    {
        if (message == 24) {
            FrameItemLog().push_back({ m_windowId, message, value1, value2 });
            if (m_windowId == 12) {
                // The entry for window 12 is logged before the comparison is started, so it
                // precedes the one for window 234. value1 carries the item's address, and a
                // nonzero value4 suppresses the comparison.
                ShowItemComparison(*reinterpret_cast<const SItemInfo*>(value1), value4 != 0);
            }
        }
        return 0;
    }

private:
    int m_windowId;
};

// Each test gets a new window manager as UI host on an 800 x 600 screen and a clock that moves
// when told to. The screen size, the host, the manager and the snap groups are global, so the
// destructor puts back or clears each of them.
class FrameWndTest : public ::testing::Test {
protected:
    FrameWndTest()
    {
        UIWindowMgr::CreateInstance();
        // The manager has to be created first, because its instance pointer is what gets installed
        // as the host.
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(800, 600);
        m_savedWidth = g_screenWidth;
        m_savedHeight = g_screenHeight;
        g_screenWidth = 800;
        g_screenHeight = 600;
        FrameItemLog().clear();
    }
    ~FrameWndTest() override
    {
        g_screenWidth = m_savedWidth;
        g_screenHeight = m_savedHeight;
        // The host is unset before the manager is destroyed, so it never points to a manager that
        // is gone.
        SetUIHost(nullptr);
        UIWindowMgr::DestroyInstance();
        // The snap manager outlives the windows, so its groups are emptied or the next test would
        // start with windows from this one.
        g_snapMgr.Clear();
    }

    FrameRecorder* AddFrame(int id, int x, int y)
    {
        auto* frame = new FrameRecorder;
        frame->Create(100, 80);
        // The base class Move is called on purpose: UIFrameWnd::Move goes through the snap hooks,
        // which would shift the starting position and add entries to a test's log.
        frame->UIWindow::Move(x, y);
        frame->SetId(id);
        g_WindowMgr->AddWindow(frame);
        return frame;
    }
    // Hooks the test sets, installed by ApplyHooks.
    SWindowMgrHooks& Hooks() { return m_hooks; }
    // Call it after filling in Hooks(); until then the manager doesn't have them.
    void ApplyHooks() { g_WindowMgr->SetHooks(m_hooks); }
    // The mouse at a screen point, in the frame's own coordinates as the manager hands it on.
    static void MouseMoveTo(UIFrameWnd& frame, int screenX, int screenY)
    {
        frame.OnMouseMove(screenX - frame.GetX(), screenY - frame.GetY());
    }

    ManualClock clock { 5000 };
    ScopedClock clockScope { clock };
    std::vector<std::string> snapLog;

private:
    SWindowMgrHooks m_hooks;
    int m_savedWidth = 0;
    int m_savedHeight = 0;
};

} // namespace

TEST_F(FrameWndTest, DragMovesByTheMouseOffsetFadesAndHoldsTheCapture)
{
    FrameRecorder* frame = AddFrame(40, 100, 50);
    frame->OnLBtnDown(10, 10); // screen (110, 60)
    // A press on the frame starts the fade to 128, stamps it with the clock's 5000, takes the
    // capture and makes the frame the last activated window. The release below undoes the fade,
    // the capture and the activation.
    EXPECT_EQ(frame->TargetAlpha(), 128u);
    EXPECT_EQ(frame->FadeStart(), 5000u);
    EXPECT_EQ(g_WindowMgr->GetCapture(), frame);
    EXPECT_EQ(g_WindowMgr->GetLastActivatedId(), 40);

    MouseMoveTo(*frame, 125, 62);
    // The press was at screen (110, 60), so (125, 62) is an offset of (15, 2) from the starting
    // position (100, 50).
    EXPECT_EQ(frame->GetX(), 115);
    EXPECT_EQ(frame->GetY(), 52);
    MouseMoveTo(*frame, 140, 60); // from the start, not from the last move
    EXPECT_EQ(frame->GetX(), 130);
    EXPECT_EQ(frame->GetY(), 50);

    clock.AdvanceMs(300);
    frame->OnLBtnUp(10, 10);
    EXPECT_EQ(frame->TargetAlpha(), 255u);
    EXPECT_EQ(frame->FadeStart(), 5300u);
    EXPECT_EQ(g_WindowMgr->GetCapture(), nullptr);
    EXPECT_EQ(g_WindowMgr->GetLastActivatedId(), -1);

    frame->OnLBtnDown(0, 0);
    frame->OnLBtnUp(0, 0);
    frame->OnLBtnDown(0, 0);
    const std::list<int>& history = g_WindowMgr->History();
    // Pressing the same window repeatedly leaves its id in the history once, not once for each
    // press.
    EXPECT_EQ(std::count(history.begin(), history.end(), 40), 1);
}

TEST_F(FrameWndTest, MoveSnapsThroughTheManagerAndDragMoveDoesNot)
{
    // Snapping stands in for the window manager's: it keeps the window on the screen.
    Hooks().calcSnapOffset = [this](UIWindow* window, int group, int& dx, int& dy) {
        snapLog.push_back("calc" + std::to_string(group));
        // The hook sees the window already at its new place, so at -50 it answers 50, and adding
        // that brings the window back to 0.
        dx = std::max(0, -window->GetX());
        dy = std::max(0, -window->GetY());
    };
    Hooks().updateSnapRect = [this](UIWindow* window) {
        snapLog.push_back("rect" + std::to_string(window->GetX()) + "," + std::to_string(window->GetY()));
    };
    ApplyHooks();
    FrameRecorder* frame = AddFrame(40, 0, 0);
    frame->Move(-50, -50);
    EXPECT_EQ(frame->GetX(), 0);
    EXPECT_EQ(frame->GetY(), 0);
    // The order matters: the snap rectangle is updated after the correction, so it records 0,0 and
    // not -50,-50. Group 0 stands for the window on its own.
    EXPECT_EQ(snapLog, (std::vector<std::string> { "calc0", "rect0,0" }));

    // DragMove works from the position saved here, so the origin must be stored before it is
    // called. The log stays at two entries, which shows that neither hook ran.
    frame->SaveDragOrigin();
    frame->DragMove(-50, -50);
    EXPECT_EQ(frame->GetX(), -50);
    EXPECT_EQ(frame->GetY(), -50);
    EXPECT_EQ(snapLog.size(), 2u);

    // Without snapping nothing is added: the window goes where it is put.
    g_WindowMgr->SetHooks({});
    // The same call ended at 0 while the hooks were installed.
    frame->Move(-50, -50);
    EXPECT_EQ(frame->GetX(), -50);
}

TEST_F(FrameWndTest, TheSnapMasterTakesTheLargerSnapPerAxisAndMovesItsGroup)
{
    // The window alone snaps by (3, -2), a member of the dragged group by (-5, 2).
    Hooks().calcSnapOffset = [](UIWindow*, int group, int& dx, int& dy) {
        // Group 0 asks for the window alone, other values for a dragged group. On x the larger
        // magnitude wins, so -5 beats 3.
        dx = group == 0 ? 3 : -5;
        dy = group == 0 ? -2 : 2; // a tie in magnitude: the group's value stays
    };
    ApplyHooks();

    FrameRecorder* frame = AddFrame(40, 100, 100);
    FrameRecorder* member = AddFrame(41, 200, 100); // touches the master's right edge
    // The master and the member have to be registered before the press, because the press decides
    // which windows are dragged together. The member at x = 200 touches the 100-pixel-wide master
    // at 100, so it belongs to the group.
    g_snapMgr.RegisterMaster(frame);
    g_snapMgr.Register(member);
    frame->OnLBtnDown(10, 10);
    EXPECT_TRUE(g_snapMgr.IsDragged(frame));
    MouseMoveTo(*frame, 140, 120); // +30, +10
    EXPECT_EQ(frame->GetX(), 100 + 30 - 5);
    EXPECT_EQ(frame->GetY(), 100 + 10 + 2);
    // The member moves by the master's corrected offset, 30 - 5 = 25 and 10 + 2 = 12, so the two
    // stay edge to edge and the member is still attached after the release.
    EXPECT_EQ(member->GetX(), 200 + 25);
    EXPECT_EQ(member->GetY(), 100 + 12);
    frame->OnLBtnUp(0, 0);
    EXPECT_FALSE(g_snapMgr.IsDragged(frame));
    EXPECT_TRUE(g_snapMgr.IsAttachedToMaster(member));

    // A registered window that is not the master moves alone, with its own snap only.
    member->OnLBtnDown(0, 0);
    MouseMoveTo(*member, member->GetX() + 10, member->GetY());
    // The mouse adds 10 and the window's own snap 3; the group's -5 plays no part, and the master
    // stays at 125.
    EXPECT_EQ(member->GetX(), 225 + 10 + 3);
    EXPECT_EQ(frame->GetX(), 125);
    member->OnLBtnUp(0, 0);

    // The manager's disposal takes the window out of the groups.
    g_WindowMgr->PostDelete(member);
    g_WindowMgr->OnProcess(SMouseFrame {}); // the frame's flush
    EXPECT_FALSE(g_snapMgr.IsRegistered(member));
}

TEST_F(FrameWndTest, WithoutTheCaptureOrFarOffTheScreenTheMouseIsIgnored)
{
    FrameRecorder* frame = AddFrame(40, 100, 100);
    FrameRecorder* other = AddFrame(41, 300, 100);
    frame->OnLBtnDown(10, 10);
    // Local coordinates of minus the screen size or less are ignored, here -800 across and -600
    // down. At -799 the move counts again, and the offset from the press at 10 is -809.
    frame->OnMouseMove(-800, 10);
    frame->OnMouseMove(10, -600);
    EXPECT_EQ(frame->GetX(), 100);
    EXPECT_EQ(frame->GetY(), 100);
    frame->OnMouseMove(-799, 10); // just inside the limit
    EXPECT_EQ(frame->GetX(), 100 - 809);

    // Once another window holds the capture, the frame ignores both the move and the release. It
    // stays at alpha 128, the other window keeps the capture, and 40 remains the last activated
    // id.
    g_WindowMgr->SetCapture(other);
    frame->OnMouseMove(50, 50);
    EXPECT_EQ(frame->GetX(), 100 - 809);
    frame->OnLBtnUp(50, 50);
    EXPECT_EQ(frame->TargetAlpha(), 128u);
    EXPECT_EQ(g_WindowMgr->GetCapture(), other);
    EXPECT_EQ(g_WindowMgr->GetLastActivatedId(), 40);
}

TEST_F(FrameWndTest, ConfirmAndCancelPressTheStoredButtons)
{
    struct Case {
        const char* name;
        int defaultId;
        int cancelId;
        std::vector<int> presses; // after message 0, then message 1
    };
    // Message 0 presses the default button and message 1 the cancel button. A frame whose ids were
    // never set presses 547 for both, while an id of 0 sends nothing, so the last case records
    // just the cancel press.
    const Case cases[] = {
        { "unset", UIWindow::kDefaultId, UIWindow::kDefaultId, { 547, 547 } },
        { "set", 167, 168, { 167, 168 } },
        { "zero sends nothing", 0, 171, { 171 } },
    };
    for (const Case& c : cases) {
        FrameRecorder* frame = AddFrame(40, 0, 0);
        if (c.defaultId != UIWindow::kDefaultId) {
            frame->SetDefaultButtonId(c.defaultId);
            frame->SetCancelButtonId(c.cancelId);
        }
        // Sending through the base pointer reaches the recorder's override by virtual dispatch. It
        // passes 0 and 1 on to UIFrameWnd, and the resulting message 6 returns to the same frame.
        UIWindow* asWindow = frame;
        EXPECT_EQ(asWindow->SendMsg(nullptr, 0, 0, 0, 0, 0), 0);
        asWindow->SendMsg(nullptr, 1, 0, 0, 0, 0);
        EXPECT_EQ(frame->presses, c.presses) << c.name;
    }
}

TEST_F(FrameWndTest, ItemMessageShowsTheItemAndTheWornOneBesideIt)
{
    // Registers factories, not windows, so the manager can create 12 and 234 when a message first
    // needs them.
    g_WindowMgr->RegisterWindowClass(12, { [](int) -> UIWindow* { return new FrameItemWindow(12); } });
    g_WindowMgr->RegisterWindowClass(234, { [](int) -> UIWindow* { return new FrameItemWindow(234); } });
    SItemInfo worn;
    // The worn item sits in slot 0 and shares location 1 with the item shown, which is what pairs
    // the two for the comparison.
    worn.m_location = 1;
    worn.m_wearLocation = 1;
    worn.m_count = 1;
    g_clientState.m_equipSlots[0] = worn;
    SItemInfo item;
    item.m_location = 1;
    item.m_count = 1;
    // Items travel through messages as addresses, so the expected entries compare pointers and not
    // item contents.
    const auto itemValue = reinterpret_cast<std::intptr_t>(&item);
    const auto wornValue = reinterpret_cast<std::intptr_t>(&g_clientState.m_equipSlots[0]);
    FrameRecorder* frame = AddFrame(40, 0, 0);

    struct Case {
        const char* name;
        std::uint8_t compare;
        std::intptr_t suppress;
        std::vector<SFrameItemMsg> told;
    };
    // Window 234 is told about the worn item when the option is on and the fourth value is 0.
    // Either the suppress value or the switched-off option leaves window 12 alone with the item.
    const Case cases[] = {
        { "compared", 1, 0, { { 12, 24, itemValue, 0 }, { 234, 24, wornValue, 1 } } },
        { "suppressed", 1, 1, { { 12, 24, itemValue, 0 } } },
        { "option off", 0, 0, { { 12, 24, itemValue, 0 } } },
    };
    for (const Case& c : cases) {
        FrameItemLog().clear();
        g_clientState.m_bItemCompare = c.compare;
        EXPECT_EQ(frame->SendMsg(nullptr, 98, 0, 0, itemValue, c.suppress), 0);
        EXPECT_EQ(FrameItemLog(), c.told) << c.name;
    }
    FrameItemLog().clear();
    frame->SendMsg(nullptr, 98, 0, 0, 0, 0);
    EXPECT_TRUE(FrameItemLog().empty()) << "a null item shows nothing";
    // The client state is global and the fixture doesn't restore it, so the option and the slot
    // are reset here.
    g_clientState.m_bItemCompare = 0;
    g_clientState.m_equipSlots[0] = SItemInfo();
}

TEST_F(FrameWndTest, WindowEventsAreRecordedOnlyWhileARecordingRuns)
{
    bool recording = false;
    std::vector<std::vector<std::uint8_t>> events;
    // The flag is captured by reference, so the test can start the recording later without
    // installing the hooks again.
    Hooks().isReplayRecording = [&recording] { return recording; };
    Hooks().recordReplayEvent = [&events](std::span<const std::uint8_t> event, char mode) {
        EXPECT_EQ(mode, '*');
        // The bytes are copied, because a span doesn't own them and they are checked after the
        // call has returned.
        events.emplace_back(event.begin(), event.end());
    };
    ApplyHooks();
    FrameRecorder* frame = AddFrame(0x0102, 0, 0);
    frame->RecordWindowEvent(167, 2, 3, -1);
    EXPECT_TRUE(events.empty());
    recording = true;
    frame->RecordWindowEvent(167, 2, 3, -1);
    ASSERT_EQ(events.size(), 1u);
    // Numbers are stored low byte first. After four leading bytes, the 16-bit value 26 is the size
    // of the whole event: 6 header bytes and five 32-bit values, namely the window id 0x0102 and
    // the four arguments. The last argument, -1, becomes four 0xFF bytes.
    const std::vector<std::uint8_t> expected { 0xAE, 0x08, 0x84, 0x03, 26, 0, 0x02, 0x01, 0, 0, 167, 0, 0, 0, 2, 0, 0,
        0, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF };
    EXPECT_EQ(events[0], expected);
}
