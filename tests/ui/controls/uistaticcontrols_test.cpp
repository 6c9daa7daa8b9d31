/*
 * Drives the simple controls by calling their mouse, draw and message handlers directly and checks
 * what leaves them. Messages and mouse calls land in the recording parent, balloons, captures and
 * cursor changes in the fake host, and text output in the log of the fake text back end. Place
 * creates a control, moves it to (10, 20) and adds it to the parent, so a point (x, y) in the
 * control is (x + 10, y + 20) in the parent. The records pile up within a test, which is why the
 * tests clear them between steps.
 */
#include "support/manualclock.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uirefining_notice.h"
#include "ui/controls/uiresizer.h"
#include "ui/controls/uislotbitmap.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "ui/controls/uitab.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A control placed at (10, 20) in a recording window at (100, 200) on the screen.
class StaticControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.Create(200, 200);
        m_parent.Move(100, 200);
    }
    // Takes a control made with new and returns a reference to it. The reference ends with
    // RemoveChild(control, true), which the looping tests call after a case.
    template <class T> T& Place(T* control, int width, int height)
    {
        control->Create(width, height);
        control->Move(10, 20);
        m_parent.AddChild(control);
        return *control;
    }

    // Members are destroyed in reverse order, so the parent window goes while the host and the
    // fake text are still in place.
    ControlHost m_host;
    FakeTextScope m_text;
    MsgRecorderWindow m_parent;
};

} // namespace

TEST_F(StaticControlTest, EllipsisKeepsWholeCharactersAndShowsTheFullTextOnHover)
{
    struct SCase {
        const char* text;
        int width;
        const char* shown;
        bool shortened;
    };
    // The fake font is 6 pixels a byte and the dots take 18. At width 30 that leaves 12 pixels, or
    // "ab"; at width 35 it leaves 17, which holds one two-byte character but not two. In the last
    // case the trail byte 0x41 is also the letter A, so the cut has to be found by walking from
    // the start and not by looking at the high bit of a byte.
    const SCase cases[] = {
        { "abc", 30, "abc", false },
        { "abcdefgh", 30, "ab...", true },
        { "abcdefgh", 5, "a...", true }, // not even one byte fits
        { "\xB0\xA1\xB3\xAA\xB4\xD9", 35, "\xB0\xA1...", true }, // two-byte characters
        { "\x81\x41\x81\x41\x81\x41", 30, "\x81\x41...", true }, // trail bytes below 0x80
    };
    for (const SCase& c : cases) {
        auto& text = Place(new UIStaticText, c.width, 12);
        text.SetTextEllipsis(c.text);
        EXPECT_EQ(text.GetShownText(), c.shown) << c.text;
        EXPECT_EQ(text.GetFullText(), c.text);
        EXPECT_EQ(text.IsShortened(), c.shortened) << c.text;
        m_host.balloons.clear();
        text.OnMouseMove(1, 1);
        // A shortened text shows its balloon at (104, 216) on the screen: the window's (100, 200)
        // plus the control's (10, 20), less 6 and 4. A text that fits shows none.
        const std::vector<SShownBalloon> expected = c.shortened
            ? std::vector<SShownBalloon> { { c.text, 100 + 10 - 6, 200 + 20 - 4 } }
            : std::vector<SShownBalloon> {};
        EXPECT_EQ(m_host.balloons, expected) << c.text;
        m_parent.RemoveChild(&text, true);
    }
    UIStaticText bare; // no surface to measure on: the whole text
    bare.SetTextEllipsis("abcdefgh");
    EXPECT_EQ(bare.GetShownText(), "abcdefgh");
    auto& wide = Place(new UIStaticText, 30, 12);
    wide.SetTextEllipsisWide("abcdefgh");
    EXPECT_EQ(wide.GetShownText(), "ab...");
}

TEST_F(StaticControlTest, FitAndAutoSize)
{
    auto& text = Place(new UIStaticText, 100, 12);
    text.SetTextFit("abc", 0);
    // The control shrinks from 100 pixels to the text, 3 x 6 = 18.
    EXPECT_EQ(text.GetWidth(), 18);
    EXPECT_FALSE(text.IsShortened());
    text.SetTextFit("abcdefgh", 1);
    // At 18 pixels the dots alone fill the line, yet one character is kept in front of them.
    EXPECT_EQ(text.GetShownText(), "a...");
    text.SetTextAutoSize("abcd");
    // Four letters take 24 pixels, and auto-sizing adds 2.
    EXPECT_EQ(text.GetWidth(), 26);
    text.SetNumber(-12);
    EXPECT_EQ(text.GetShownText(), "-12");
}

