// Text, navigation-link, bitmap, radio and character-slot buttons.
#include "gamedata/formatmsg.h"
#include "resource/timestamp.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "support/manualclock.h"
#include "ui/controls/uibitmapbutton2.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/controls/uislotbmpbutton.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uitextbutton.h"
#include "ui/navigationservice.h"
#include "ui/uimetrics.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Buttons at (10, 20) in a recording window.
class TextButtonTest : public ::testing::Test {
protected:
    void SetUp() override { m_parent.Create(300, 200); }
    // Does not call Create. A text button gets its size from SetText, and the tests of the other
    // kinds call Create themselves where a size matters.
    template <class T> T& Place(T* button)
    {
        button->Move(10, 20);
        m_parent.AddChild(button);
        return *button;
    }

    // Declared first and so destroyed last: the parent window goes while a host is still there to
    // be called.
    ControlHost m_host;
    FakeTextScope m_text;
    MsgRecorderWindow m_parent;
};

struct SNaviCall {
    std::string map;
    int x = 0;
    int y = 0;
    bool operator==(const SNaviCall&) const = default;
};

// Stands in as the navigation service for as long as it lives. The destructor installs null and
// not the service before it, so two of these must not overlap.
class RecordingNavigation final : public INavigationService {
public:
    RecordingNavigation() { SetNavigationService(this); }
    ~RecordingNavigation() override { SetNavigationService(nullptr); }
    void SetMapByName(std::string_view mapName, int x, int y) override
    {
        // The name is copied because a string_view does not own its characters, and the record is
        // read after the call has returned.
        calls.push_back({ std::string(mapName), x, y });
    }
    void SetDestination(std::string_view, int, int, int, int, int, int) override { }
    void Search(std::string_view, int, int) override { }
    std::vector<SNaviCall> calls;
};

// A mode that answers message 8 with the entry of character 2.
class SlotModeHost final : public UIHost {
public:
    // Takes the place of the fixture's host, and its destructor leaves no host at all. Code after
    // its scope can no longer count on m_host being called.
    SlotModeHost() { SetUIHost(this); }
    ~SlotModeHost() override { SetUIHost(nullptr); }
    std::intptr_t SendModeMsg(int message, std::intptr_t index, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // The record travels as an integer holding its address. It still belongs to this host, so
        // the answer is good for no longer than the host lives.
        return message == 8 && index == 2 ? reinterpret_cast<std::intptr_t>(&entry) : 0;
    }
    SCharacterRecord entry;
};

// A window manager holding a trade window, or not, and a parent that records drops.
class TradeHost final : public UIHost {
public:
    TradeHost() { SetUIHost(this); }
    ~TradeHost() override { SetUIHost(nullptr); }
    UIWindow* GetWindow(int id) override { return id == 31 ? trade : nullptr; }
    std::intptr_t SendModeMsg(int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        // Noting the number is enough here, as the tests ask which messages were sent and not what
        // they carried.
        modeMessages.push_back(message);
        return 0;
    }
    // Borrowed from the test. While it is null, GetWindow answers as if no trade window were open.
    UIWindow* trade = nullptr;
    std::vector<int> modeMessages;
};

class DropRecorderWindow final : public UIWindow {
public:
    void OnDropItem(int x, int y, SItemDragRecord*) override { drops.push_back({ x, y }); }
    std::vector<std::pair<int, int>> drops;
};

} // namespace

