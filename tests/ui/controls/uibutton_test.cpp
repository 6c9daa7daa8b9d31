/*
 * Drives the button controls with direct mouse calls and compares the state, messages, pixels and
 * text passes that result. In the fixture tests a press takes the capture, a release inside after
 * it sends message 6 with the button's id and value to the parent, and the recording parent and
 * host keep what arrived. The drawing tests write small bitmaps in known colours, so one pixel
 * tells which piece was painted. Hooks and logs are shared between cases and tests, so they are
 * cleared or reset around each use.
 */
#include "ui/controls/uibasicbutton.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uibmptextbutton2.h"
#include "ui/controls/uibutton.h"
#include "ui/controls/uicolorbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/controls/uitexturebutton.h"
#include "ui/manager/uidispatchscope.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include "gamedata/gamedatahooks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

namespace {

// A button 20 x 10 at (5, 5) in a recording window, control id 42 and value 7.
class ButtonTest : public ::testing::Test {
protected:
    // The button is made with new and handed to the parent through AddChild; the fixture never
    // deletes it and only keeps a pointer for the tests.
    void SetUp() override
    {
        m_parent.Create(100, 100);
        m_button = new UIButton;
        m_button->Create(20, 10);
        m_button->Move(5, 5);
        m_button->SetId(42);
        m_button->SetValue(7);
        m_parent.AddChild(m_button);
    }

    // Members are destroyed in reverse order, so the host declared first is still there while the
    // parent window is being destroyed.
    ControlHost m_host;
    MsgRecorderWindow m_parent;
    UIButton* m_button = nullptr;
};

enum class EButtonEvent { Down, Move, Up };

// One mouse event and the state expected right after it. Positions are relative to the button, so
// x = 25 or 30 lies outside its width of 20. State 0 is idle, 1 is hovered and 2 is pressed.
struct SButtonStep {
    EButtonEvent event;
    int x;
    int y;
    int stateAfter;
};

} // namespace

TEST_F(ButtonTest, StateMachineAndClickMessage)
{
    struct SCase {
        const char* name;
        std::vector<SButtonStep> steps;
        bool clicked;
    };
    // The second case runs through 0, 2, 0, 2, 1: dragging out lifts the button but the press
    // stays pending, so coming back and releasing still clicks. In the last case there was no
    // press, so the release inside sends nothing.
    const SCase cases[] = {
        { "press inside, release outside",
            { { EButtonEvent::Down, 2, 2, 2 }, { EButtonEvent::Up, 30, 2, 0 } }, false },
        { "press, out, in, release inside",
            { { EButtonEvent::Down, 2, 2, 2 }, { EButtonEvent::Move, 25, 2, 0 }, { EButtonEvent::Move, 3, 3, 2 },
                { EButtonEvent::Up, 3, 3, 1 } },
            true },
        { "hover without capture", { { EButtonEvent::Move, 3, 3, 1 }, { EButtonEvent::Up, 3, 3, 1 } }, false },
    };
    for (const SCase& c : cases) {
        // All cases use the same button and parent; without this reset the next case would start
        // hovered and see old messages.
        m_parent.messages.clear();
        m_button->SetState(0);
        for (const SButtonStep& step : c.steps) {
            switch (step.event) {
            case EButtonEvent::Down:
                m_button->OnLBtnDown(step.x, step.y);
                // The press must take the capture, or the moves and the release outside the button
                // would not reach it.
                EXPECT_EQ(m_host.capture, m_button) << c.name;
                break;
            case EButtonEvent::Move:
                m_button->OnMouseMove(step.x, step.y);
                break;
            case EButtonEvent::Up:
                m_button->OnLBtnUp(step.x, step.y);
                EXPECT_EQ(m_host.capture, nullptr) << c.name;
                break;
            }
            EXPECT_EQ(m_button->GetState(), step.stateAfter) << c.name;
        }
        // A click is exactly one message 6 carrying the sender, its id 42 and its value 7;
        // anything else expects an empty list.
        const std::vector<SControlMsg> expected
            = c.clicked ? std::vector<SControlMsg> { { m_button, 6, 42, 7, 0 } } : std::vector<SControlMsg> {};
        EXPECT_EQ(m_parent.messages, expected) << c.name;
    }
}