TEST_F(StaticControlTest, ShowingControlsHandTheMouseToTheirWindow)
{
    auto& text = Place(new UIStaticText, 30, 12);
    auto& bitmap = Place(new UIStaticBitmap, 30, 12);
    // The casts give both pointers one type, which the braced list needs.
    for (UIWindow* control : { static_cast<UIWindow*>(&text), static_cast<UIWindow*>(&bitmap) }) {
        m_parent.mouse.clear();
        control->OnLBtnDown(1, 2);
        control->OnLBtnUp(3, 4);
        control->OnRBtnDown(5, 6);
        control->OnWheel(-120);
        // Presses and releases arrive in the parent's coordinates, (1, 2) as (11, 22), while the
        // wheel passes its delta on unchanged.
        EXPECT_EQ(m_parent.mouse,
            (std::vector<SControlMsg> { { nullptr, 100, 11, 22 }, { nullptr, 101, 13, 24 }, { nullptr, 104, 15, 26 },
                { nullptr, 105, -120, 0 } }));
    }
    // The pass-hover flag hands hovers on unconverted, then the tooltip shows.
    m_parent.mouse.clear();
    bitmap.SetPassHover(1);
    bitmap.SetToolTip("tip");
    // A null tooltip leaves the earlier one in place, as the balloon below still says "tip".
    bitmap.SetToolTip(nullptr);
    bitmap.OnMouseHover(1, 2);
    EXPECT_EQ(m_parent.mouse, (std::vector<SControlMsg> { { nullptr, 103, 1, 2 } }));
    EXPECT_EQ(m_host.balloons, (std::vector<SShownBalloon> { { "tip", 110, 200 } }));
}

TEST_F(StaticControlTest, CheckBoxClicks)
{
    auto& box = Place(new UICheckBox, 20, 12);
    EXPECT_EQ(box.GetId(), 196);
    box.OnLBtnDown(1, 1);
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &box, 6, 196, 1, 0 } }));
    m_parent.messages.clear();
    // With a group set, a click sends message 2 with the group number after the usual message 6.
    box.SetGroup(5, 1);
    box.OnLBtnDown(1, 1);
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &box, 6, 196, 0, 0 }, { &box, 2, 5, 0, 0 } }));

    m_parent.messages.clear();
    // The replay flag is global. It has to be switched off again, or later clicks in this process
    // would be ignored as well.
    SetReplayPlaying(true);
    box.OnLBtnDown(1, 1);
    SetReplayPlaying(false);
    // A disabled box ignores clicks, both setters and the cursor call, so the check stays at the 0
    // left by the second click.
    box.SetDisabled(1);
    box.OnLBtnDown(1, 1);
    box.SetCheck(1);
    box.SetCheckQuiet(1);
    box.OnSetCursor(1, 1);
    EXPECT_EQ(box.GetCheck(), 0);
    EXPECT_TRUE(m_parent.messages.empty());
    EXPECT_TRUE(m_host.cursorActions.empty());

    box.SetDisabled(0);
    // The quiet setter stores the 1 without a message; the plain setter that follows reports its
    // change back to 0.
    box.SetCheckQuiet(1);
    EXPECT_TRUE(m_parent.messages.empty());
    box.SetCheck(0);
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &box, 6, 196, 0, 0 } }));
}

TEST_F(StaticControlTest, RadioButtonAndTabLearnTheirStateFromTheWindow)
{
    auto& radio = Place(new UIRadioBtn, 20, 12);
    radio.SetValue(4);
    radio.OnLBtnDown(1, 1);
    // The click merely reports the button's value. The state stays 0 until the window answers with
    // message 13, whose first value becomes the state.
    EXPECT_EQ(radio.GetState(), 0);
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &radio, 6, 198, 4, 0 } }));
    EXPECT_EQ(radio.SendMsg(nullptr, 13, 1, 0, 0, 0), 0);
    EXPECT_EQ(radio.GetState(), 1);
    radio.SetEnabled(0);
    radio.OnLBtnDown(1, 1);
    EXPECT_EQ(m_parent.messages.size(), 1u);

    m_parent.messages.clear();
    auto& tab = Place(new UITab, 20, 60);
    // Three tabs share 60 pixels, 20 for each. A press on the current tab sends nothing, so 19
    // (tab 0), 39 (tab 1) and 59 (tab 2) stay silent, while 20, 40 and 0 report tabs 1, 2 and 0.
    // Unlike the radio button, the tab changes its index on the press itself.
    for (const int y : { 19, 20, 39, 40, 59, 0 }) {
        tab.OnLBtnDown(1, y);
    }
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> { { &tab, 22, 1, 0, 0 }, { &tab, 22, 2, 0, 0 }, { &tab, 22, 0, 0, 0 } }));
    tab.SetTabCount(0);
    tab.OnLBtnDown(1, 30);
    // 60 / 100 gives a tab height of 0 in whole pixels. Neither this nor a count of 0 may lead to
    // a division, and the index stays where it was.
    tab.SetTabCount(100); // lower than its tab count
    tab.OnLBtnDown(1, 30);
    EXPECT_EQ(tab.GetIndex(), 0);
    tab.SendMsg(nullptr, 13, 2, 0, 0, 0);
    EXPECT_EQ(tab.GetIndex(), 2);
}

