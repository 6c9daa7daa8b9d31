// The small windows: the status icons, the image window, the warp list and the note.
#include "windows/social/uimileagewnd.h"
#include "windows/social/uinotewnd.h"
#include "windows/social/uinotewndscroll.h"
#include "windows/social/uirpimagewnd2.h"
#include "windows/social/uishowwarpwnd.h"
#include "windows/social/uistatictextlf.h"
#include "windows/social/uistatusiconwnd.h"

#include "3dlib/texmgr.h"
#include "infowindowtestsupport.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/faketextbackend.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "ui/lists/uilistbox.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Starts a headless renderer for each test; if that fails, the fatal assertion in SetUp keeps the
// test body from running.
class StatusIconWindows : public HeadlessRendererFixture {
protected:
    void SetUp() override { ASSERT_TRUE(StartHeadlessRenderer(320, 240)); }
    void TearDown() override
    {
        // The texture manager is global and outlives the test, so its textures are released here,
        // while the renderer is still running.
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }
};

// Before SetImage the window draws nothing; afterwards a base quad of its size and the picture
// once per repeat.
TEST_F(StatusIconWindows, TheImageWindowDrawsItsPictureAsManyTimesAsItsRepeatCount)
{
    UIRPImageWnd2 unset;
    unset.Create(301, 132);
    unset.OnDraw();
    EXPECT_TRUE(unset.Quads().empty());

    // A repeat of 5 gives 6 quads and 1 gives 2, while 0 and -2 both leave the base quad alone,
    // because a negative count is treated as zero.
    for (const int repeat : { 5, 1, 0, -2 }) {
        UIRPImageWnd2 window;
        window.Create(301, 132);
        window.SetImage("background.tga", repeat);
        window.OnDraw();
        // The second drawing shows that the quads are rebuilt and not appended: with a repeat of 5
        // the count stays 6 instead of growing to 12.
        window.OnDraw();
        const auto& quads = window.Quads();
        ASSERT_EQ(quads.size(), std::size_t(1 + std::max(repeat, 0))) << repeat;
        EXPECT_EQ(quads[0].Texture(), nullptr);
        EXPECT_EQ(quads[0].vertex[3].x, 301.0f);
        EXPECT_EQ(quads[0].vertex[3].y, 132.0f);
        for (std::size_t i = 1; i < quads.size(); ++i) {
            EXPECT_NE(quads[i].Texture(), nullptr) << repeat;
        }
    }
}

// Fixture for the icon, list and note windows: packets they send land in sent, time comes from a
// clock moved by hand, and host answers window lookups and records deletions and chat lines.
class StatusIconTest : public ::testing::Test {
protected:
    StatusIconTest()
    {
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
    }
    ~StatusIconTest() override
    {
        // The sender lambda holds this fixture's address and the client state is global, so both
        // are put back here; otherwise a later packet would be written into a destroyed vector.
        SetWindowPacketSender(nullptr);
        g_clientState.m_mileage = {};
        g_clientState.m_cmdTarnPc = 1;
    }

    ManualClock clock { 5000 };
    ScopedClock scopedClock { clock };
    LoginFlowMessageTable messages;
    InfoWndHost host;
    std::vector<std::vector<std::uint8_t>> sent;
};

// The count-down from the elapsed seconds of message 34, its ticks and its text.
TEST_F(StatusIconTest, TheMileageCountDownTicksInWholeSecondsAndStopsAtFullPoints)
{
    struct SCase {
        std::intptr_t points;
        std::intptr_t elapsed;
        std::uint32_t waitMs;
        int left;
        const char* text;
    };
    // Time left is 3600 minus the elapsed seconds, held within 0 to 3600, less the whole seconds
    // waited. With 600 elapsed and 2500 ms waited, 3000 minus 2 gives 2998, which is 49 * 60 + 58.
    // INT32_MIN would overflow a plain 32-bit subtraction, yet it has to come out as 3600. The row
    // with 300 points keeps its 3000 and shows dashes.
    const SCase cases[] = {
        { 10, 3700, 0, 0, "00 : 00" },
        { 10, INT32_MIN, 0, 3600, "60 : 00" },
        { 10, INT32_MAX, 0, 0, "00 : 00" },
        { 10, -5, 0, 3600, "60 : 00" },
        { 10, 600, 2500, 2998, "49 : 58" },
        { 10, 3599, 5000, 0, "00 : 00" },
        { 300, 600, 5000, 3000, "-- : --" },
    };
    for (const SCase& c : cases) {
        auto window = CreateInfoWindow<UIMileageWnd>(150, 70);
        window->SendMsg(nullptr, UIMileageWnd::kValuesMsg, 1, c.points, c.elapsed, 2);
        // The whole wait passes before a single OnProcess, so one call has to take several ticks
        // and still stop at 0.
        clock.AdvanceMs(c.waitMs);
        window->OnProcess();
        EXPECT_EQ(window->GetSecondsLeft(), c.left) << c.points << " " << c.elapsed;
        EXPECT_EQ(window->TimeText(), c.text) << c.points << " " << c.elapsed;
        EXPECT_EQ(g_clientState.m_mileage.points, c.points);
        EXPECT_EQ(g_clientState.m_mileage.background, 2);
    }
}