TEST_F(ButtonTest, DisabledButtonIgnoresTheMouseAndHides)
{
    m_button->SetToolTip("tip");
    m_button->SetEnable(false);
    EXPECT_FALSE(m_button->IsShown());
    m_button->OnLBtnDown(2, 2);
    m_button->OnMouseMove(2, 2);
    m_button->OnMouseHover(2, 2);
    // The capture is set by hand because the disabled button never took it. Even a release that
    // finds the button as capture holder must not click.
    m_host.capture = m_button;
    m_button->OnLBtnUp(2, 2);
    m_button->OnSetCursor(2, 2);
    EXPECT_EQ(m_button->GetState(), 0);
    EXPECT_TRUE(m_parent.messages.empty());
    EXPECT_TRUE(m_host.balloons.empty());
    // A disabled button asks for cursor action 0, an enabled one for action 2, as the later check
    // shows.
    EXPECT_EQ(m_host.cursorActions, std::vector<int> { 0 });

    m_button->SetEnable(true);
    EXPECT_TRUE(m_button->IsShown());
    m_button->OnSetCursor(2, 2);
    m_button->OnMouseHover(2, 2);
    EXPECT_EQ(m_host.cursorActions, (std::vector<int> { 0, 2 }));
    // The tooltip appears at the button's x and 20 above its top: 5 - 20 = -15. The hover made
    // while disabled added none.
    EXPECT_EQ(m_host.balloons, (std::vector<SShownBalloon> { { "tip", 5, -15 } }));
}

TEST_F(ButtonTest, WhereTheClickGoes)
{
    // A complete click at (1, 1), a point that is also inside the smaller button without a parent
    // below.
    const auto click = [](UIButton& button) {
        button.OnLBtnDown(1, 1);
        button.OnLBtnUp(1, 1);
    };
    // Window option 3 off (a replay playing): the window hears nothing.
    m_host.clicksAllowed = false;
    click(*m_button);
    EXPECT_TRUE(m_parent.messages.empty());
    m_host.clicksAllowed = true;

    // Buttons 167 and 304 have the window's edit texts recorded first (which asks for the
    // window's option 6).
    const auto editTextQueries = [&] { return std::count(m_host.optionQueries.begin(), m_host.optionQueries.end(), 6); };
    // Drops the queries made so far, so that the count below starts at zero.
    m_host.optionQueries.clear();
    // Runs while the click message is being delivered. A count of 1 at that moment proves the
    // texts were recorded before the parent heard the click, not after it.
    m_parent.onMessage = [&](UIWindow*, int) { EXPECT_EQ(editTextQueries(), 1); };
    m_button->SetId(304);
    click(*m_button);
    EXPECT_EQ(editTextQueries(), 1);
    // With an ordinary id the count must stay at 1, so the recording depends on the button's id.
    m_button->SetId(42);
    click(*m_button);
    EXPECT_EQ(editTextQueries(), 1);

    // Without a parent the current mode gets message 0.
    UIButton orphan;
    orphan.Create(10, 10);
    orphan.SetId(9);
    orphan.SetValue(3);
    click(orphan);
    EXPECT_EQ(m_host.modeMessages, (std::vector<SControlMsg> { { nullptr, 0, 9, 3, 0 } }));
}

TEST_F(ButtonTest, ParentMayDeleteTheButtonWhileHearingTheClick)
{
    // Deletes the sender from inside its own OnLBtnUp, the moment when the button code is still
    // running.
    m_parent.onMessage = [&](UIWindow* sender, int) { m_parent.RemoveChild(sender, true); };
    {
        // The dispatch scope must enclose the whole click, since the button is deleted during it.
        // After the block m_button no longer points to a living object, so the checks use only the
        // parent and the host.
        const UIDispatchScope dispatch;
        m_button->OnLBtnDown(1, 1);
        m_button->OnLBtnUp(1, 1);
    }
    EXPECT_TRUE(m_parent.Children().empty());
    EXPECT_EQ(m_host.capture, nullptr);
}

TEST_F(ButtonTest, HoverMessageToTheBasicInformationWindow)
{
    // Here the parent also plays the basic information window, so it receives the hover messages.
    m_host.members[EHostMember::BasicInfoWindow] = &m_parent;
    m_button->OnMouseMove(2, 2);
    m_button->OnMouseMove(2, 2);
    m_button->OnMouseMove(50, 2);
    // Every move reports, even when nothing changed, as the two equal entries show. The message
    // carries 254 in place of the button's id, and the value is 1 inside and 0 outside.
    EXPECT_EQ(m_parent.messages,
        (std::vector<SControlMsg> { { m_button, 6, 254, 1, 0 }, { m_button, 6, 254, 1, 0 }, { m_button, 6, 254, 0, 0 } }));
}