TEST_F(StaticControlTest, SizeGripReportsTheNewSizeWhileDragged)
{
    struct SCase {
        int type;
        std::intptr_t width;
        std::intptr_t height;
    };
    // The drag from (2, 2) to (12, 7) moves 10 right and 5 down, against a 200 x 200 window. Type
    // 7 adds both, type 4 subtracts both, type 0 takes the 10 from the width alone, and type 9
    // changes nothing but still reports.
    const SCase cases[] = { { 7, 210, 205 }, { 0, 190, 200 }, { 4, 190, 195 }, { 9, 200, 200 } };
    for (const SCase& c : cases) {
        auto& grip = Place(new UIResizer, 8, 8);
        grip.SetType(c.type);
        m_parent.messages.clear();
        grip.OnMouseMove(3, 3); // not dragging
        grip.OnLBtnDown(2, 2);
        // The capture keeps the moves coming once the pointer has left the 8 x 8 grip, as it has
        // at (12, 7). The release must give it back.
        EXPECT_EQ(m_host.capture, &grip);
        grip.OnMouseMove(12, 7);
        grip.OnLBtnUp(12, 7);
        EXPECT_EQ(m_host.capture, nullptr);
        // Exactly one message: neither the move before the press nor the release adds another.
        EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &grip, 14, c.type, c.width, c.height } })) << c.type;
        m_parent.RemoveChild(&grip, true);
    }
}

TEST_F(StaticControlTest, SlotBitmapMessages)
{
    const UIBitmapFiles files;
    // The picture has to exist before the slot is made, because the add button is placed by the
    // picture's size.
    files.Write("select_character/btn_add_out.bmp", 10, 6, 0x123456);
    auto& slot = Place(new UISlotBitmap(3, 1), 40, 30);
    slot.SetId(77);
    ASSERT_NE(slot.GetAddButton(), nullptr);
    // The 10 x 6 button is centred in the 40 x 30 slot: (40 - 10) / 2 = 15 and (30 - 6) / 2 = 12.
    EXPECT_EQ(slot.GetAddButton()->GetX(), 15);
    EXPECT_EQ(slot.GetAddButton()->GetY(), 12);
    slot.OnLBtnDown(1, 1);
    slot.OnRBtnDown(1, 1);
    slot.OnLBtnDblClk(1, 1);
    slot.GetAddButton()->OnLBtnDown(1, 1);
    slot.GetAddButton()->OnLBtnUp(1, 1);
    // Either press sends message 13 with the slot's number 3 and then message 6 with its id, where
    // 209 marks the right button. The double click sends 167 alone. The add button's click reaches
    // the parent as 186 with the slot as sender, not the button.
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> { { &slot, 13, 3, 0, 0 }, { &slot, 6, 77, 0, 0 }, { &slot, 13, 3, 0, 0 },
            { &slot, 6, 77, 209, 0 }, { &slot, 6, 167, 0, 0 }, { &slot, 6, 186, 3, 0 } }));
    slot.SendMsg(nullptr, 13, 1, 0, 0, 0);
    EXPECT_EQ(slot.GetState(), 1);
}

