// The multi-line edit control: wrapping with hard breaks and whole link placeholders, the
// scroll bar's rule, Enter as line break or send key, keys across CR LF and wrapped lines,
// Up/Down keeping the column, the wheel, and item links as buttons on their lines.
#include "appbase/language.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "platform/headlesswindow.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "support/manualclock.h"
#include "ui/text/itemlink.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uieditctrl3.h"
#include "ui/text/uiitemtagbutton.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Tests the multi-line edit control together with the language object, which holds the text and
// selection of the focused control. Start sets text, focus and caret and draws once, since drawing
// is what lays out the lines; the tests then send messages and draw again before they read lines,
// view or button positions. Message 0 is Enter, 7 sets the scroll position, 18 and 19 are Up and
// Down, 153 inserts link markup and 256 is a key press. Caret values are offsets into the whole
// text, where CR and LF count as one character each.
constexpr int kMultiEditItemId = 1701;

// 66 pixels wide (ten 6-pixel characters per line without the bar), four lines high.
class MultiEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_language = CreateLanguage(SLanguageConfig {});
        // The global only borrows the object that m_language owns, so TearDown clears it before
        // the members are destroyed.
        g_Language = m_language.get();
        m_parent.Create(200, 100);
        m_edit = new UIEditCtrl3;
        m_edit->Create(66, 4 * UIEditCtrl3::kDefaultLineHeight);
        m_parent.AddChild(m_edit);
    }
    void TearDown() override
    {
        // The fixture's window and edit control are still alive here; the links to them are cut
        // first, so nothing global points at them during destruction.
        m_language->AttachWindow(nullptr);
        m_host.focus = nullptr;
        g_Language = nullptr;
    }
    // Focused text with the caret at `caret`, drawn once so that the lines exist.
    void Start(const std::string& text, int caret)
    {
        m_edit->SetText(text);
        // Focus comes before the selection, because the caret is set on the language object and
        // has to apply to this control's text.
        m_host.SetFocusEdit(m_edit);
        m_language->SetSelection(caret, caret);
        Draw();
    }
    void Draw()
    {
        m_clock.SetMs(0);
        m_edit->OnDraw();
    }
    int Caret() const
    {
        int anchor = 0, caret = 0;
        m_language->GetSelection(anchor, caret);
        return caret;
    }
    void Hold(int key, bool down)
    {
        m_window.Replay({ plat::InputEvent::Key(down, key) });
        plat::WindowMessage message;
        // Draining the queue makes the window process the replayed key, so that the key counts as
        // held or released before the next step.
        while (m_window.PeekMessage(message)) { }
    }
    int EnterMessagesToParent() const
    {
        int count = 0;
        for (const auto& message : m_parent.messages) {
            // Only message 0 is counted, so other notifications to the parent do not disturb the
            // Enter checks.
            count += message.message == 0 ? 1 : 0;
        }
        return count;
    }

    FakeTextScope m_fakeText;
    ManualClock m_clock;
    ScopedClock m_clockScope { m_clock };
    FocusEditHost m_host;
    plat::HeadlessWindow m_window { plat::WindowOptions {} };
    std::unique_ptr<CLanguage> m_language;
    MsgRecorderWindow m_parent;
    UIEditCtrl3* m_edit = nullptr;
};

TEST_F(MultiEditTest, WrapsByWidthEndsLinesAtCrLfAndNeverSplitsAPlaceholder)
{
    struct SWrapCase {
        std::string text;
        std::vector<std::string> lines;
        std::vector<bool> hardBreaks;
    };
    // In the first case the CR stays at the end of its line and the LF opens the next, so the
    // lines joined together give the text back and offsets stay valid. In the second, 7 + 5 = 12
    // characters exceed the ten that fit, and the placeholder moves down whole.
    const SWrapCase cases[] = {
        { "aaaaaaaaaaaabb\r\ncc", { "aaaaaaaaaa", "aabb\r", "\ncc" }, { false, true, false } },
        { "aaaaaaa<bcd>", { "aaaaaaa", "<bcd>" }, { false, false } },
    };
    for (const SWrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        Start(c.text, 0);
        EXPECT_EQ(m_edit->GetLines(), c.lines);
        EXPECT_EQ(m_edit->GetHardBreaks(), c.hardBreaks);
        EXPECT_EQ(m_edit->TakeComposedText(), c.text);
        // The first call hands the text over and empties the control, so a second one finds
        // nothing.
        EXPECT_EQ(m_edit->TakeComposedText(), "");
    }
}

