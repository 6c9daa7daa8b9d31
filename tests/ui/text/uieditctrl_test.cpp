// The single-line edit control: the length limit, focus hand-over with the language object,
// keys as they reach the control, Enter, drawing (caret phases, password fill, disabled
// colours, selection) and horizontal scrolling.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "support/manualclock.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/skinmgr.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// "가", one double-byte character of code page 949.
constexpr std::string_view kEditHangul = "\xB0\xA1";

// The window manager's part for edit controls: the focus edit (with the kill and set calls
// the manager makes), member windows, chat typing, windows by id and balloons.
class EditHost final : public FocusEditHost {
public:
    // A member that a test has not put in the map comes back as null, so by default the edit does
    // not pass for one of the manager's named windows.
    UIWindow* GetMember(EHostMember member) const override
    {
        const auto found = members.find(member);
        return found != members.end() ? found->second : nullptr;
    }
    bool IsChatTyping() const override { return chatTyping; }
    // The id is noted before the lookup, so a request for an unregistered id still shows up in
    // made while the caller gets null.
    UIWindow* MakeWindow(int id) override
    {
        made.push_back(id);
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    // Only text and position are kept; the colour and the last flag are dropped, so a test cannot
    // check them through balloons.
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t, bool) override
    {
        balloons.push_back({ std::string(text), x, y });
    }

    std::map<EHostMember, UIWindow*> members;
    std::map<int, UIWindow*> windows;
    std::vector<int> made;
    std::vector<SShownBalloon> balloons;
    bool chatTyping = false;
};

// Puts one 100 by 18 edit into a recording parent, with a language object, a fake text backend and
// a hand-set clock. Typing goes to the language object rather than to the control, so after typing
// the caret and scroll offset are read once SyncFromInput or a loss of focus has carried the state
// over.
class EditCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = CreateLanguage(SLanguageConfig {});
        g_Language = m_language.get();
        m_parent.Create(200, 100);
        m_edit = new UIEditCtrl;
        m_edit->Create(100, 18);
        m_parent.AddChild(m_edit);
    }
    void TearDown() override
    {
        // Some tests attach a window that is a local of the test body and is gone by now, so the
        // language object must let go of it first.
        m_language->AttachWindow(nullptr);
        // Assigning the field skips the hand-over that SetFocusEdit(nullptr) performs; at this
        // point no text needs to be copied back.
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    void Focus() { m_host.SetFocusEdit(m_edit); }
    void Select(int anchor, int caret) { m_language->SetSelection(anchor, caret); }
    // Draws once at the given time and returns the strings in drawing order. The log is emptied
    // before the draw, not after it, so a caller can still read the position or colour of the same
    // calls until the next DrawnTexts.
    std::vector<std::string> DrawnTexts(std::uint32_t ms)
    {
        m_clock.SetMs(ms);
        FakeTextBackend::Log().clear();
        m_edit->OnDraw();
        std::vector<std::string> texts;
        for (const STextCall& call : FakeTextBackend::Log()) {
            texts.push_back(call.text);
        }
        return texts;
    }
    // The surface keeps 0xRRGGBB pixels.
    std::uint32_t EditPixel(int x, int y) const { return m_edit->Surface()->At(x, y) & 0xFFFFFF; }

    // Members are built in this order and destroyed in reverse: the text backend and clock exist
    // before anything draws, and the parent window goes while the host and the language object are
    // still alive.
    FakeTextScope m_fakeText;
    ManualClock m_clock;
    // Refers to m_clock, so it has to stay declared after it.
    ScopedClock m_clockScope { m_clock };
    EditHost m_host;
    std::unique_ptr<CLanguage> m_language;
    MsgRecorderWindow m_parent;
    UIEditCtrl* m_edit = nullptr;
};