TEST_F(ButtonTest, MouseLeaveKeepsTheStateOnTheEdges)
{
    m_button->SetState(1);
    // These positions count from the parent's corner, unlike those of the press and move calls:
    // the button at (5, 5) with size 20 x 10 ends at (25, 15).
    m_button->OnMouseLeave(25, 15); // right and bottom edges count as inside
    EXPECT_EQ(m_button->GetState(), 1);
    m_button->OnMouseLeave(26, 15);
    EXPECT_EQ(m_button->GetState(), 0);
}

namespace {

// Each piece gets a pure colour of its own, so a single pixel tells left, middle and right apart.
constexpr std::uint32_t kLeftRgb = 0xFF0000;
constexpr std::uint32_t kMidRgb = 0x00FF00;
constexpr std::uint32_t kRightRgb = 0x0000FF;

// Reads one pixel from the window's surface, stored row by row with the window width as row
// length, and masks off the top byte so that only the colour is compared. The point must lie
// inside the window; there is no check.
std::uint32_t ButtonPixelRgb(const UIWindow& window, int x, int y)
{
    return window.Surface()->Pixels()[std::size_t(y * window.GetWidth() + x)] & 0xFFFFFF;
}

} // namespace

TEST(UIBasicButton, PiecesAndCaptionPassesPerLook)
{
    const ControlHost host;
    const UIBitmapFiles files;
    // All four looks use the same piece colours, so the pixel check covers the layout, while the
    // look itself shows in the caption's colours and positions.
    for (const char* look : { "out", "over", "press", "disable" }) {
        const std::string stem = std::string("basic_interface/btn_") + look;
        files.Write(stem + "_left.bmp", 6, 20, kLeftRgb);
        files.Write(stem + "_mid.bmp", 6, 20, kMidRgb);
        files.Write(stem + "_right.bmp", 6, 20, kRightRgb);
    }
    const FakeTextScope text;
    struct SCase {
        int state;
        bool disabled;
        SControlMsg first; // message: colour; value1/value2: position
        SControlMsg second;
    };
    // "ab" is 12 x 12: centred at (9, 4) in 30 x 20.
    const SCase cases[] = {
        { 0, false, { nullptr, 0xD7D7D7, 10, 5 }, { nullptr, 0x000000, 9, 4 } },
        { 1, false, { nullptr, 0xC7A796, 10, 5 }, { nullptr, 0x000000, 9, 4 } },
        { 2, false, { nullptr, 0xFFFFFF, 9, 4 }, { nullptr, 0x000000, 10, 5 } },
        { 0, true, { nullptr, 0xE2E2E2, 9, 4 }, { nullptr, 0x6F6F6F, 10, 5 } },
    };
    // Centring gives (30 - 12) / 2 = 9 and (20 - 12) / 2 = 4. Idle and hovered looks draw the
    // coloured pass one pixel down and right and then black at the centre; the pressed and
    // disabled looks do it the other way round.
    for (const SCase& c : cases) {
        UIBasicButton button;
        button.Create(30, 20);
        EXPECT_TRUE(button.SetText(30, "ab"));
        button.SetState(c.state);
        if (c.disabled) {
            button.SetEnable(false);
        }
        // Removes the passes of the case before, so the count of two belongs to this OnDraw alone.
        FakeTextBackend::Log().clear();
        button.OnDraw();
        const std::vector<STextCall>& log = FakeTextBackend::Log();
        ASSERT_EQ(log.size(), 2u) << c.state;
        for (const auto& [call, pass] : { std::pair { log[0], c.first }, std::pair { log[1], c.second } }) {
            EXPECT_EQ(call.text, "ab");
            EXPECT_EQ(call.color & 0xFFFFFF, std::uint32_t(pass.message)) << c.state;
            EXPECT_EQ(call.x, pass.value1) << c.state;
            EXPECT_EQ(call.y, pass.value2) << c.state;
        }
        // Row 19 lies below the caption, which ends by row 17, so only the pieces show. The
        // 6-pixel middle piece has to fill the 18 pixels from 6 to 23.
        for (int x = 0; x < 30; ++x) {
            const std::uint32_t expected = x < 6 ? kLeftRgb : x < 24 ? kMidRgb : kRightRgb;
            EXPECT_EQ(ButtonPixelRgb(button, x, 19), expected) << x;
        }
    }
}