TEST_F(MultiEditTest, OneExtraLineAtTheTopShowsNoScrollBar)
{
    struct SBarCase {
        int lineCount;
        int scrollDown;
        bool shown;
    };
    // Four lines fit. Five lines at the top leave just one hidden and show no bar; six lines do,
    // and so do five once the view is scrolled by one. Without a bar the first visible line is 0.
    const SBarCase cases[] = { { 3, 0, false }, { 5, 0, false }, { 6, 0, true }, { 5, 1, true } };
    for (const SBarCase& c : cases) {
        SCOPED_TRACE(c.lineCount * 10 + c.scrollDown);
        m_edit->SetLineCount(c.lineCount);
        m_edit->SendMsg(nullptr, 7, c.scrollDown, 0, 0, 0);
        m_edit->UpdateScrollBar();
        EXPECT_EQ(m_edit->IsScrollBarShown(), c.shown);
        EXPECT_EQ(m_edit->GetFirstVisibleLine(), c.shown ? c.scrollDown : 0);
    }
}

TEST_F(MultiEditTest, EnterBreaksTheLineUnlessItIsSetToSend)
{
    // Hold changes the key state of this window, so it has to be attached for the Shift case
    // below.
    m_language->AttachWindow(&m_window);
    Start("ab", 2);
    m_edit->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_language->GetInputText(), "ab\r\n");
    EXPECT_EQ(EnterMessagesToParent(), 0);

    m_edit->SetEnterSends(true);
    m_edit->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(m_language->GetInputText(), "ab\r\n");
    EXPECT_EQ(EnterMessagesToParent(), 1);

    // With sending switched on, a held Shift turns Enter back into a line break: the text grows by
    // CR LF and the parent's count stays at 1.
    Hold(plat::VK_LSHIFT, true);
    m_edit->SendMsg(nullptr, 0, 0, 0, 0, 0);
    Hold(plat::VK_LSHIFT, false);
    EXPECT_EQ(m_language->GetInputText(), "ab\r\n\r\n");
    EXPECT_EQ(EnterMessagesToParent(), 1);
}

TEST_F(MultiEditTest, KeysWorkOnTheCaretsLineAndStepOverCrLf)
{
    const std::string broken = "abc\r\ndef";
    const std::string wrapped = "aaaaaaaaaabbbb";
    struct SKeyCase {
        const char* name;
        std::string text;
        int caret;
        int key;
        std::string after;
        int caretAfter;
    };
    // In the broken text CR is at 3, LF at 4 and "d" at 5, so no key may leave the caret at 4. In
    // the wrapped text the second line begins at 10, which is both the End of the first line and
    // the Home of the second.
    const SKeyCase cases[] = {
        { "backspace after a break joins the lines", broken, 5, plat::VK_BACK, "abcdef", 3 },
        { "left steps over CR LF", broken, 5, plat::VK_LEFT, broken, 3 },
        { "right steps over CR LF", broken, 3, plat::VK_RIGHT, broken, 5 },
        { "end stops before CR", broken, 1, plat::VK_END, broken, 3 },
        { "home goes behind LF", broken, 7, plat::VK_HOME, broken, 5 },
        { "home stays on the wrapped line", wrapped, 12, plat::VK_HOME, wrapped, 10 },
        { "end stays on the wrapped line", wrapped, 2, plat::VK_END, wrapped, 10 },
        { "other keys are ignored", broken, 1, 'Q', broken, 1 },
    };
    for (const SKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.text, c.caret);
        // The key message returns 3 even for a key the control ignores.
        EXPECT_EQ(m_edit->SendMsg(nullptr, 256, c.key, 0, 0, 0), 3);
        if (c.key == plat::VK_BACK) {
            m_language->OnChar('\b', 0); // the character the key then brings
        }
        EXPECT_EQ(m_language->GetInputText(), c.after);
        EXPECT_EQ(Caret(), c.caretAfter);
    }
}

TEST_F(MultiEditTest, UpAndDownKeepTheColumnAndUndoEachOther)
{
    // The lines start at 0, 10 and 20, so offset 13 is column 3 of the middle line. Going down,
    // column 3 would be 23, past the end at 22. The last Up returns to 13 and not 12, which shows
    // that the wanted column is remembered and not taken from the shortened position.
    Start("abcdefghijklmnopqrstuv", 13);
    const auto move = [&](int message) {
        m_edit->SendMsg(nullptr, message, 0, 0, 0, 0);
        return Caret();
    };
    EXPECT_EQ(move(18), 3);
    EXPECT_EQ(move(18), 3); // nothing above the first line
    EXPECT_EQ(move(19), 13);
    EXPECT_EQ(move(19), 22); // the short last line: its end
    EXPECT_EQ(move(19), 22);
    EXPECT_EQ(move(18), 13); // the same count back
}