TEST_F(TextButtonTest, SetTextSizesFromTheByteCount)
{
    auto& button = Place(new UITextButton);
    button.SetText("0123456789", 0x112233, 0, 12, false, false);
    // SetText does not measure: ten bytes give 72 here, while FitToText below finds the real 60
    // pixels and adds 2. That is why the two widths differ for texts of equal length.
    EXPECT_EQ(button.GetWidth(), 72);
    EXPECT_EQ(button.GetHeight(), 14);
    button.SetText("0123456789", 0x112233, 0, 12, true, false);
    EXPECT_EQ(button.GetWidth(), 76);

    button.SetText("abcdefghij", 1, 0, 12, false, false);
    button.FitText(40, 9); // 62 pixels of text do not fit
    EXPECT_EQ(button.GetWidth(), 40);
    EXPECT_EQ(button.GetHeight(), 9);
    // "abc..." takes 36 of the 40 pixels, and a fourth letter would need 42. The full caption is
    // kept beside the shortened one, so FitToText can bring it back.
    EXPECT_EQ(button.GetDisplayText(), "abc...");
    button.FitToText();
    EXPECT_EQ(button.GetWidth(), 62);
    EXPECT_EQ(button.GetDisplayText(), "abcdefghij");
    button.Move(10, 20);
    // Half the free space is added to the button's position: (71 - 62) / 2 = 4 gives x = 14, and
    // (20 - 14) / 2 = 3 gives y = 23. The second sum also shows that FitToText has undone the
    // height of 9.
    button.CenterIn(71, 20);
    EXPECT_EQ(button.GetX(), 14);
    EXPECT_EQ(button.GetY(), 23);
    // A parameter that was never set reads as an empty string.
    EXPECT_EQ(button.GetParam(0), "");
}

TEST_F(TextButtonTest, ClicksHoverAndDisabled)
{
    auto& button = Place(new UITextButton);
    button.SetText("link", 0x000001, 0, 12, false, true);
    button.SetHoverColor(0x000002);
    button.SetId(421);
    button.SetRowValue(5);

    button.OnMouseMove(3, 3);
    EXPECT_EQ(button.GetState(), 1);
    EXPECT_EQ(button.GetCurrentColor(), 0x000002u);
    // The button has to handle moves beyond its own edge, because this is how it learns that the
    // hover is over.
    button.OnMouseMove(300, 3);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(button.GetCurrentColor(), 0x000001u);

    button.OnLBtnDown(3, 3);
    button.OnLBtnUp(3, 3);
    // After a click inside, the pointer is still over the button, so the state returns to 1 and
    // not to 0.
    EXPECT_EQ(button.GetState(), 1);
    button.OnLBtnDown(3, 3);
    button.OnLBtnUp(300, 3); // outside: nothing
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(m_host.capture, nullptr);
    // The right press sends message 99 at once. Its own release adds nothing, but a right release
    // while the left button holds the capture sends a second 99, which makes the three messages
    // below.
    button.OnRBtnDown(3, 3);
    button.OnRBtnUp(3, 3); // no capture: nothing
    button.OnLBtnDown(3, 3);
    button.OnRBtnUp(3, 3);
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> {
            { &button, 98, 421, 5, 0 }, { &button, 99, 421, 5, 0 }, { &button, 99, 421, 5, 0 } }));

    m_parent.messages.clear();
    // Disabling silences the presses and the release, but the caption is still drawn.
    button.SetEnable(false);
    button.OnLBtnDown(3, 3);
    button.OnLBtnUp(3, 3);
    button.OnRBtnDown(3, 3);
    EXPECT_TRUE(m_parent.messages.empty());

    // Drawing: the caption at (1, 1) in the current colour and the underline.
    FakeTextBackend::Log().clear();
    button.OnDraw();
    // The entry below is read by index, so a wrong count has to end the test here.
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 1);
    EXPECT_EQ(FakeTextBackend::Log()[0].y, 1);
    EXPECT_EQ(FakeTextBackend::Log()[0].text, "link");
}

TEST_F(TextButtonTest, HoverAndWheelGoToTheParent)
{
    auto& button = Place(new UITextButton);
    button.SetText("tip", 0, 0, 12, false, false);
    button.SetToolTip("full text");
    button.OnMouseHover(2, 3);
    button.OnWheel(-120);
    // The hover is converted to the parent's coordinates, (2, 3) to (12, 23), unlike the
    // pass-hover of the static bitmap. The parent hears of it even though the button shows its own
    // balloon.
    EXPECT_EQ(m_parent.mouse, (std::vector<SControlMsg> { { nullptr, 103, 12, 23 }, { nullptr, 105, -120, 0 } }));
    ASSERT_EQ(m_host.balloons.size(), 1u);
    EXPECT_EQ(m_host.balloons[0].text, "full text");
}

