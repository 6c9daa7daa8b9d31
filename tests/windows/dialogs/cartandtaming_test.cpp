// The cart choice (95) and the taming slot machine (91).
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uispritebutton.h"
#include "windows/dialogs/uipettamingdeceivewnd.h"
#include "windows/dialogs/uiselectcartwnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the sprite buttons among the window's direct children and skips controls of other
// types. The order of the children is kept, so index 0 is the first cart.
std::vector<const UISpriteButton*> CartButtons(const UIWindow& window)
{
    std::vector<const UISpriteButton*> buttons;
    for (const UIWindow* child : window.Children()) {
        if (const auto* button = dynamic_cast<const UISpriteButton*>(child)) {
            buttons.push_back(button);
        }
    }
    return buttons;
}

class CartTest : public ::testing::Test {
protected:
    CartTest()
    {
        // The host runs this when window 95 is asked for, so the tests get the window through the
        // host and can see there when it is closed.
        host.factories[95] = [] {
            auto* window = new UISelectCartWnd;
            window->Create(385, 98);
            return window;
        };
        host.onModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2) {
            calls.push_back({ message, value1, value2 });
        };
    }
    // The client state is global, so the level set by Make must not reach other tests.
    ~CartTest() override { g_clientState.m_baseLevel = 0; }

    UISelectCartWnd* Make(int baseLevel)
    {
        // The level is set first because the new window's carts depend on it. The old window is
        // deleted so that each call starts afresh; pointers from an earlier call are invalid
        // afterwards.
        g_clientState.m_baseLevel = baseLevel;
        host.DeleteWindow(95);
        return dynamic_cast<UISelectCartWnd*>(host.MakeWindow(95));
    }

    InfoWndHost host;
    FakeTextScope text;
    std::vector<std::array<std::intptr_t, 3>> calls;
};

} // namespace

TEST_F(CartTest, CartsByBaseLevel)
{
    // Level 40 still has one cart and 41 is the first with two. Rows are 98 high: nine carts need
    // two of them (196), and the twelve in the next test need three, which fits five carts to a
    // row.
    const struct {
        int level;
        int carts;
        int height;
    } cases[] = { { 0, 0, 98 }, { 40, 1, 98 }, { 41, 2, 98 }, { 131, 9, 196 } };
    for (const auto& c : cases) {
        UISelectCartWnd* window = Make(c.level);
        EXPECT_EQ(window->GetCartCount(), c.carts) << c.level;
        EXPECT_EQ(int(CartButtons(*window).size()), c.carts) << c.level;
        EXPECT_EQ(window->GetHeight(), c.height) << c.level;
    }
    UISelectCartWnd* window = Make(41);
    // Button ids start at 9000, so 9002 is the third cart while level 41 has two.
    window->SendMsg(nullptr, 6, 9002, 0, 0, 0);
    EXPECT_TRUE(calls.empty()) << "a cart beyond the level's count";
    window->SendMsg(nullptr, 6, 9001, 0, 0, 0);
    // The cart number counts from 1: button 9001 sends 2. The choice also closes the window, so
    // its pointer must not be used after this.
    EXPECT_EQ(calls, (std::vector<std::array<std::intptr_t, 3>> { { 154, 2, 0 } }));
    EXPECT_EQ(host.GetWindow(95), nullptr);
}