TEST_F(MultiEditTest, TheWheelScrollsThreeLinesAndStopsTheViewFollowingUntilAKey)
{
    m_edit->SendMsg(nullptr, 7, 1, 0, 0, 0);
    m_edit->OnWheel(-120);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 0); // no bar, no scrolling

    Start("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9", 0);
    m_edit->SendMsg(nullptr, 256, plat::VK_END, 0, 0, 0);
    // Eight lines of three characters and the final "9" make 25, the end of the text. The second
    // draw is needed because the view follows the caret only after the lines are laid out; nine
    // lines in a view of four then start at 5.
    m_language->SetSelection(25, 25);
    Draw();
    Draw();
    ASSERT_TRUE(m_edit->IsScrollBarShown());
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 5);

    m_edit->OnWheel(120);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 2);
    Draw();
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 2);
    m_edit->OnWheel(120);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 0);

    // The caret is already at the end, so the key moves nothing; it only makes the view follow the
    // caret again.
    m_edit->SendMsg(nullptr, 256, plat::VK_END, 0, 0, 0);
    Draw();
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 5);

    // After an Up move, a caret below the scrolled view is brought back into it.
    m_edit->SendMsg(nullptr, 18, 0, 0, 0, 0);
    Draw();
    m_edit->OnWheel(120);
    ASSERT_EQ(m_edit->GetFirstVisibleLine(), 2);
    m_edit->SendMsg(nullptr, 256, plat::VK_HOME, 0, 0, 0);
    Draw();
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 4); // the caret's line 7 is the last one shown
}

// Typing in a line reached with Up keeps the view on that line: the view shows the last lines
// only for typing that never moved up or down.
TEST_F(MultiEditTest, TypingAfterUpKeepsTheEditedLineInView)
{
    Start("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", 29);
    Draw();
    ASSERT_EQ(m_edit->GetFirstVisibleLine(), 6);
    for (int i = 0; i < 4; ++i) {
        m_edit->SendMsg(nullptr, 18, 0, 0, 0, 0);
        Draw();
    }
    ASSERT_EQ(m_edit->GetCaretLine(), 5);
    ASSERT_EQ(m_edit->GetFirstVisibleLine(), 5);
    m_edit->SendMsg(nullptr, 256, 'A', 0, 0, 0);
    m_language->OnChar('a', 0);
    Draw();
    EXPECT_EQ(m_language->GetInputText().substr(15, 3), "6a\r");
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 5);

    m_edit->SendMsg(nullptr, 19, 0, 0, 0, 0);
    Draw();
    m_language->InsertText("\r\n\r\n\r\n\r\n");
    Draw();
    EXPECT_EQ(m_edit->GetCaretLine(), 10);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 7) << "lines typed below the view bring it down";
}

// In a body as in a single line, a bracket deleted next to the caret takes the whole
// navigation placeholder and its button.
TEST_F(MultiEditTest, ABrokenNavigationPlaceholderGoesWholeWithItsButton)
{
    // The wider control holds the 16 characters on one line, so wrapping plays no part here.
    m_edit->Resize(126, 2 * UIEditCtrl3::kDefaultLineHeight);
    const std::string markup = "<NAVIL>town" + CTagMgr::EncodeBase62(5) + CTagMgr::EncodeBase62(7) + "</NAVIL>";
    m_edit->SetText("ab ");
    m_edit->SendMsg(nullptr, 153, reinterpret_cast<std::intptr_t>(markup.c_str()), 0, 0, 0);
    const std::string text = m_edit->GetText() + " cd";
    ASSERT_EQ(text, "ab <town 5,7> cd");
    // Offset 13 is just behind the placeholder's closing bracket: 3 characters before it and 10 in
    // it. Setting the same plain text again keeps the button, as the assertion below confirms.
    Start(text, 13);
    ASSERT_EQ(m_edit->GetLinkButtons().size(), 1u);
    m_edit->SendMsg(nullptr, 256, plat::VK_BACK, 0, 0, 0);
    // The character deletes the bracket, and after the draw the rest of the placeholder and its
    // button are gone. The two spaces around it remain.
    m_language->OnChar('\b', 0);
    Draw();
    EXPECT_EQ(m_language->GetInputText(), "ab  cd");
    EXPECT_EQ(m_edit->GetText(), "ab  cd");
    EXPECT_TRUE(m_edit->GetLinkButtons().empty());
    EXPECT_EQ(m_edit->TakeComposedText(), "ab  cd");
}