TEST(UIBasicButton, TooWideCaptionIsKeptButReported)
{
    const FakeTextScope text;
    UIBasicButton button;
    // The height of 20 is there before any Create call.
    EXPECT_EQ(button.GetHeight(), 20);
    EXPECT_FALSE(button.SetText(40, nullptr));
    // Sixteen bytes at 6 pixels need 96, more than 40. The false result is only a report: width
    // and text are taken over all the same, as the next checks show.
    EXPECT_FALSE(button.SetText(40, "too wide caption"));
    EXPECT_EQ(button.GetWidth(), 40);
    EXPECT_EQ(button.GetHeight(), 20);
    EXPECT_EQ(button.GetText(), "too wide caption");
}

TEST(UIBitmapButton, BitmapNamesAndSizes)
{
    const ControlHost host;
    const UIBitmapFiles files;
    files.Write("a.bmp", 10, 4, 0x112233);
    files.Write("b.bmp", 6, 8, 0x445566);
    const std::vector<std::uint8_t> fallback = WriteBmp24(30, 30, std::vector<std::uint32_t>(900, 0x778899));
    // Only the non-Korean services' fallback copy "UI\c.bmp".
    files.root.WriteFile("data/texture/UI/c.bmp", std::string(fallback.begin(), fallback.end()));
    UIBitmapButton button;
    EXPECT_TRUE(button.SetBitmapName("유저인터페이스\\a.bmp", UIBitmapButton::kNormal));
    EXPECT_TRUE(button.SetBitmapName("유저인터페이스\\b.bmp", 7)); // grows, stores nothing
    EXPECT_FALSE(button.SetBitmapName("유저인터페이스\\missing.bmp", UIBitmapButton::kOver));
    // The maxima are kept separately for each direction: width 10 comes from a.bmp and height 8
    // from b.bmp.
    EXPECT_EQ(button.GetMaxWidth(), 10);
    EXPECT_EQ(button.GetMaxHeight(), 8);
    EXPECT_EQ(button.GetBitmapName(UIBitmapButton::kNormal), "유저인터페이스\\a.bmp");
    EXPECT_EQ(button.GetBitmapName(UIBitmapButton::kOver), "");

    // Outside the Korean service the name is resolved before loading.
    EXPECT_FALSE(button.SetBitmapName("유저인터페이스\\c.bmp", UIBitmapButton::kNormal));
    // Starts from the hooks already in place and replaces two, so the others keep working.
    SGameDataHooks hooks = GameDataHooks();
    hooks.serviceType = [] { return 1; };
    hooks.resourceExists = [](std::string_view name) { return InstanceCResMgr().IsExistFromString(name); };
    SetGameDataHooks(hooks);
    UIBitmapButton resolved;
    EXPECT_TRUE(resolved.SetBitmapName("유저인터페이스\\c.bmp", UIBitmapButton::kNormal));
    // The width of 30 proves that the copy under "UI" was loaded, as no other bitmap here has that
    // size.
    EXPECT_EQ(resolved.GetMaxWidth(), 30);
    SetGameDataHooks({});
}

TEST(UIBmpTextButton, StylesPerStateKey)
{
    const FakeTextScope text;
    UIBmpTextButton button;
    button.Create(40, 20);
    button.SetText("ab");
    // Without a style: centred in size 12 in the basic colours.
    button.OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 2u);
    // The first pass is the coloured one at 15, the second sits at the centre: (40 - 12) / 2 = 14.
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 15);
    EXPECT_EQ(FakeTextBackend::Log()[0].color & 0xFFFFFF, 0xD7D7D7u);
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 14);

    button.SetTextStyle(0, 12, 0x0000FF, 0, 0, 3, 2);
    button.SetTextStyle(0, 12, 0x00FF00, 1, 1, 9, 9); // the key has a style already
    // Stops the test here if there is no style, since the next line dereferences the pointer. The
    // first style set for a key wins, so the colour is still the one from the first call.
    ASSERT_NE(button.FindStyle(0), nullptr);
    EXPECT_EQ(button.FindStyle(0)->color, 0x0000FFu);
    FakeTextBackend::Log().clear();
    button.OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u); // no shadow flag: only the text
    // With a style the text starts at the style's own x of 3 and is no longer centred.
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 3);
    EXPECT_EQ(FakeTextBackend::Log()[0].color & 0xFFFFFF, 0x0000FFu);
}

