// The macro detector: its countdown and bar across the millisecond wrap, its answers, and the
// picture that tells the server once it arrived whole.
#include "windows/character/uimacrodetectorwnd.h"

#include "3dlib/dcbitmap.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/itemtablescope.h"
#include "support/manualclock.h"
#include "support/zlibcompressed.h"
#include "ui/controls/uicaptchaimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

class MacroDetectorWndTest : public ::testing::Test {
protected:
    MacroDetectorWndTest()
    {
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        g_WindowMgr->RegisterWindowClass(
            UIMacroDetectorWnd::kWindowId, { [](int) -> UIWindow* { return new UIMacroDetectorWnd(); } });
        SetWindowPacketSender(
            [this](std::span<const std::uint8_t> bytes) { packets.emplace_back(bytes.begin(), bytes.end()); });
    }
    ~MacroDetectorWndTest() override
    {
        SetWindowPacketSender(nullptr);
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }

    static UIMacroDetectorWnd& Open()
    {
        auto* window = dynamic_cast<UIMacroDetectorWnd*>(g_WindowMgr->MakeWindow(UIMacroDetectorWnd::kWindowId));
        EXPECT_NE(window, nullptr);
        return *window;
    }

    ManualClock clock;
    ScopedClock clockScope { clock };
    ItemTableScope items { { { 2875, "wrong (%d left)" }, { 2886, "left : %d" } } };
    FakeTextScope text;
    std::vector<Bytes> packets;
};

TEST_F(MacroDetectorWndTest, CountsDownAgainstTheFirstChallengeAcrossTheWrap)
{
    for (const std::uint32_t start : { 1000u, 0xFFFFFFFFu - 20000u }) {
        SCOPED_TRACE(start);
        clock.SetMs(start);
        UIMacroDetectorWnd& window = Open();
        EXPECT_EQ(window.GetBarWidth(), 0) << "no challenge yet";
        window.SetAnswerState(3, 90000);
        EXPECT_EQ(window.GetCountdownText(), " 1 : 30");
        EXPECT_EQ(window.GetBarWidth(), 220);
        EXPECT_EQ(window.GetNotice(), "");
        clock.AdvanceMs(45000);
        EXPECT_EQ(window.GetBarWidth(), 110);
        EXPECT_EQ(window.GetCountdownText(), " 0 : 45");

        // A repeated challenge tells the attempts left for three seconds; the bar still
        // measures against the first challenge's 90 s.
        window.SetChallenge(2, 30000);
        EXPECT_EQ(window.GetNotice(), "wrong (2 left)");
        EXPECT_EQ(window.GetAttempts(), 2);
        EXPECT_EQ(window.GetBarWidth(), 73);
        clock.AdvanceMs(3000);
        window.OnProcess();
        EXPECT_EQ(window.GetNotice(), "wrong (2 left)");
        clock.AdvanceMs(1);
        window.OnProcess();
        EXPECT_EQ(window.GetNotice(), "");

        clock.AdvanceMs(27000);
        EXPECT_FALSE(window.GetTimeLeftMs().has_value()) << "time up";
        EXPECT_EQ(window.GetBarWidth(), 0);
        window.OnDraw();
        g_WindowMgr->DeleteWindow(UIMacroDetectorWnd::kWindowId);
    }
}

TEST_F(MacroDetectorWndTest, AChallengeOfNoTimeDrawsNoBar)
{
    UIMacroDetectorWnd& window = Open();
    for (const std::int32_t limit : { 0, -5 }) {
        window.SetChallenge(3, limit);
        EXPECT_FALSE(window.GetTimeLeftMs().has_value());
        EXPECT_EQ(window.GetBarWidth(), 0);
        EXPECT_EQ(window.GetCountdownText(), " 0 :  0");
        window.OnDraw();
    }
    // The first challenge with time gives the bar its length.
    window.SetChallenge(2, 60000);
    EXPECT_EQ(window.GetBarWidth(), 220);
}