TEST_F(CartTest, ServerListsMakeButtonsOnlyForKnownKinds)
{
    UISelectCartWnd* window = Make(41);
    const std::uint8_t kinds[] = { 3, 12, 0, 13, 255 };
    // The values are the address of the kinds, their number and the list flag. The list replaces
    // the two buttons that level 41 gave.
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(kinds), 5, 0, 0);
    const auto buttons = CartButtons(*window);
    ASSERT_EQ(buttons.size(), 2u) << "kinds 0, 13 and 255 have no look";
    EXPECT_EQ(buttons[0]->GetSprName(), "이팩트\\손수레2.spr");
    // Kinds without a look take no cell: 12 is third from the end of the list but second on
    // screen, one step of 70 to the right of kind 3.
    EXPECT_EQ(buttons[0]->GetX(), 0);
    EXPECT_EQ(buttons[0]->GetY(), 28);
    EXPECT_EQ(buttons[1]->GetSprName(), "이팩트\\포링카트.spr");
    EXPECT_EQ(buttons[1]->GetX(), 70);
    EXPECT_EQ(buttons[1]->GetY(), 28 - 23);
    // List flag 0: only the base level's ids (9000 and 9001) are taken.
    window->SendMsg(nullptr, 6, 9011, 0, 0, 0);
    EXPECT_TRUE(calls.empty());
    window->SendMsg(nullptr, 6, 9001, 0, 0, 0);
    // The number sent comes from the button id (9001 gives 2), not from the kind 12 shown on that
    // button.
    EXPECT_EQ(calls, (std::vector<std::array<std::intptr_t, 3>> { { 154, 2, 0 } }));

    // With a list flag any id is taken; a list longer than 12 is cut.
    window = Make(0);
    const std::vector<std::uint8_t> many(20, 1);
    window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(many.data()), 20, 7, 0);
    EXPECT_EQ(CartButtons(*window).size(), 12u);
    EXPECT_EQ(window->GetHeight(), 3 * 98);
    calls.clear();
    window->SendMsg(nullptr, 6, 9000, 0, 0, 0);
    // Level 0 has no carts, so 9000 is accepted because of the flag alone, and the flag 7 is sent
    // along as the last value.
    EXPECT_EQ(calls, (std::vector<std::array<std::intptr_t, 3>> { { 154, 1, 7 } }));
}

TEST(TamingTest, ClickAnswerAndRest)
{
    // Starts 1024 ms before the 32-bit clock wraps, so the two-second rest at the end runs across
    // the wrap.
    ManualClock clock(0xFFFFFC00u);
    ScopedClock installed(clock);
    InfoWndHost host;
    std::vector<std::pair<int, std::intptr_t>> calls;
    host.onModeMsg = [&](int message, std::intptr_t value1, std::intptr_t) { calls.emplace_back(message, value1); };
    host.factories[91] = [] {
        auto* window = new UIPetTamingDeceiveWnd;
        window->Create(200, 200);
        return window;
    };
    auto* window = dynamic_cast<UIPetTamingDeceiveWnd*>(host.MakeWindow(91));
    // With a first value of 0, message 80 sets the number that the click later sends back.
    window->SendMsg(nullptr, 80, 0, 1234, 0, 0);
    SetReplayPlaying(true);
    window->OnLBtnDown(5, 5);
    // The playback flag is global and must be off again before the click that counts.
    SetReplayPlaying(false);
    EXPECT_TRUE(calls.empty()) << "ignored during playback";
    window->OnLBtnDown(5, 5);
    window->OnLBtnDown(5, 5);
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::intptr_t>> { { 149, 1234 } })) << "once";
    EXPECT_EQ(window->GetAction(), 1);

    // With a first value of 1, message 80 brings the answer: 7 becomes both the divisor and the
    // frame to stop at.
    window->SendMsg(nullptr, 80, 1, 7, 0, 0);
    EXPECT_EQ(window->GetDivisor(), 7);
    EXPECT_EQ(window->GetStopFrame(), 7);
    // The limit of 200 steps turns a machine that never reaches frame 7 into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 200 && window->CurrentFrame() != 7; ++i) {
        window->Advance(10);
    }
    ASSERT_EQ(window->CurrentFrame(), 7);
    window->Advance(10);
    EXPECT_EQ(window->CurrentFrame(), 7) << "at rest";
    window->OnProcess(); // comes to rest now, across the clock's wrap
    // The window stays for 2000 ms after coming to rest: at 1999 it is still there, and one more
    // millisecond closes it.
    clock.AdvanceMs(1999);
    window->OnProcess();
    ASSERT_EQ(host.GetWindow(91), window);
    clock.AdvanceMs(1);
    window->OnProcess();
    EXPECT_EQ(host.GetWindow(91), nullptr);
}