TEST_F(MultiEditTest, ItemLinksGetAButtonOnTheirLineAndTakeANewColour)
{
    SetDefaultItemRecords();
    // The link's shown name comes from the item table, so the record must exist before the text is
    // set.
    GetItemTable()[kMultiEditItemId].m_identifiedName = "Bow";
    SItemInfo bow;
    bow.SetItemId(kMultiEditItemId);
    const std::string link = "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(bow)) + "</ITEML>";

    // The second link has a body that cannot be read and disappears from the text without leaving
    // a placeholder or a button.
    m_edit->SetText("abc\r\nxy" + link + "<ITEML>bad</ITEML>");
    EXPECT_EQ(m_edit->GetText(), "abc\r\nxy<Bow>");
    const auto& lines = m_edit->GetItemButtonLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    UIItemTagButton* button = lines[0][0];
    EXPECT_EQ(button->GetDisplayText(), "<Bow>");
    EXPECT_EQ(button->GetRowIndex(), 1);
    EXPECT_EQ(button->GetXOffset(), 12);
    EXPECT_EQ(button->GetCurrentColor(), UIEditCtrl3::kItemLinkColor);

    Draw();
    EXPECT_EQ(button->GetX(), 3 + 12 - 1);
    EXPECT_EQ(button->GetY(), UIEditCtrl3::kDefaultLineHeight);

    const int width = button->GetWidth();
    // The new colour applies to the existing button at once, without a draw, and must not change
    // its text, width or place.
    m_edit->SetItemLinkColor(0xD630A9);
    EXPECT_EQ(button->GetCurrentColor(), 0xD630A9u);
    EXPECT_EQ(button->GetDisplayText(), "<Bow>");
    EXPECT_EQ(button->GetWidth(), width);
    EXPECT_EQ(button->GetX(), 3 + 12 - 1);

    // A new text takes the old text's buttons away.
    m_edit->SetText(link + "a");
    ASSERT_EQ(m_edit->GetItemButtonLines().size(), 1u);
    EXPECT_EQ(m_edit->GetItemButtonLines()[0][0]->GetRowIndex(), 0);

    // The mail bodies draw their lines a pixel lower, and their links with them.
    for (const int id : { 487, 474 }) {
        // The id is set before the text and the draw, so that the button is made and placed under
        // the new id.
        m_edit->SetId(id);
        m_edit->SetText("abc\r\nxy" + link);
        Draw();
        EXPECT_EQ(m_edit->GetItemButtonLines()[0][0]->GetY(), UIEditCtrl3::kDefaultLineHeight + 1) << id;
    }
    m_edit->SetText("plain");
    EXPECT_TRUE(m_edit->GetItemButtonLines().empty());
    // The buttons must leave the child list too, not just the control's own list of links.
    EXPECT_EQ(m_edit->Children().size(), 1u); // the scroll bar
    ClearItemTables();
}

TEST_F(MultiEditTest, ANavigationLinkSitsOnItsLineAndComposesAsItsMarkup)
{
    m_edit->Resize(126, 2 * UIEditCtrl3::kDefaultLineHeight);
    const std::string markup = "<NAVIL>town" + CTagMgr::EncodeBase62(5) + CTagMgr::EncodeBase62(7) + "</NAVIL>";
    m_edit->SetText("ab\r\ncd");
    m_edit->SendMsg(nullptr, 153, reinterpret_cast<std::intptr_t>(markup.c_str()), 0, 0, 0);
    ASSERT_EQ(m_edit->GetLinkButtons().size(), 1u);
    const std::string text = m_edit->GetText();
    Draw();
    ASSERT_EQ(m_edit->GetLines().size(), 2u);
    UIWindow* button = m_edit->GetLinkButtons()[0];
    EXPECT_EQ(button->GetX(), 3 + 12 - 1);
    EXPECT_EQ(button->GetY(), UIEditCtrl3::kDefaultLineHeight);
    const std::string composed = m_edit->TakeComposedText();
    EXPECT_EQ(composed.substr(0, 6), "ab\r\ncd");
    EXPECT_NE(composed.find(markup), std::string::npos) << composed;
    // The first bracket after the typed text has to be the markup's own; a placeholder left in
    // front of it would be found earlier.
    EXPECT_EQ(composed.find('<', 6), composed.find(markup)) << text;

    m_edit->SetText(text + "\r\n1\r\n2\r\n3");
    m_host.SetFocusEdit(m_edit);
    m_language->SetSelection(int(m_language->GetInputText().size()), int(m_language->GetInputText().size()));
    Draw(); // the view follows the caret after the lines are laid out
    Draw();
    ASSERT_GT(m_edit->GetFirstVisibleLine(), 1);
    EXPECT_EQ(button->GetX(), -100);
}

} // namespace
