#include "appbase/mouse.h"
#include "platform/headlesswindow.h"
#include "platform/windowmessage.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::MakeLParam;

// One frame of the table: the messages that arrive before it, the time it runs at, and the
// left button state it must see.
struct SFrame {
    std::vector<std::uint32_t> messages;
    std::uint32_t atMs;
    CMouse::ButtonState left;
};

class MouseTest : public ::testing::Test {
protected:
    void Play(const std::vector<SFrame>& frames)
    {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            clock.SetMs(frames[i].atMs);
            for (std::uint32_t message : frames[i].messages) {
                const std::intptr_t at = message == plat::WM_MOUSEMOVE ? MakeLParam(static_cast<int>(10 + i), 20) : 0;
                mouse.OnMessage(nullptr, message, 0, at);
            }
            mouse.Update();
            EXPECT_EQ(mouse.GetLBtn(), frames[i].left) << "frame " << i;
        }
    }

    ManualClock clock { 0 };
    ScopedClock scoped { clock };
    CMouse mouse;
};

constexpr std::uint32_t kDown = plat::WM_LBUTTONDOWN;
constexpr std::uint32_t kUp = plat::WM_LBUTTONUP;
constexpr std::uint32_t kMove = plat::WM_MOUSEMOVE;

} // namespace

TEST_F(MouseTest, PressHoldRelease)
{
    Play({
        { { kDown }, 0, CMouse::BUTTON_PRESSED }, // the first press after start-up at time 0 is no double click
        { {}, 16, CMouse::BUTTON_HELD },
        { { kUp }, 32, CMouse::BUTTON_RELEASED },
        { {}, 48, CMouse::BUTTON_NONE },
    });
}

TEST_F(MouseTest, AClickBetweenTwoFramesIsPressedThenReleased)
{
    Play({
        { { kDown, kUp }, 2000, CMouse::BUTTON_PRESSED },
        { {}, 2016, CMouse::BUTTON_RELEASED },
        { {}, 2032, CMouse::BUTTON_NONE },
        // Two quick clicks within the double-click time, each between two frames: each press
        // and release is shown in a frame of its own, one after the other.
        { { kDown, kUp }, 3000, CMouse::BUTTON_PRESSED },
        { { kDown, kUp }, 3100, CMouse::BUTTON_RELEASED },
        { {}, 3116, CMouse::BUTTON_DOUBLE },
        { {}, 3132, CMouse::BUTTON_RELEASED },
        { {}, 3148, CMouse::BUTTON_NONE },
        // Released and pressed again between two frames: the release, then a new press.
        { { kDown }, 5000, CMouse::BUTTON_PRESSED },
        { { kUp, kDown }, 5016, CMouse::BUTTON_RELEASED },
        { {}, 5032, CMouse::BUTTON_DOUBLE },
        { {}, 5048, CMouse::BUTTON_HELD },
        { { kUp }, 5064, CMouse::BUTTON_RELEASED },
    });
}

TEST_F(MouseTest, AQuickRightClickCountsAndTheWheelKeepsItsOwnPath)
{
    mouse.OnMessage(nullptr, plat::WM_RBUTTONDOWN, 0, 0);
    mouse.OnMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(MakeLParam(0, 120)), 0);
    mouse.OnMessage(nullptr, plat::WM_RBUTTONUP, 0, 0);
    mouse.Update();
    EXPECT_EQ(mouse.GetRBtn(), CMouse::BUTTON_PRESSED);
    EXPECT_EQ(mouse.GetLBtn(), CMouse::BUTTON_NONE);
    EXPECT_EQ(mouse.GetWheel(), 120);
    mouse.Update();
    EXPECT_EQ(mouse.GetRBtn(), CMouse::BUTTON_RELEASED);
    EXPECT_EQ(mouse.GetWheel(), 0);

    // A click made before the window lost the activation is forgotten with the buttons.
    mouse.OnMessage(nullptr, plat::WM_RBUTTONDOWN, 0, 0);
    mouse.OnMessage(nullptr, plat::WM_RBUTTONUP, 0, 0);
    mouse.ResetButtons();
    mouse.Update();
    EXPECT_EQ(mouse.GetRBtn(), CMouse::BUTTON_NONE);
}