// Behind the picture stands a grey box, as the bar's background does: until the picture has
// come it shows the box, not the white of the window.
TEST_F(MacroDetectorWndTest, AGreyBoxStandsBehindThePicture)
{
    UIMacroDetectorWnd& window = Open();
    window.Invalidate();
    window.DoDraw(true);
    const auto rgb = [&window](int x, int y) {
        return window.Surface()->Pixels()[std::size_t(y * window.GetWidth() + x)] & 0xFFFFFFu;
    };
    for (const auto& [x, y] : { std::pair { 59, 158 }, std::pair { 170, 204 }, std::pair { 280, 249 } }) {
        EXPECT_EQ(rgb(x, y), 0xC6C6C6u) << x << ", " << y;
    }
    EXPECT_EQ(rgb(170, 252), 0xFFFFFFu) << "the white below it";
}

TEST_F(MacroDetectorWndTest, SendsEachNewAnswerOnce)
{
    UIMacroDetectorWnd& window = Open();
    EXPECT_EQ(g_WindowMgr->GetFocusEdit(), window.GetAnswerEdit());
    UIEditCtrl& answer = *window.GetAnswerEdit();
    window.SendMsg(nullptr, 6, UIMacroDetectorWnd::kGetButtonId, 0, 0, 0);
    EXPECT_TRUE(packets.empty()) << "an empty answer";

    answer.SetText("abcd");
    window.SendMsg(nullptr, 6, UIMacroDetectorWnd::kGetButtonId, 0, 0, 0);
    Bytes expected { 0x5C, 0x0A, 'a', 'b', 'c', 'd' };
    expected.resize(18);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0], expected);
    EXPECT_EQ(answer.GetText(), "");

    answer.SetText("abcd");
    window.SendMsg(&answer, 0, 0, 0, 0, 0);
    EXPECT_EQ(packets.size(), 1u) << "the same answer twice is sent once";

    answer.SetText("0123456789abcdef");
    window.SendMsg(&answer, 0, 0, 0, 0, 0);
    ASSERT_EQ(packets.size(), 2u) << "Enter acts as the button";
    EXPECT_EQ(Bytes(packets[1].begin() + 2, packets[1].end()),
        Bytes(std::begin("0123456789abcdef"), std::end("0123456789abcdef") - 1))
        << "sixteen characters fill the field without a terminator";
}

TEST_F(MacroDetectorWndTest, TellsTheServerOnceThePictureArrivedWhole)
{
    const Bytes stream = ZlibCompressed(
        WriteBmp8(220, 90, std::vector<std::uint32_t>(256, 0x336699), std::vector<std::uint8_t>(220 * 90, 7), 256));
    // A picture that inflates beyond the bitmap limit (a 24-bit one) is not shown, but still
    // acknowledged.
    const Bytes largeStream = ZlibCompressed(WriteBmp24(220, 90, std::vector<std::uint32_t>(220 * 90, 0x336699)));
    for (const auto& [bytes, shown] : { std::pair { stream, true }, std::pair { largeStream, false } }) {
        packets.clear();
        UIMacroDetectorWnd& window = Open();
        window.SetShow(0);
        window.SetPictureKey({ 9, 8, 7, 6 });
        window.AddImageData(std::span(bytes).first(10));
        EXPECT_TRUE(packets.empty()) << "a piece before a beginning";
        window.BeginImage(std::uint16_t(bytes.size()));
        for (std::size_t at = 0; at < bytes.size(); at += 1024) {
            window.AddImageData(std::span(bytes).subspan(at, std::min(bytes.size() - at, std::size_t(1024))));
        }
        window.AddImageData(std::span(bytes).first(1));
        EXPECT_EQ(packets, (std::vector<Bytes> { { 0x5A, 0x0A } }));
        EXPECT_FALSE(window.IsShown()) << "the challenge shows the window, not the picture";
        EXPECT_EQ(window.GetImage()->GetBitmap().Width(), shown ? 220 : 0);
        g_WindowMgr->DeleteWindow(UIMacroDetectorWnd::kWindowId);
    }
}

} // namespace