TEST_F(StaticControlTest, StaticTextPasses)
{
    auto& text = Place(new UIStaticText, 60, 12);
    text.SetFont(0, 12, true, false);
    text.SetShadow(true);
    text.SetColor(1, 2, 3);
    text.SetText("ab", 1);
    // The log is shared by all text output, so it is emptied right before the draw to leave
    // nothing but the draw's own calls.
    FakeTextBackend::Log().clear();
    text.OnDraw();
    struct SPass {
        int x, y;
        std::uint32_t color;
        bool bold;
        bool operator==(const SPass&) const = default;
    };
    std::vector<SPass> passes;
    for (const STextCall& call : FakeTextBackend::Log()) {
        passes.push_back({ call.x, call.y, call.color & 0xFFFFFF, call.bold });
    }
    // The shadow, the three outline copies, then the text in its colour, the only bold pass.
    EXPECT_EQ(passes,
        (std::vector<SPass> { { 1, 1, 0xFFFFFF, false }, { -1, 0, 0x969696, false }, { 1, 0, 0x969696, false },
            { 0, 1, 0x969696, false }, { 0, 0, 0x030201, true } }));
}

// A timed notice lasts its time (across the clock's wrap), then the persistent one comes back;
// a notice that the timer showed is hidden again.
TEST_F(StaticControlTest, RefiningNoticeFallsBackToThePersistentText)
{
    ManualClock clock { 0xFFFFF000u };
    ScopedClock clockScope { clock };
    auto& notice = Place(new UIRefining_Notice, 194, 22);
    notice.SetNotice("kept", 0, false);
    notice.SetNotice("no money", 3000, true);
    EXPECT_EQ(notice.GetShownText(), "no money");
    EXPECT_TRUE(notice.IsWarning());
    // One millisecond short of the 3000 the timed text still stands; at exactly 3000 it is over.
    // The change is made by OnProcess and not by the clock alone.
    clock.AdvanceMs(2999);
    notice.OnProcess();
    EXPECT_EQ(notice.GetShownText(), "no money");
    clock.AdvanceMs(1);
    notice.OnProcess();
    EXPECT_EQ(notice.GetShownText(), "kept");
    EXPECT_FALSE(notice.IsWarning());
    EXPECT_EQ(notice.IsShown(), 1) << "it was shown before the timed notice";

    // The kept text is hidden here, so when the brief notice ends the window has to return to
    // hidden and the text to "kept".
    notice.SetShow(0);
    notice.SetNotice("briefly", 500, false);
    EXPECT_EQ(notice.IsShown(), 1);
    clock.AdvanceMs(500);
    notice.OnProcess();
    EXPECT_EQ(notice.IsShown(), 0);
    EXPECT_EQ(notice.GetShownText(), "kept");

    // A time of 0 makes this the new persistent text. Clearing removes the text together with its
    // warning mark, so the short notice below has nothing to fall back to.
    notice.SetNotice("warned", 0, true);
    notice.ClearNotice();
    EXPECT_EQ(notice.GetShownText(), "");
    EXPECT_FALSE(notice.IsWarning());
    notice.SetNotice("short", 100, true);
    clock.AdvanceMs(100);
    notice.OnProcess();
    EXPECT_EQ(notice.GetShownText(), "") << "the cleared persistent text stays cleared";
}

// The text is wrapped beside the icon and the block centred in the line's height, in the
// warning or the plain colour; an empty notice draws no text.
TEST_F(StaticControlTest, RefiningNoticeDrawsItsLinesCentred)
{
    auto& notice = Place(new UIRefining_Notice, 194, 22);
    struct SLine {
        int x, y;
        std::string text;
        std::uint32_t color;
        bool operator==(const SLine&) const = default;
    };
    // Empties the shared log, draws once and returns copies of the logged lines, so an earlier
    // result stays valid when the log is cleared again.
    const auto drawn = [&notice] {
        FakeTextBackend::Log().clear();
        notice.OnDraw();
        std::vector<SLine> lines;
        for (const STextCall& call : FakeTextBackend::Log()) {
            lines.push_back({ call.x, call.y, call.text, call.color & 0xFFFFFF });
        }
        return lines;
    };
    EXPECT_TRUE(drawn().empty());
    notice.SetNotice("one line", 0, true);
    // One line of 11 pixels in a height of 22 starts at (22 - 11) / 2 = 5. Two lines fill the
    // height and start at 0 and 11.
    EXPECT_EQ(drawn(), (std::vector<SLine> { { 18, 5, "one line", UIRefining_Notice::kWarnColor } }));
    // 176 pixels beside the icon hold 29 letters of the fake text job.
    const std::string text(40, 'a');
    notice.SetNotice(text, 0, false);
    const std::vector<SLine> lines = drawn();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[1].y, 11);
    EXPECT_EQ(lines[0].text.size(), 29u);
    // The 40 letters split into 29 and 11, and wrapping neither drops nor adds a character.
    EXPECT_EQ(lines[0].text + lines[1].text, text);
    EXPECT_EQ(lines[0].color, UIRefining_Notice::kPlainColor);
}