TEST_F(TextButtonTest, NavigationPayloads)
{
    const RecordingNavigation navigation;
    struct SCase {
        const char* payload;
        std::vector<SNaviCall> calls;
    };
    // The last four characters before the closing tag are two coordinates of two characters, 0a
    // for 10 and 0b for 11, and what precedes them is the map name. The opening tag and text
    // around the link may be missing or extra. Without the closing tag, with an empty name or with
    // fewer than four characters, no call is made.
    const SCase cases[] = {
        { "<NAVIL>town0a0b</NAVIL>", { { "town", 10, 11 } } },
        { "say <NAVIL>town0a0b</NAVIL> more", { { "town", 10, 11 } } },
        { "town0a0b</NAVIL>", { { "town", 10, 11 } } },
        { "<NAVIL>town0a0b", {} },
        { "<NAVIL>0a0b</NAVIL>", {} },
        { "0a0</NAVIL>", {} },
        { "", {} },
    };
    for (const SCase& c : cases) {
        auto& button = Place(new UINaviLinkButton);
        button.SetPayload(c.payload);
        const_cast<RecordingNavigation&>(navigation).calls.clear();
        button.OnLBtnDown(1, 1);
        // An empty list in the table means that the click must not reach the service at all.
        EXPECT_EQ(navigation.calls, c.calls) << c.payload;
    }
    SetNavigationService(nullptr);
    auto& button = Place(new UINaviLinkButton);
    button.SetPayload("<NAVIL>town0a0b</NAVIL>");
    button.Navigate(); // no service: nothing happens
}

TEST_F(TextButtonTest, BitmapButton2Messages)
{
    auto& button = Place(new UIBitmapButton2);
    button.Create(20, 10);
    button.SetId(55);
    button.OnLBtnDown(1, 1);
    button.OnLBtnUp(1, 1);
    button.OnRBtnDown(1, 1);
    button.OnLBtnDown(1, 1);
    // x = 30 lies beyond the 20-pixel button. The release still has to end the press, so the state
    // is back at 0 and the parent has heard two messages in all.
    button.OnRBtnUp(30, 1);
    EXPECT_EQ(button.GetState(), 0);
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { &button, 100, 55, 0, 0 }, { &button, 101, 55, 0, 0 } }));
}