TEST_F(MouseTest, DoubleClicksByTimingAcrossTheClockWrap)
{
    const std::uint32_t t = 0xFFFF'FF00u;
    Play({
        { { kDown }, t, CMouse::BUTTON_PRESSED }, { { kUp }, t + 100, CMouse::BUTTON_RELEASED },
        { { kDown }, t + 300, CMouse::BUTTON_DOUBLE }, // past the wrap
        { { kUp }, t + 400, CMouse::BUTTON_RELEASED },
        { { kDown }, t + 600, CMouse::BUTTON_PRESSED }, // a third click starts over
        { { kUp }, t + 700, CMouse::BUTTON_RELEASED },
        { { kDown }, t + 1200, CMouse::BUTTON_PRESSED }, // 600 ms after the last press: too slow
    });
}

TEST_F(MouseTest, AMoveBetweenThePressesPreventsTheDoubleClick)
{
    Play({
        { { kDown }, 1000, CMouse::BUTTON_PRESSED },
        { { kUp }, 1100, CMouse::BUTTON_RELEASED },
        { { kMove }, 1200, CMouse::BUTTON_NONE },
        { { kDown }, 1300, CMouse::BUTTON_PRESSED },
    });
}

// Everything the player did within one long frame is shown afterwards, one press or release a
// frame, each where the pointer was: the frames' states and positions.
TEST_F(MouseTest, PressesWithinOneFrameAreShownInTheirOrderAndPlaces)
{
    struct SShown {
        CMouse::ButtonState left;
        CMouse::ButtonState right;
        int x;
    };
    const auto move = [this](int x) { mouse.OnMessage(nullptr, kMove, 0, MakeLParam(x, 5)); };
    const auto send = [this](std::uint32_t message) { mouse.OnMessage(nullptr, message, 0, 0); };
    const auto expectFrames = [this](const std::vector<SShown>& frames, const char* what) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            clock.AdvanceMs(16);
            mouse.Update();
            EXPECT_EQ(mouse.GetLBtn(), frames[i].left) << what << ", frame " << i;
            EXPECT_EQ(mouse.GetRBtn(), frames[i].right) << what << ", frame " << i;
            EXPECT_EQ(mouse.GetX(), frames[i].x) << what << ", frame " << i;
        }
    };
    using M = CMouse;

    clock.SetMs(10'000);
    move(40);
    send(kDown);
    send(kUp);
    send(kDown);
    send(kUp);
    clock.AdvanceMs(900); // a frame far longer than the double-click time
    expectFrames({ { M::BUTTON_PRESSED, M::BUTTON_NONE, 40 }, { M::BUTTON_RELEASED, M::BUTTON_NONE, 40 },
                     { M::BUTTON_DOUBLE, M::BUTTON_NONE, 40 }, { M::BUTTON_RELEASED, M::BUTTON_NONE, 40 },
                     { M::BUTTON_NONE, M::BUTTON_NONE, 40 } },
        "a double click");

    clock.AdvanceMs(1000);
    send(kDown);
    move(90);
    move(120);
    send(kUp);
    move(130);
    clock.AdvanceMs(900);
    expectFrames({ { M::BUTTON_PRESSED, M::BUTTON_NONE, 40 }, { M::BUTTON_HELD, M::BUTTON_NONE, 120 },
                     { M::BUTTON_RELEASED, M::BUTTON_NONE, 120 }, { M::BUTTON_NONE, M::BUTTON_NONE, 130 } },
        "a drag, released where it ended");

    clock.AdvanceMs(1000);
    send(kDown);
    send(plat::WM_RBUTTONDOWN);
    send(kUp);
    move(150);
    send(kDown);
    send(plat::WM_RBUTTONUP);
    expectFrames({ { M::BUTTON_PRESSED, M::BUTTON_NONE, 130 }, { M::BUTTON_HELD, M::BUTTON_PRESSED, 130 },
                     { M::BUTTON_RELEASED, M::BUTTON_HELD, 130 },
                     // moved since the first press: no double click
                     { M::BUTTON_PRESSED, M::BUTTON_HELD, 150 }, { M::BUTTON_HELD, M::BUTTON_RELEASED, 150 },
                     { M::BUTTON_HELD, M::BUTTON_NONE, 150 } },
        "both buttons, interleaved");
    send(kUp);
    expectFrames({ { M::BUTTON_RELEASED, M::BUTTON_NONE, 150 } }, "the last release");
}