// Lengths and carets count bytes, not characters. Without a SetMaxLength call the limit is 255.
TEST_F(EditCtrlTest, TextIsCutToTheLimitWithoutSplittingACharacter)
{
    m_edit->SetText(std::string(300, 'a'));
    EXPECT_EQ(m_edit->GetText(), std::string(255, 'a'));

    std::string straddling(254, 'b');
    for (int i = 0; i < 10; ++i) {
        straddling += kEditHangul;
    }
    // The first double-byte character starts at byte 254, so its second byte would be number 256.
    // The half that fits is not kept but becomes a space, giving 255 bytes.
    m_edit->SetText(straddling);
    EXPECT_EQ(m_edit->GetText(), std::string(254, 'b') + " ");

    m_edit->SetMaxLength(4);
    // One byte plus a double-byte character makes 3, which is under the limit of 4, so nothing is
    // cut and the caret lands at 3.
    m_edit->SetText("a" + std::string(kEditHangul));
    EXPECT_EQ(m_edit->GetText(), "a" + std::string(kEditHangul));
    EXPECT_EQ(m_edit->GetCaret(), 3);
}

TEST_F(EditCtrlTest, SetCaretClampsAndMovesTheLanguageObjectOnlyForTheFocusEdit)
{
    // Leaves the language object's caret at 19, the length of this text. That number must survive
    // SetCaret on an edit without the focus.
    m_language->InsertText("someone else's text");
    m_edit->SetText("0123456789");
    m_edit->SetCaret(1000);
    EXPECT_EQ(m_edit->GetCaret(), 10);
    EXPECT_EQ(m_edit->GetAnchor(), 10);
    int anchor = 0, caret = 0;
    m_language->GetSelection(anchor, caret);
    EXPECT_EQ(caret, 19);

    // From here the language object holds this edit's text, so the same SetCaret call now moves
    // both carets.
    Focus();
    m_edit->SetCaret(4);
    m_language->GetSelection(anchor, caret);
    EXPECT_EQ(anchor, 4);
    EXPECT_EQ(caret, 4);
}

TEST_F(EditCtrlTest, FocusLoadsAndSelectsAllAndLosingItCopiesBack)
{
    m_edit->SetText("hello");
    m_edit->SetPasswordChar('*');
    Focus();
    EXPECT_EQ(m_language->GetInputText(), "hello");
    EXPECT_TRUE(m_language->IsPasswordMode());
    // Starting at -1 makes an anchor of 0 proof that GetSelection wrote it.
    int anchor = -1, caret = -1;
    m_language->GetSelection(anchor, caret);
    EXPECT_EQ(anchor, 0);
    EXPECT_EQ(caret, 5);

    // Everything is selected after the focus change, so the insertion replaces "hello" instead of
    // adding to it.
    m_language->InsertText("bye");
    m_language->UpdateComposition(kEditHangul);
    // GetTextLength leaves the unfinished composition out and gives 3, while GetText includes it
    // and is 5 bytes long.
    EXPECT_EQ(m_edit->GetTextLength(), 3);
    EXPECT_EQ(m_edit->GetText(), "bye" + std::string(kEditHangul));

    // The composition is emptied before the focus goes, so just the committed "bye" is left to
    // copy back.
    m_language->UpdateComposition("");
    m_host.SetFocusEdit(nullptr);
    EXPECT_EQ(m_edit->GetText(), "bye");
    EXPECT_EQ(m_edit->GetCaret(), 3);
    EXPECT_EQ(m_edit->GetTextLength(), 3);
}