TEST_F(TextButtonTest, RadioButtonBitmapsAndCaptionStyles)
{
    const UIBitmapFiles files;
    // Write takes the path below the interface folder, while SetBitmap is given the name with that
    // folder in front.
    files.Write("mail/tab_big.bmp", 40, 20, 0x010203);
    files.Write("mail/tab_small.bmp", 10, 30, 0x010203);
    auto& radio = Place(new UIBmpRadioBtn);
    radio.Create(8, 8);
    EXPECT_EQ(radio.GetId(), 198);
    // A picture that cannot be loaded is reported by the result, and the button keeps the size it
    // had.
    EXPECT_FALSE(radio.SetBitmap("유저인터페이스\\mail\\missing.bmp", 0));
    EXPECT_EQ(radio.GetWidth(), 8);
    EXPECT_TRUE(radio.SetBitmap("유저인터페이스\\mail\\tab_big.bmp", 0));
    EXPECT_TRUE(radio.SetBitmap("유저인터페이스\\mail\\tab_small.bmp", 2));
    // The button takes the larger value in each direction, 40 from the first picture and 30 from
    // the second.
    EXPECT_EQ(radio.GetWidth(), 40);
    EXPECT_EQ(radio.GetHeight(), 30);
    EXPECT_TRUE(radio.SetBitmap("유저인터페이스\\mail\\tab_small.bmp", 7)); // grows, keeps no path

    radio.SetCaption("ab"); // 12 x 12 in the fake font
    radio.SetCaptionStyle(0, 12, 0x11, 0, true, 1, 2);
    // A second style for the same state replaces the first. The centred position is worked out and
    // stored in this call, (40 - 12) / 2 = 14 and (30 - 12) / 2 = 9, so the pictures and the
    // caption have to be set before it.
    radio.SetCaptionStyle(0, 12, 0x22, 0, true, kCentred, kCentred);
    ASSERT_EQ(radio.GetCaptionStyles().size(), 1u);
    EXPECT_EQ(radio.GetCaptionStyles()[0].x, 14);
    EXPECT_EQ(radio.GetCaptionStyles()[0].y, 9);
    EXPECT_EQ(radio.GetCaptionStyles()[0].color, 0x22u);

    // The four shown states with a style record each: shadow pass, then caption pass.
    struct SCase {
        const char* what;
        int disabled, chosen;
        bool over;
        int shadowDx;
        std::uint32_t shadowColor;
        int captionDx;
    };
    // Rows with several flags settle which one wins: "chosen" also has the pointer over it, and
    // "disabled" has all three set. Being disabled beats being chosen, and being chosen beats the
    // hover.
    const SCase cases[] = {
        { "normal", 0, 0, false, 1, 0xD7D7D7, 0 },
        { "over", 0, 0, true, 1, 0xC7A796, 0 },
        { "chosen", 0, 1, true, 0, 0xFFFFFF, 1 },
        { "disabled", 1, 1, true, 0, 0xE2E2E2, 1 },
    };
    // State 0 got its style above; the other three need records of their own at the same place.
    for (int state = 1; state < 4; ++state) {
        radio.SetCaptionStyle(state, 12, 0x22, 0, true, 14, 9);
    }
    for (const SCase& c : cases) {
        radio.SetDisabled(c.disabled);
        radio.SendMsg(nullptr, 13, c.chosen, 0, 0, 0);
        // The exit has to be sent as well, since the pointer state would otherwise carry over from
        // the case before.
        c.over ? radio.OnMouseEnter() : radio.OnMouseExit();
        FakeTextBackend::Log().clear();
        radio.OnDraw();
        const auto& log = FakeTextBackend::Log();
        ASSERT_EQ(log.size(), 2u) << c.what;
        EXPECT_EQ(log[0].x, 14 + c.shadowDx) << c.what;
        // One offset serves both directions: a shadow offset of 1 puts the first pass at (15, 10).
        EXPECT_EQ(log[0].y, 9 + c.shadowDx) << c.what;
        EXPECT_EQ(log[0].color & 0xFFFFFF, c.shadowColor) << c.what;
        EXPECT_EQ(log[1].x, 14 + c.captionDx) << c.what;
        EXPECT_EQ(log[1].color & 0xFFFFFF, 0x22u) << c.what;
    }

    // The last case left the button disabled, so it is enabled again before the click is tried.
    radio.SetDisabled(0);
    radio.SetValue(4);
    radio.OnLBtnDown(1, 1);
    EXPECT_EQ(m_parent.messages.back(), (SControlMsg { &radio, 6, 198, 4, 0 }));
}

TEST_F(TextButtonTest, SlotAnimationAndMessages)
{
    const UIBitmapFiles files;
    // Job 0 is the picture the new slot starts with, so the file is written before the slot is
    // made.
    files.Write("renewalparty/icon_jobs_0.bmp", 8, 8, 0x0000FF);
    files.Write("renewalparty/icon_jobs_7.bmp", 9, 9, 0x0000FF);
    auto& slot = Place(new UISlotBmpButton(1));
    slot.Create(160, 90);
    slot.SetId(70);
    ASSERT_NE(slot.GetJobIcon(), nullptr);
    EXPECT_EQ(slot.GetJobIcon()->GetX(), 118);
    EXPECT_EQ(slot.GetJobIcon()->GetY(), 14);

    std::vector<int> frames;
    // Eight frames of five ticks make a round of 40. frames[i] is the frame after tick i + 1, so
    // index 38 is tick 39, 39 / 5 = 7, and at tick 40 the counter is back at 0.
    for (int tick = 1; tick <= 40; ++tick) {
        slot.OnProcess();
        frames.push_back(slot.GetFrame());
    }
    EXPECT_EQ(slot.GetAnimationCounter(), 0);
    EXPECT_EQ(frames[3], 0);
    EXPECT_EQ(frames[4], 1); // the fifth tick starts frame 1
    EXPECT_EQ(frames[38], 7);
    EXPECT_EQ(frames[39], 0);

    slot.OnLBtnDown(1, 1);
    slot.OnLBtnDblClk(1, 1);
    slot.OnRBtnDown(1, 1);
    // Unlike UISlotBitmap, this slot sends message 13 for the left press alone; the right press
    // sends just message 6 with 209.
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> {
            { &slot, 13, 0, 0, 0 }, { &slot, 6, 70, 0, 0 }, { &slot, 6, 167, 0, 0 }, { &slot, 6, 70, 209, 0 } }));
    slot.SendMsg(nullptr, 13, 5, 0, 0, 0);
    EXPECT_TRUE(slot.IsSelected());

    {
        SlotModeHost mode;
        // The job is in the record before SetCharacter asks for it, and 7 becomes the number in
        // the icon's file name.
        mode.entry.Set<std::int16_t>(SCharacterRecord::kJob, 7);
        slot.SetCharacter(2);
        EXPECT_TRUE(slot.GetJobIcon()->IsShown());
        EXPECT_EQ(slot.GetJobIcon()->GetBitmapName(), "유저인터페이스\\renewalparty\\icon_jobs_7.bmp");
        slot.SetCharacter(3); // the mode has no entry
        EXPECT_FALSE(slot.GetJobIcon()->IsShown());
        // Shows the icon again, so that the following -1 has something to hide.
        slot.SetCharacter(2);
        slot.SetCharacter(-1);
        EXPECT_FALSE(slot.GetJobIcon()->IsShown());
    }
}