TEST(UIBmpTextButton2, TextItems)
{
    UIBmpTextButton2 button;
    UIBmpTextButton2::STextItem item;
    item.text = "one";
    button.SetTextItem(item); // index -1: appended
    item.index = 0;
    item.text = "uno";
    item.x = 4;
    button.SetTextItem(item); // replaced with its settings
    // Index 5 is past the end, so the item is added as the second one, at index 1. The same struct
    // is reused, so it still carries x = 4.
    item.index = 5;
    item.text = "dos";
    button.SetTextItem(item); // appended
    EXPECT_EQ(button.ItemCount(), 2u);
    item.index = 1;
    item.text = "two";
    item.x = 99;
    button.SetItemText(item); // only the text
    // x starts at a value no item has, so the 4 read back must come from GetTextItem. It is not 99
    // because SetItemText ignored everything but the text.
    int size = 0, x = -1, y = 0;
    std::uint32_t color = 0;
    std::uint8_t bold = 0, shadow = 0;
    EXPECT_EQ(button.GetTextItem(1, size, color, bold, shadow, x, y), "two");
    EXPECT_EQ(x, 4);
    // Index 2 is one past the last item: the result is empty and the output arguments are left as
    // they were, which the -7 makes visible.
    x = -7;
    EXPECT_EQ(button.GetTextItem(2, size, color, bold, shadow, x, y), "");
    EXPECT_EQ(x, -7);
}

TEST(UITextureButton, ToggleFlipsOnACompletedClick)
{
    ControlHost host;
    MsgRecorderWindow parent;
    parent.Create(50, 50);
    // Made with new because the parent takes the button as its child; the test doesn't delete it.
    auto* button = new UITextureButton;
    button->Create(10, 10);
    parent.AddChild(button);
    button->SetToggle(true);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
    EXPECT_TRUE(button->IsToggled());
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(20, 1); // outside: no click, no flip
    EXPECT_TRUE(button->IsToggled());
    // Two presses but one message: only the first was released inside the button, and the toggle
    // follows the same rule.
    EXPECT_EQ(parent.messages.size(), 1u);
    // Only the Korean service has texture buttons.
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 1; };
    SetGameDataHooks(hooks);
    EXPECT_FALSE(button->SetTextureName("a.bmp", 0));
    SetGameDataHooks({});
}

TEST_F(ButtonTest, BehaviourButtonsRefreshTheirTooltip)
{
    struct SCase {
        int buttonId;
        int parentId;
        bool shown;
    };
    // Button 185 outside the basic information window (id 0) loses its tooltip; inside window
    // 203 nothing is refreshed; without a Lua state the lookup fails and the tooltip stays.
    const SCase cases[] = { { 185, 547, false }, { 185, 203, true }, { 184, 547, true }, { 185, 0, true } };
    for (const SCase& c : cases) {
        // The balloon list and the tooltip are set up afresh for each case, because the first case
        // takes the tooltip away and would leave the later ones with nothing to show.
        m_host.balloons.clear();
        m_button->SetId(c.buttonId);
        m_parent.SetId(c.parentId);
        m_button->SetToolTip("tip");
        m_button->OnMouseHover(1, 1);
        EXPECT_EQ(m_host.balloons.size(), c.shown ? 1u : 0u) << c.buttonId << " in " << c.parentId;
    }
}

TEST(UIColorButton, FaceColoursComeFromTheColourChips)
{
    const UIBitmapFiles files;
    // The sheet is 32 x 8 and stored row by row, so a colour at column c of row 2 has the index 2
    // * 32 + c. The other pixels stay black, so reading a wrong position would show up in the
    // checks.
    std::vector<std::uint32_t> chips(32 * 8, 0);
    chips[2 * 32 + 6] = 0x0000AA; // over
    chips[2 * 32 + 18] = 0x00BB00; // normal
    chips[2 * 32 + 22] = 0xCC0000; // frame
    files.WritePixels("colorchip.bmp", 32, 8, chips);
    const FakeTextScope text;
    UIColorButton button;
    button.Create(20, 20);
    button.SetCaption("ab");
    button.OnDraw();
    // The outermost pixel belongs to the frame, and the face begins one pixel further in.
    EXPECT_EQ(ButtonPixelRgb(button, 0, 0), 0xCC0000u);
    EXPECT_EQ(ButtonPixelRgb(button, 1, 1), 0x00BB00u);
    ASSERT_EQ(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 5); // (20 - 12) / 2 + 1
    EXPECT_EQ(FakeTextBackend::Log()[1].y, 4);
    button.SetState(2);
    FakeTextBackend::Log().clear();
    button.OnDraw();
    EXPECT_EQ(ButtonPixelRgb(button, 1, 1), 0x0000AAu);
    // In state 2 both caption passes move one pixel to the right, from 5 and 4 to 6 and 5, and the
    // face takes the chip at column 6.
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 6);
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 5);
}