TEST_F(EditCtrlTest, KeysReachTheControlThroughTheLanguageObject)
{
    plat::HeadlessWindow window { plat::WindowOptions {} };
    m_language->AttachWindow(&window);
    // Byte offsets: a 0, b 1, the double-byte character 2 and 3, c 4, d 5, end 6. Left from 4 must
    // therefore land on 2, since 3 is inside the character.
    const std::string text = "ab" + std::string(kEditHangul) + "cd";
    struct SEditKeyCase {
        const char* name;
        int startCaret;
        int modifier; // 0 or a held virtual key
        int key;      // a virtual key, or -1 for a backspace character
        std::string text;
        int anchor;
        int caret;
    };
    const SEditKeyCase cases[] = {
        { "left steps over a whole character", 4, 0, plat::VK_LEFT, text, 2, 2 },
        { "shift+left extends the selection", 6, plat::VK_LSHIFT, plat::VK_LEFT, text, 6, 5 },
        { "home collapses at the start", 3, 0, plat::VK_HOME, text, 0, 0 },
        { "shift+end extends to the end", 2, plat::VK_LSHIFT, plat::VK_END, text, 2, 6 },
        { "delete takes the double-byte character", 2, 0, plat::VK_DELETE, "abcd", 2, 2 },
        { "backspace takes the double-byte character", 4, 0, -1, "abcd", 2, 2 },
    };
    for (const SEditKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_edit->SetText(text);
        Focus();
        Select(c.startCaret, c.startCaret);
        if (c.modifier != 0) {
            // OnKeyDown is given no modifier, so a held Shift has to come in through the attached
            // window. The queue is drained below before the key itself is sent.
            window.Replay({ plat::InputEvent::Key(true, c.modifier) });
        }
        plat::WindowMessage message;
        while (window.PeekMessage(message)) { }
        // Backspace takes effect as character 8 through OnChar; the other keys go in as virtual
        // keys.
        if (c.key < 0) {
            m_language->OnChar(8, 0);
        } else {
            m_language->OnKeyDown(std::uintptr_t(c.key), 0);
        }
        // Without the release, Shift would still be down in the next case, and Home would extend
        // the selection instead of collapsing it.
        if (c.modifier != 0) {
            window.Replay({ plat::InputEvent::Key(false, c.modifier) });
            while (window.PeekMessage(message)) { }
        }
        m_edit->SyncFromInput();
        EXPECT_EQ(m_edit->GetText(), c.text);
        EXPECT_EQ(m_edit->GetAnchor(), c.anchor);
        EXPECT_EQ(m_edit->GetCaret(), c.caret);
        // Each case begins unfocused, so that Focus() loads the fresh text into the language
        // object.
        m_host.SetFocusEdit(nullptr);
    }
}

TEST_F(EditCtrlTest, PasswordCopyGivesStarsAndDrawsOneFillPerByte)
{
    plat::HeadlessWindow window { plat::WindowOptions {} };
    m_language->AttachWindow(&window);
    m_edit->SetPasswordChar('#');
    m_edit->SetText("a" + std::string(kEditHangul));
    // Drawn before the focus is set, so no caret bar joins the list. The text is 3 bytes long,
    // hence three fill characters for two visible ones.
    EXPECT_EQ(DrawnTexts(0), std::vector<std::string> { "###" });

    Focus();
    window.Replay({ plat::InputEvent::Key(true, plat::VK_LCONTROL) });
    plat::WindowMessage message;
    while (window.PeekMessage(message)) { }
    // Focus() has selected everything, so the copy covers all 3 bytes. The clipboard gets stars
    // even though the fill character is '#'.
    m_language->OnKeyDown('C', 0);
    EXPECT_EQ(static_cast<plat::Window&>(window).ClipboardText(), std::optional<std::string>("***"));
}

TEST_F(EditCtrlTest, EnterTellsTheParentBeforeClearingUnlessTheTextIsKept)
{
    std::vector<std::string> seen;
    // Captures the language object's text at the moment the parent is told. Reading "hi" here and
    // an empty field afterwards proves that the clearing comes second.
    m_parent.onMessage = [&](UIWindow*, int) { seen.push_back(m_language->GetInputText()); };
    for (const bool keep : { false, true }) {
        SCOPED_TRACE(keep);
        seen.clear();
        m_parent.messages.clear();
        m_edit->SetKeepTextOnEnter(keep);
        m_edit->SetText("hi");
        Focus();
        m_edit->SendMsg(nullptr, 0, 0, 0, 0, 0);
        ASSERT_EQ(m_parent.messages.size(), 1u);
        EXPECT_EQ(m_parent.messages[0], (SControlMsg { m_edit, 0, 0, 0, 0 }));
        EXPECT_EQ(seen, std::vector<std::string> { "hi" });
        EXPECT_EQ(m_edit->GetText(), keep ? "hi" : "");
        m_host.SetFocusEdit(nullptr);
    }
    // A key-down message, unlike message 0, is checked for its return value alone.
    EXPECT_EQ(m_edit->SendMsg(nullptr, 256, plat::VK_LEFT, 0, 0, 0), 0);
}