TEST_F(TextButtonTest, SlotShowsTheDeletionTimeByWhetherItHasPassed)
{
    ManualClock clock;
    const ScopedClock useClock(clock);
    SlotModeHost mode;
    // Global state that outlives the test, so it is put back to 0 at the end.
    g_clientState.m_charCount = 1;
    auto* slot = new UISlotBmpButton(1);
    slot->Create(160, 90);
    m_parent.AddChild(slot);
    slot->SetCharacter(2);
    // Written after SetCharacter, so the slot has to look at the record when it draws and not just
    // when the character is set.
    mode.entry.Set<std::int32_t>(SCharacterRecord::kDeleteTime, 1'700'000'000);

    // The expected texts come from the same time and message functions the client has, so the test
    // holds in whatever time zone it runs.
    CTimeStamp stamp;
    stamp.Set(1'700'000'000);
    const std::string date = FormatMsg(3104, stamp.GetMonth(), stamp.GetDay());
    const std::string time = FormatMsg(3349, stamp.GetHour(), stamp.GetMinute(), stamp.GetSecond());
    // A current time after the deletion time gives 0xFF0000, one before it 0x0000FF. The clock is
    // the one thing that changes between the two draws.
    for (const auto& [now, color] :
        { std::pair { 1'800'000'000, 0xFF0000u }, std::pair { 1'600'000'000, 0x0000FFu } }) {
        clock.SetUnixTime(now);
        FakeTextBackend::Log().clear();
        slot->OnDraw();
        const auto& log = FakeTextBackend::Log();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].text, date);
        EXPECT_EQ(log[0].y, 40);
        // The line is centred on x = 79: a date of 10 bytes at 6 pixels each would start at 79 -
        // 30 = 49.
        EXPECT_EQ(log[0].x, 79 - int(date.size()) * FakeTextBackend::kAdvance / 2);
        EXPECT_EQ(log[1].text, time);
        EXPECT_EQ(log[1].y, 52);
        EXPECT_EQ(log[0].color & 0xFFFFFF, color);
        EXPECT_EQ(log[1].color & 0xFFFFFF, color);
    }
    g_clientState.m_charCount = 0;
}

TEST(BitmapButton2Drop, GoesToTheParentUnlessATradeWindowIsOpen)
{
    // Declared before the parent window and therefore destroyed after it, so a host exists while
    // the windows go.
    TradeHost host;
    DropRecorderWindow parent;
    parent.Create(100, 100);
    auto* button = new UIBitmapButton2;
    button->Create(20, 10);
    parent.AddChild(button);
    button->OnBeginDrag(3, 4, nullptr);
    // The drop arrives at the button's own (3, 4), without the button's position added.
    EXPECT_EQ(parent.drops, (std::vector<std::pair<int, int>> { { 3, 4 } }));
    EXPECT_TRUE(host.modeMessages.empty());
    UIWindow trade;
    host.trade = &trade;
    // With a trade window open the drag goes to the mode as message 18, and the parent's list does
    // not grow.
    button->OnBeginDrag(3, 4, nullptr);
    EXPECT_EQ(parent.drops.size(), 1u);
    EXPECT_EQ(host.modeMessages, std::vector<int> { 18 });
}
