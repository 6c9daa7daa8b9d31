/*
 * Runs the mode manager's loop with modes that log the calls they get, and compares the log with
 * the expected order of init, frames, state changes, exit and deletion. A frame calls s_frame,
 * through which a test steers the loop from inside by switching, setting a sub-state or quitting.
 * Run does not return until a frame or the message pump ends it, so a test has to provide that
 * end. The fixture resets the log, g_app and the factories around each of its tests; the cursor
 * test at the end uses a mode without the manager.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "appbase/appstate.h"
#include "appmode/mode.h"
#include "appmode/modemgr.h"
#include "appbase/mouse.h"
#include "platform/device3d_headless.h"
#include "platform/display.h"
#include "platform/windowmessage.h"
#include "support/manualclock.h"
#include "support/quitpagescope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Kept outside the modes, so it still holds their entries, the destructor's included, after they
// are deleted.
std::vector<std::string> s_log;
// What the test mode does in its frame n (counted per mode from 0).
std::function<void(CMode&, int)> s_frame;
bool s_held = false;

class CTestMode : public CMode {
public:
    explicit CTestMode(const char* name)
        : m_name(name)
    {
    }
    ~CTestMode() override { s_log.push_back(m_name + " deleted"); }
    int OnRun() override
    {
        RunFrames(0);
        return 0;
    }
    void OnInit(const char* worldName) override { s_log.push_back(m_name + " init " + worldName); }
    void OnExit() override { s_log.push_back(m_name + " exit"); }
    void OnUpdate() override
    {
        s_log.push_back(m_name + " frame " + std::to_string(m_frames));
        ++m_subStateFrames;
        // The first frame gets number 0, since the count goes up after it is read. s_frame has to
        // be set before a mode runs, because calling an empty std::function throws.
        s_frame(*this, m_frames++);
    }
    void OnChangeState(int subState) override { s_log.push_back(m_name + " state " + std::to_string(subState)); }

private:
    std::string m_name;
    int m_frames = 0;
};

class ModeMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_log.clear();
        s_held = false;
        g_app = SAppState {};
        g_modeMgr.SetFactory(CModeMgr::kLoginMode, [] { return std::unique_ptr<CMode>(new CTestMode("login")); });
        g_modeMgr.SetFactory(CModeMgr::kGameMode, [] { return std::unique_ptr<CMode>(new CTestMode("game")); });
        CMode::SetInputHoldQuery([] { return s_held; });
    }
    void TearDown() override
    {
        g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
        g_modeMgr.SetFactory(CModeMgr::kGameMode, nullptr);
        CMode::SetInputHoldQuery(nullptr);
        SetWindowMessagePump(nullptr);
        g_app = SAppState {};
    }
};

} // namespace

TEST_F(ModeMgrTest, SwitchLetsTheFrameCompleteThenStartsTheNextMode)
{
    s_frame = [](CMode& mode, int frame) {
        // The one s_frame serves both modes; comparing the address with GetMode tells which of
        // them is calling.
        if (g_modeMgr.GetMode(CModeMgr::kLoginMode) == &mode && frame == 1) {
            EXPECT_EQ(g_modeMgr.GetMode(CModeMgr::kGameMode), nullptr);
            // Switch just takes the request. The login mode finishes this frame, as "after switch"
            // in the log shows, and is deleted before the game mode gets its init, so the two
            // modes do not exist together.
            EXPECT_TRUE(g_modeMgr.Switch(CModeMgr::kGameMode, "x.rsw"));
            s_log.push_back("after switch");
        } else if (g_modeMgr.GetMode(CModeMgr::kGameMode) == &mode) {
            EXPECT_EQ(g_modeMgr.GetMode(CModeMgr::kLoginMode), nullptr);
            mode.SendMsg(CMode::MM_QUIT);
        }
    };
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    const std::vector<std::string> expected = { "login init login.rsw", "login frame 0", "login frame 1",
        "after switch", "login exit", "login deleted", "game init x.rsw", "game frame 0", "game exit", "game deleted" };
    EXPECT_EQ(s_log, expected);
    EXPECT_EQ(g_modeMgr.GetMode(CModeMgr::kGameMode), nullptr);
}

TEST_F(ModeMgrTest, BadSwitchesAreRefusedAndTheQuitFlagEndsRun)
{
    s_frame = [](CMode&, int frame) {
        // No factory is set for type 7, and a world name of 40 characters is too long. A refused
        // switch leaves the running mode alone, so the loop goes on to frame 2.
        EXPECT_FALSE(g_modeMgr.Switch(7, "x.rsw"));
        EXPECT_FALSE(g_modeMgr.Switch(CModeMgr::kGameMode, std::string(40, 'w')));
        if (frame == 2) {
            g_app.quitRequested = true; // the window was closed
        }
    };
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    EXPECT_EQ(s_log.size(), 6u); // init, three frames, exit, deleted: no second mode
    EXPECT_EQ(s_log.back(), "login deleted");
    EXPECT_FALSE(g_modeMgr.Run(CModeMgr::kLoginMode, std::string(40, 'w')));
}

TEST_F(ModeMgrTest, PendingSubStateIsEnteredAtTheTopOfARoundUnlessInputIsHeld)
{
    s_frame = [](CMode& mode, int frame) {
        switch (frame) {
        case 0:
            // Requested in frame 0 while input is held, so frame 1 still sees sub-state 0. Frame 1
            // lets go, and the change comes before frame 2.
            mode.SetPendingSubState(5);
            s_held = true;
            break;
        case 1:
            EXPECT_EQ(mode.GetSubState(), 0);
            s_held = false;
            break;
        case 2:
            EXPECT_EQ(mode.GetSubState(), 5);
            // OnUpdate has raised the count once since the state was entered. Without a restart on
            // entry it would be 3 by now.
            EXPECT_EQ(mode.GetSubStateFrames(), 1);
            // -1 means that no sub-state is waiting.
            EXPECT_EQ(mode.GetPendingSubState(), -1);
            g_modeMgr.Quit();
            break;
        default:
            ADD_FAILURE() << "the loop went on after Quit";
        }
    };
    g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw");
    const std::vector<std::string> expected = { "login init login.rsw", "login frame 0", "login frame 1",
        "login state 5", "login frame 2", "login exit", "login deleted" };
    EXPECT_EQ(s_log, expected);
}

TEST_F(ModeMgrTest, WithoutAModeTheWindowIsPumpedUntilClosed)
{
    g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
    ManualClock clock;
    ScopedClock scoped(clock);
    static int pumps;
    pumps = 0;
    SetWindowMessagePump([] {
        // With no mode to quit, the pump is what ends the loop, on its third call.
        if (++pumps == 3) {
            g_app.quitRequested = true;
        }
    });
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(s_log.empty());

    // Once the renderer exists, every round presents a cleared frame.
    auto window = plat::CreateWindow(plat::WindowBackend::Headless, plat::WindowOptions { "", 0, 0, 32, 24 });
    C3dDevice device;
    plat::HeadlessDevice3D* headless = nullptr;
    device.SetDeviceFactory([&](plat::Window&, int width, int height, std::string*) {
        auto made = std::make_unique<plat::HeadlessDevice3D>(width, height);
        headless = made.get();
        return made;
    });
    const SDeviceGuid guid {};
    ASSERT_EQ(device.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer), kD3dOk);
    CRenderer renderer(device);
    g_Renderer = &renderer;
    // The first Run ended on this flag, so it has to be cleared for the second one to go through
    // its rounds.
    g_app.quitRequested = false;
    pumps = 0;
    EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    // The renderer is a local, so the global must let go of it before the test returns.
    g_Renderer = nullptr;
    EXPECT_EQ(headless->Presents(), 3);
    EXPECT_EQ(headless->Clears(), 3);
    EXPECT_EQ(renderer.FrameCount(), 3u);
}

// The service of type 11 sends a player who quits to its page; no other service opens one.
TEST_F(ModeMgrTest, QuittingOpensTheServicePageOfServiceEleven)
{
    // Static so that the captureless query can read it; each pass of the loop below changes the
    // answer before it runs a mode.
    static int s_service;
    const QuitPageScope page([] { return s_service; });
    s_frame = [](CMode& mode, int) { mode.SendMsg(CMode::MM_QUIT); };
    for (const int service : { 5, 11 }) {
        s_service = service;
        EXPECT_TRUE(g_modeMgr.Run(CModeMgr::kLoginMode, "login.rsw"));
    }
    // Two runs quit, but there is one page: the run under service 5 opened none.
    EXPECT_EQ(page.OpenedPages(), std::vector<std::string> { QuitPageScope::kPage });
}

TEST_F(ModeMgrTest, ScreenshotMessageTakesTheName)
{
    CTestMode mode("m");
    const char name[] = "boss";
    EXPECT_EQ(mode.SendMsg(CMode::MM_SCREENSHOT, reinterpret_cast<std::intptr_t>(name)), 0);
    EXPECT_TRUE(mode.IsScreenShotRequested());
    EXPECT_EQ(mode.GetScreenShotName(), "boss");
    // A message number the mode does not know gives 0 as well.
    EXPECT_EQ(mode.SendMsg(99), 0);
}

TEST(ModeCursor, FrameRules)
{
    // Starts 256 ms before the 32-bit millisecond count wraps, so the loop below crosses the wrap
    // and the elapsed time must still come out right.
    ManualClock clock(0xFFFF'FF00u);
    ScopedClock scoped(clock);
    CMode mode;
    mode.SetCursorAction(1); // divisor 4: a frame every 96 ms
    const std::uint32_t start = clock.Ms32();
    for (std::uint32_t ms = 0; ms < 576; ms += 24) {
        clock.SetMs(start + ms);
        EXPECT_EQ(mode.UpdateCursorFrame(6), static_cast<int>(ms / 96)) << ms;
    }
    clock.SetMs(start + 10'000);
    // 10,000 ms would be step 104; action 1 stops at its last frame instead of starting over.
    EXPECT_EQ(mode.UpdateCursorFrame(6), 5);

    mode.SetCursorAction(0); // loops
    clock.AdvanceMs(96 * 7);
    // Seven steps over six frames wrap round to frame 1.
    EXPECT_EQ(mode.UpdateCursorFrame(6), 1);

    for (int action : { 2, 9 }) {
        mode.SetCursorAction(action);
        clock.AdvanceMs(500);
        EXPECT_EQ(mode.UpdateCursorFrame(6), 0) << "no button held, action " << action;
    }
    g_mouse.OnMessage(nullptr, plat::WM_LBUTTONDOWN, 0, 0);
    // The message alone is not enough: Update turns it into the button state the mode looks at.
    g_mouse.Update();
    clock.AdvanceMs(48); // action 9 has divisor 1: two steps
    // The 500 ms before the press do not count. Taken from SetCursorAction, 548 ms at 24 ms a step
    // would already be step 22.
    EXPECT_EQ(mode.UpdateCursorFrame(6), 2);
    // g_mouse is shared with other tests, which must not find the button still held.
    g_mouse.ResetButtons();
}