TEST_F(EditCtrlTest, CaretBlinksInEvenPhasesAndHidesInIdleChatLines)
{
    m_edit->SetText("abc");
    Focus();
    // Replaces the select-all from Focus() with a plain caret behind the text.
    Select(3, 3);
    EXPECT_EQ(DrawnTexts(0), (std::vector<std::string> { "abc", "|" }));
    // Entry 1 is the bar of the draw just made: 3 for the left inset, 3 characters of 6 pixels,
    // less 2, gives 19.
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 3 + 3 * FakeTextBackend::kAdvance - 2);
    EXPECT_EQ(DrawnTexts(499), (std::vector<std::string> { "abc", "|" }));
    EXPECT_EQ(DrawnTexts(500), std::vector<std::string> { "abc" });
    EXPECT_EQ(DrawnTexts(1000), (std::vector<std::string> { "abc", "|" }));

    // The same edit now counts as a chat line. At time 0 the bar would normally show, so its
    // absence comes from chatTyping being false.
    m_host.members[EHostMember::ChatInputLine2] = m_edit;
    EXPECT_EQ(DrawnTexts(0), std::vector<std::string> { "abc" });
    m_host.chatTyping = true;
    EXPECT_EQ(DrawnTexts(0), (std::vector<std::string> { "abc", "|" }));
}

TEST_F(EditCtrlTest, SelectionAndCompositionAreHighlighted)
{
    int red = 0, green = 0, blue = 0;
    GetColorChipRGB(6, 2, red, green, blue);
    const std::uint32_t highlight = std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
    m_edit->SetText("abcdef");
    Focus();
    // Bytes 1 and 2 are selected, 12 pixels starting at 3 + 6 = 9. Pixels 9 and 20 are the first
    // and last inside; 8 and 21 lie just outside.
    Select(1, 3);
    DrawnTexts(500);
    EXPECT_NE(EditPixel(3 + 6 - 1, 1), highlight);
    EXPECT_EQ(EditPixel(3 + 6, 1), highlight);
    EXPECT_EQ(EditPixel(3 + 17, 1), highlight);
    EXPECT_NE(EditPixel(3 + 18, 1), highlight);

    Select(6, 6);
    m_language->UpdateComposition(kEditHangul);
    // The composition's highlight follows the caret phase: absent at 500 ms, present at 0. The
    // selection above was visible at 500 ms.
    DrawnTexts(500);
    EXPECT_NE(EditPixel(3 + 36, 1), highlight);
    DrawnTexts(0);
    EXPECT_EQ(EditPixel(3 + 36, 1), highlight);
    EXPECT_EQ(EditPixel(3 + 47, 1), highlight);
}

TEST_F(EditCtrlTest, GuideTextShowsInItsColourOnlyWhileTheFieldIsEmpty)
{
    m_edit->SetGuideText("type here", 0xB1B1B1);
    // Returns one colour per time the guide text is drawn, so comparing with a one-element list
    // also checks that it is not drawn twice.
    const auto guideColors = [this](std::uint32_t ms) {
        DrawnTexts(ms);
        std::vector<std::uint32_t> colors;
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == "type here") {
                colors.push_back(call.color);
            }
        }
        return colors;
    };
    EXPECT_EQ(guideColors(0), std::vector<std::uint32_t> { 0xB1B1B1 }) << "empty, unfocused";
    Focus();
    EXPECT_EQ(guideColors(0), std::vector<std::uint32_t> { 0xB1B1B1 }) << "empty, focused";
    m_language->UpdateComposition(kEditHangul);
    EXPECT_TRUE(guideColors(0).empty()) << "a composition is being typed";
    // Drops the composition first, so the "a" typed next is the sole reason for the guide text to
    // stay hidden.
    m_language->CancelImeComposition();
    m_language->InsertText("a");
    EXPECT_TRUE(guideColors(0).empty()) << "typed, focused";
    m_host.SetFocusEdit(nullptr);
    EXPECT_TRUE(guideColors(0).empty()) << "typed, unfocused";
    m_edit->SetText("");
    EXPECT_EQ(guideColors(0), std::vector<std::uint32_t> { 0xB1B1B1 }) << "emptied again";
}