// More presses within a frame than the queue keeps: the frames still end with the button as it
// really is, and what was shown stays paired.
TEST_F(MouseTest, AFloodOfPressesEndsWithTheButtonAsItIs)
{
    for (int i = 0; i < 200; ++i) {
        mouse.OnMessage(nullptr, kDown, 0, 0);
        mouse.OnMessage(nullptr, kUp, 0, 0);
    }
    mouse.OnMessage(nullptr, kDown, 0, 0);
    int presses = 0;
    for (int frame = 0; frame < 300; ++frame) {
        clock.AdvanceMs(16);
        const CMouse::ButtonState before = mouse.GetLBtn();
        mouse.Update();
        const CMouse::ButtonState now = mouse.GetLBtn();
        const bool wasDown
            = before == CMouse::BUTTON_PRESSED || before == CMouse::BUTTON_DOUBLE || before == CMouse::BUTTON_HELD;
        const bool pressed = now == CMouse::BUTTON_PRESSED || now == CMouse::BUTTON_DOUBLE;
        EXPECT_FALSE(wasDown && pressed) << "frame " << frame;
        EXPECT_FALSE(!wasDown && (now == CMouse::BUTTON_HELD || now == CMouse::BUTTON_RELEASED)) << "frame " << frame;
        presses += pressed ? 1 : 0;
    }
    EXPECT_EQ(mouse.GetLBtn(), CMouse::BUTTON_HELD);
    EXPECT_GT(presses, 30);
    EXPECT_LT(presses, 201);
}

TEST_F(MouseTest, PositionWheelAndDeactivation)
{
    mouse.OnMessage(nullptr, kMove, 0, MakeLParam(-5, 30));
    mouse.OnMessage(nullptr, plat::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(MakeLParam(0, -120)), 0);
    mouse.Update();
    EXPECT_EQ(mouse.GetX(), -5);
    EXPECT_EQ(mouse.GetY(), 30);
    EXPECT_EQ(mouse.GetDx(), -5);
    EXPECT_EQ(mouse.GetWheel(), -120);
    mouse.Update();
    EXPECT_EQ(mouse.GetWheel(), 0);
    EXPECT_EQ(mouse.GetDx(), 0);

    plat::HeadlessWindow window({});
    mouse.OnMessage(&window, plat::WM_RBUTTONDOWN, 0, 0);
    mouse.OnMessage(&window, kDown, 0, 0);
    EXPECT_TRUE(window.IsMouseCaptured());
    mouse.Update();
    EXPECT_EQ(mouse.GetRBtn(), CMouse::BUTTON_PRESSED);
    mouse.ResetButtons(); // the window lost the activation
    mouse.SetActive(false);
    mouse.Update();
    EXPECT_EQ(mouse.GetLBtn(), CMouse::BUTTON_NONE);
    EXPECT_EQ(mouse.GetRBtn(), CMouse::BUTTON_NONE);
    mouse.OnMessage(&window, kUp, 0, 0); // the first message back makes it active again
    EXPECT_FALSE(window.IsMouseCaptured());
    EXPECT_TRUE(mouse.IsActive());
    mouse.Update();
    EXPECT_EQ(mouse.GetLBtn(), CMouse::BUTTON_NONE);

    mouse.CenterOnScreen(1024, 768);
    EXPECT_EQ(mouse.GetX(), 512);
    EXPECT_EQ(mouse.GetY(), 384);
}
