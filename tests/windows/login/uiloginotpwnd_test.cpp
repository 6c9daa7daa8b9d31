// The one-time-password window: the remaining time, the confirm and the clearing message.
#include "windows/login/uiloginotpwnd.h"

#include "appmode/loginmodeview.h"
#include "gamedata/msgstringtable.h"
#include "loginflowtestsupport.h"
#include "state/characterrecord.h"
#include "support/manualclock.h"
#include "ui/controls/uistatictext.h"
#include "ui/text/uieditctrl.h"

#include <gtest/gtest.h>

namespace {

// The login mode as the window reads it: a sub-state that began at a fixed time.
class OtpLoginModeView final : public ILoginModeView {
public:
    explicit OtpLoginModeView(std::uint32_t startMs)
        : m_startMs(startMs)
    {
        // The view registers itself as the global login mode, so merely declaring one in a test
        // changes what the window sees from its next frame on.
        SetLoginModeView(this);
    }
    ~OtpLoginModeView() override { SetLoginModeView(nullptr); }
    int GetSubState() const override { return 0; }
    std::uint32_t GetStateStartMs() const override { return m_startMs; }
    SCharacterRecord& SelectedCharacter() override { return m_selected; }

private:
    std::uint32_t m_startMs;
    SCharacterRecord m_selected;
};

TEST(LoginOtpWnd, TheRemainingTimeCountsDownAndStopsAtZero)
{
    struct Case {
        std::uint32_t elapsedMs;
        const char* shown;
    };
    // The count starts at 60 seconds and drops the fraction: after 500 ms, 59500 ms remain and
    // show as 59. At 61000 ms the time is overrun and stays at zero.
    const Case cases[] = { { 0, "01 : 00" }, { 500, "00 : 59" }, { 15400, "00 : 44" }, { 61000, "00 : 00" } };
    LoginFlowHost host;
    // Near the wrap of the millisecond clock, to show the difference is taken unsigned.
    const std::uint32_t start = 0xFFFFF000u;
    ManualClock clock(start);
    ScopedClock scoped(clock);
    auto window = CreateLoginFlowWindow<UILoginOTPWnd>(280, 142);
    EXPECT_EQ(host.focus, window->NumberEdit());
    window->OnProcess();
    EXPECT_EQ(window->TimeText()->GetFullText(), GetMsgString(3410)); // no login mode: unchanged

    OtpLoginModeView view(start);
    for (const Case& c : cases) {
        clock.SetMs(start + c.elapsedMs);
        window->OnProcess();
        EXPECT_EQ(window->TimeText()->GetFullText(), c.shown) << c.elapsedMs;
    }
}

TEST(LoginOtpWnd, OnlyEightDigitsAreSentAndMessage60EmptiesTheField)
{
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    // 10024 is the message expected below with text; 39 is not listed and is expected with an
    // empty string.
    host.textMessages = { 10024 };
    auto window = CreateLoginFlowWindow<UILoginOTPWnd>(280, 142);
    // Seven digits are one short, so the only result is the notice box: nothing is sent and the
    // window stays.
    window->NumberEdit()->SetText("1234567");
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(host.boxes, (std::vector<SLoginFlowBox> { { GetMsgString(3249), 0 } }));
    EXPECT_TRUE(host.modeMessages.empty());
    EXPECT_TRUE(host.deletedIds.empty());

    EXPECT_EQ(window->SendMsg(nullptr, 60, 0, 0, 0, 0), 0);
    EXPECT_EQ(window->NumberEdit()->GetText(), "");

    window->NumberEdit()->SetText("12345678");
    window->SendMsg(nullptr, 6, UILoginOTPWnd::kConfirmButton, 0, 0, 0);
    // The number has to go out before message 39, and the window with id 180 is then deleted.
    const std::vector<SLoginFlowModeMsg> expected = { { 10024, 0, "12345678" }, { 39, 0, "" } };
    EXPECT_EQ(host.modeMessages, expected);
    EXPECT_EQ(host.deletedIds, std::vector<int> { 180 });
}

TEST(LoginOtpWnd, ExitQuitsOnYesOnly)
{
    LoginFlowHost host;
    // One answer is used per click, in this order: 171 declines and leaves no trace, 170 accepts.
    host.answers = { 171, 170 };
    auto window = CreateLoginFlowWindow<UILoginOTPWnd>(280, 142);
    window->SendMsg(nullptr, 6, UILoginOTPWnd::kQuitButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    window->SendMsg(nullptr, 6, UILoginOTPWnd::kQuitButton, 0, 0, 0);
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 2, 0, "" } }));
    // The list holds one entry after two clicks, so the declined one posted nothing.
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
}

} // namespace