TEST_F(EditCtrlTest, DisabledControlDarkensIgnoresClicksAndHover)
{
    m_edit->SetFillColor(100, 20, 200);
    m_edit->SetHoverText("tip");
    m_edit->OnDraw();
    EXPECT_EQ(EditPixel(0, 0), 0x6414C8u);
    m_edit->OnMouseHover(1, 1);
    ASSERT_EQ(m_host.balloons.size(), 1u);
    EXPECT_EQ(m_host.balloons[0], (SShownBalloon { "tip", 10, -20 }));

    m_edit->SetDisabled(true);
    m_edit->OnDraw();
    // Red 100 becomes 70 and blue 200 becomes 170, each 30 less. Green 20 is too small for that
    // and stays 20 rather than wrapping round.
    EXPECT_EQ(EditPixel(0, 0), 0x4614AAu);
    EXPECT_FALSE(m_edit->IsEditable());
    m_edit->OnLBtnDown(1, 1);
    m_edit->OnMouseHover(1, 1);
    EXPECT_EQ(m_host.focus, nullptr);
    EXPECT_EQ(m_host.balloons.size(), 1u);

    m_edit->SetDisabled(false);
    m_edit->SetNoBorder(false);
    m_edit->SetBorderColor(1, 2, 3);
    m_edit->OnDraw();
    EXPECT_EQ(EditPixel(0, 0), 0x010203u);
    // The border is one pixel wide, so 1, 1 already shows the fill, back at full brightness after
    // enabling.
    EXPECT_EQ(EditPixel(1, 1), 0x6414C8u);
    m_edit->OnLBtnDown(1, 1);
    EXPECT_EQ(m_host.focus, m_edit);

    m_host.SetFocusEdit(nullptr);
    m_edit->SetFocusOnClick(false);
    m_edit->OnLBtnDown(1, 1);
    EXPECT_EQ(m_host.focus, nullptr) << "an edit that ignores clicks for the focus";
}

TEST_F(EditCtrlTest, TypingPastTheWidthScrollsAndHomeScrollsBack)
{
    Focus();
    // With a width of 100 this is 88. Fourteen characters put the caret at 3 + 84 = 87; the
    // fifteenth would put it at 93, so scrolling has to start by then.
    const int usable = m_edit->GetWidth() - 12;
    for (int i = 0; i < 30; ++i) {
        m_language->InsertText("x");
        m_edit->SyncFromInput();
        const int caretX = 3 + (m_edit->GetCaret() - m_edit->GetScrollOffset()) * FakeTextBackend::kAdvance;
        EXPECT_LE(caretX, usable) << "after " << i + 1 << " characters";
    }
    EXPECT_GT(m_edit->GetScrollOffset(), 0);
    m_language->OnKeyDown(plat::VK_HOME, 0);
    m_edit->SyncFromInput();
    EXPECT_EQ(m_edit->GetScrollOffset(), 0);
}

TEST_F(EditCtrlTest, ItemLinkMessageShowsTheItemWindow)
{
    MsgRecorderWindow info;
    m_host.windows[12] = &info;
    SItemInfo item;
    m_edit->SendMsg(nullptr, 98, 0, 0, reinterpret_cast<std::intptr_t>(&item), 1);
    ASSERT_EQ(info.messages.size(), 1u);
    EXPECT_EQ(info.messages[0].message, 24);
    EXPECT_EQ(info.messages[0].value1, reinterpret_cast<std::intptr_t>(&item));
    // Without an item no window is requested, so made still holds the single 12 from the first
    // message.
    m_edit->SendMsg(nullptr, 98, 0, 0, 0, 0);
    EXPECT_EQ(m_host.made, std::vector<int> { 12 });
}

TEST_F(EditCtrlTest, ShortenTextCutsToTheWidthWithAnEllipsis)
{
    UIEditCtrl bare;
    // Five characters of 6 pixels fill the 30 exactly. The dots take three of them, leaving two
    // for the text, while "abcde" below fits as it is.
    EXPECT_EQ(bare.ShortenText("abcdefghij", 30), "ab...");
    EXPECT_EQ(bare.GetHeight(), 15);
    EXPECT_EQ(bare.ShortenText("abcde", 30), "abcde");
}

} // namespace