// 2.5 s between frames take 2 s and keep the half second for the next tick; an inactive
// message hides the gauge and keeps its values.
TEST_F(StatusIconTest, TheMileageRemainderCountsTowardTheNextTick)
{
    auto window = CreateInfoWindow<UIMileageWnd>(150, 70);
    window->SendMsg(nullptr, UIMileageWnd::kValuesMsg, 1, 0, 0, 1);
    clock.AdvanceMs(2500);
    window->OnProcess();
    EXPECT_EQ(window->GetSecondsLeft(), 3598);
    EXPECT_EQ(g_clientState.m_mileage.elapsedSeconds, 2);
    clock.AdvanceMs(500);
    window->OnProcess();
    EXPECT_EQ(window->GetSecondsLeft(), 3597);

    // The leading 0 marks the message as inactive. Its 99 points are dropped, and the 5 seconds
    // that follow take nothing from the 3597 left.
    window->SendMsg(nullptr, UIMileageWnd::kValuesMsg, 0, 99, 0, 3);
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(g_clientState.m_mileage.active);
    EXPECT_EQ(window->GetPoints(), 0);
    clock.AdvanceMs(5000);
    window->OnProcess();
    EXPECT_EQ(window->GetSecondsLeft(), 3597);
}

// What a click on each icon does, with the windows it looks at open or not.
TEST_F(StatusIconTest, IconClicksSendOrToggleUnlessTheirWindowSaysOtherwise)
{
    InfoWndRecorder refine;
    InfoWndRecorder roulette;
    host.factories[UIOpenMailBoxWnd::kInboxWindow] = [] { return static_cast<UIWindow*>(new InfoWndRecorder); };

    auto gauge = CreateInfoWindow<UIMileageWnd>(150, 70);
    gauge->OnLBtnUp(3, 3);
    // The expected packet is 26 bytes: the id 0x0A16 with its low byte first, the 10 letters of
    // the keyword, then zeros up to the end.
    std::vector<std::uint8_t> cafe = { 0x16, 0x0A };
    const std::string keyword = "TARNPCCAFE";
    cafe.insert(cafe.end(), keyword.begin(), keyword.end());
    cafe.resize(26, 0);
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { cafe }));
    sent.clear();

    auto roulettes = CreateInfoWindow<UIOpenRoulletteWnd>(43, 43);
    // Message 6 reports a button press, with the button's id as its first value. The icon sends
    // its two bytes only while the roulette window is closed, so the second press leaves the count
    // at 1.
    roulettes->SendMsg(nullptr, 6, UIStatusIconWnd::kIconButton, 0, 0, 0);
    EXPECT_EQ(sent, (std::vector<std::vector<std::uint8_t>> { { 0x19, 0x0A } }));
    host.windows[UIOpenRoulletteWnd::kRouletteWindow] = &roulette;
    roulettes->SendMsg(nullptr, 6, UIStatusIconWnd::kIconButton, 0, 0, 0);
    EXPECT_EQ(sent.size(), 1u);
    // The host outlives the local recorder, so its pointer is taken out again before the test
    // ends.
    host.windows.erase(UIOpenRoulletteWnd::kRouletteWindow);

    auto mail = CreateInfoWindow<UIOpenMailBoxWnd>(43, 43);
    mail->SendMsg(nullptr, 6, UIStatusIconWnd::kIconButton, 0, 0, 0);
    EXPECT_NE(host.GetWindow(UIOpenMailBoxWnd::kInboxWindow), nullptr);
    mail->SendMsg(nullptr, 6, UIStatusIconWnd::kIconButton, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(UIOpenMailBoxWnd::kInboxWindow), nullptr);
    host.windows[UIOpenMailBoxWnd::kRefineWindow] = &refine;
    // With the refine window open the press does not open the inbox; it writes message 2992 to the
    // chat, the only chat line of the whole test.
    mail->SendMsg(nullptr, 6, UIStatusIconWnd::kIconButton, 0, 0, 0);
    host.windows.erase(UIOpenMailBoxWnd::kRefineWindow);
    EXPECT_EQ(host.GetWindow(UIOpenMailBoxWnd::kInboxWindow), nullptr);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, "m2992", 0x0000FF } }));
}

