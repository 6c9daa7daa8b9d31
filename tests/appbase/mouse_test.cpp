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
        // Two quick clicks within the double-click time, each between two frames.
        { { kDown, kUp }, 3000, CMouse::BUTTON_PRESSED },
        { { kDown, kUp }, 3100, CMouse::BUTTON_DOUBLE },
        { {}, 3116, CMouse::BUTTON_RELEASED },
        // Released and pressed again between two frames: a new press, not a hold.
        { { kDown }, 5000, CMouse::BUTTON_PRESSED },
        { { kUp, kDown }, 5016, CMouse::BUTTON_DOUBLE },
        { {}, 5032, CMouse::BUTTON_HELD },
        { { kUp }, 5048, CMouse::BUTTON_RELEASED },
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