// The warp list shows map names by their display names and the two special entries by their
// texts; its close button deletes it.
TEST_F(StatusIconTest, TheWarpListShowsDisplayNamesAndClosesByItsButton)
{
    SClientStateHooks hooks = ClientStateHooks();
    hooks.mapDisplayName = [](std::string_view name) { return "<" + std::string(name) + ">"; };
    SetClientStateHooks(hooks);
    auto window = CreateInfoWindow<UIShowWarpWnd>(280, 120);
    for (const char* name : { "town01", "Random", "cancel" }) {
        window->SendMsg(nullptr, UIShowWarpWnd::kAddMsg, reinterpret_cast<std::intptr_t>(name), 0, 0, 0);
    }
    // A null name adds no row, so three items remain. town01 gets .rsw appended before the
    // display-name lookup, while Random and cancel become messages 212 and 218 without it.
    window->SendMsg(nullptr, UIShowWarpWnd::kAddMsg, 0, 0, 0, 0);
    EXPECT_EQ(window->List()->GetItems(), (std::vector<std::string> { "<town01.rsw>", "m212", "m218" }));
    window->SendMsg(nullptr, 6, 1, 0, 0, 0);
    EXPECT_TRUE(host.deletedIds.empty());
    window->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { UIShowWarpWnd::kWindowId });
    hooks.mapDisplayName = nullptr;
    SetClientStateHooks(hooks);
}

} // namespace

namespace {

// A parent that records the presses that reach it.
class PressRecorder : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override { presses.emplace_back(x, y); }
    std::vector<std::pair<int, int>> presses;
};

// The note shows a message-string text broken into lines of its scrolling area, and a press
// on the text reaches the note window in its own coordinates.
TEST_F(StatusIconTest, TheNoteBreaksItsTextAndPassesPressesToTheWindow)
{
    LoginFlowMessageTable texts({ { 3221, std::string(120, 'x') } });
    FakeTextScope fixedText;
    auto note = CreateInfoWindow<UINoteWnd>(358, 275);
    note->SendMsg(nullptr, UINoteWnd::kTextMsg, 3221, 0, 0, 0);
    UIStaticText_LF* text = note->GetScrollArea()->GetText();
    ASSERT_NE(text, nullptr);
    // The wrap width is 310 pixels, room for 51 characters of 6 pixels, which breaks the 120
    // characters into three lines.
    EXPECT_EQ(text->GetWidth(), 358 - 35 - 13);
    EXPECT_EQ(text->GetHeight(), 36); // 51 + 51 + 18 characters of 6 pixels, 12 high
    // Setting the text again must leave the current text as the area's first child, with no older
    // one in front of it.
    note->SendMsg(nullptr, UINoteWnd::kTextMsg, 3221, 0, 0, 0);
    EXPECT_EQ(note->GetScrollArea()->Children().front(), note->GetScrollArea()->GetText());

    PressRecorder parent;
    parent.Create(400, 300);
    auto* area = new UINoteWnd_Scroll(300, 200);
    parent.AddChild(area);
    area->SetText("short");
    // The text lies 23 right of and 27 below the parent's origin, so a press at 4, 5 arrives as
    // 27, 32.
    area->GetText()->OnLBtnDown(4, 5);
    EXPECT_EQ(parent.presses, (std::vector<std::pair<int, int>> { { 4 + 23, 5 + 27 } }));

    note->SendMsg(nullptr, 6, UIFrameWnd::kCloseButtonId, 0, 0, 0);
    EXPECT_EQ(host.deletedIds, std::vector<int> { UINoteWnd::kWindowId });
}

} // namespace
