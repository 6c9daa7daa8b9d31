// Window text on the fixed-advance text job: placement, colour codes, markup and line breaking.
#include "ui/window/uitext.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <list>

namespace {

// Checks where window text lands, in which colour and in how many pieces, by reading the calls
// that the fake text backend logs. At height 12 a plain character is 6 pixels wide and a bold one
// 8, so the expected positions and line breaks can be worked out by hand. The log grows through a
// test and is cleared between steps. Colours are held as 0x00BBGGRR, while the codes inside the
// text spell red first. The markup functions are static and need neither window nor backend.
constexpr std::uint32_t kWhite = 0x00FFFFFF;

// m_text is declared before m_window, so the fake backend is in place before the window exists and
// outlives it. TearDown takes back the language source and the link converter, which are set
// outside the window and would otherwise still act in the next test.
class UIWindowText : public testing::Test {
protected:
    void SetUp() override { m_window.Create(200, 100); }
    void TearDown() override
    {
        SetTextLanguageSource(nullptr);
        SetNaviLinkConverter(nullptr);
    }
    std::vector<STextCall>& Log() { return FakeTextBackend::Log(); }
    // x and text of each call.
    std::vector<std::pair<int, std::string>> Placed()
    {
        std::vector<std::pair<int, std::string>> placed;
        for (const STextCall& call : Log()) {
            placed.emplace_back(call.x, call.text);
        }
        return placed;
    }

    FakeTextScope m_text;
    UIWindow m_window;
};

using Placement = std::vector<std::pair<int, std::string>>;

// Passed by address as the language source; a test that does not install it runs with the default
// language.
STextLanguage MultiLanguage()
{
    STextLanguage language;
    language.multiLanguageInput = true;
    return language;
}

} // namespace

TEST_F(UIWindowText, PlacementOfTheDrawingVariants)
{
    // The half is kept until the end: 10 - 1.5 = 8.5 becomes 8 and -10 - 1.5 = -11.5 becomes -11.
    // Halving in whole numbers first would give 9 for the first.
    m_window.TextOutCentered(10, 0, "abcd", 21, 0, 12, 0); // 10 + (21 - 24) / 2 = 8.5
    m_window.TextOutCentered(-10, 0, "abcd", 21, 0, 12, 0); // truncated toward zero
    m_window.TextOutCentered(10, 0, "abcdefgh", 0, 0, 12, 0); // width 0: at x
    // Only two characters are drawn, yet the start goes by all six: 100 - 36 = 64.
    m_window.TextOutRightAligned(100, 0, "abcdef", 2, 0, 12, 0); // the whole text's width
    EXPECT_EQ(Placed(), (Placement { { 8, "abcd" }, { -11, "abcd" }, { 10, "abcdefgh" }, { 64, "ab" } }));

    Log().clear();
    // The start again goes by the whole text, 10 + (40 - 36) / 2 = 12. The four outline copies
    // come first, left, right, above and below, and the text itself last so that it lies on top.
    m_window.TextOutCenteredWithOutline(10, 5, "abcdef", 40, 2, 0x11, 0x22, 0, 12);
    ASSERT_EQ(Log().size(), 5u);
    const int expected[5][3] = { { 11, 5, 0x22 }, { 13, 5, 0x22 }, { 12, 4, 0x22 }, { 12, 6, 0x22 }, { 12, 5, 0x11 } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Log()[i].x, expected[i][0]) << i;
        EXPECT_EQ(Log()[i].y, expected[i][1]) << i;
        EXPECT_EQ(Log()[i].color, std::uint32_t(expected[i][2])) << i;
        EXPECT_EQ(Log()[i].text, "ab");
    }

    Log().clear();
    m_window.TextOutDoubled(20, 0, "abc", 0x1, 0x2, 2, 0, 12);
    ASSERT_EQ(Log().size(), 2u);
    // The second copy lies one pixel to the left in the second colour, and the length of 2 cuts it
    // as well.
    EXPECT_EQ(Log()[1].x, 19);
    EXPECT_EQ(Log()[1].color, 0x2u);
    EXPECT_EQ(Log()[1].text, "ab");

    Log().clear();
    m_window.SetOpaqueTextBackground(true, 0x333333);
    m_window.TextOutWithOutline(0, 0, "a", 0, 1, 2, 0, 12);
    // The opaque background reaches the last call of an outlined text but not that of a shadowed
    // one. The shadow is the call before the text, one pixel to the right.
    EXPECT_TRUE(Log().back().opaque);
    m_window.TextOutWithShadow(5, 5, "a", 0, 1, 2, 0, 12);
    EXPECT_FALSE(Log().back().opaque);
    EXPECT_EQ(Log()[Log().size() - 2].x, 6);
}

TEST_F(UIWindowText, VerticalTextStartsAfterTheFirstCharsetTag)
{
    m_window.TextOutVertical(10, 0, "|81abc", 0, 0, 12, 0);
    // Without a multi-language source the tag "|81" is ordinary text, so all six characters are
    // drawn. With the source installed the tag is skipped and three remain, 12 pixels apart.
    EXPECT_EQ(Log().size(), 6u);
    Log().clear();
    SetTextLanguageSource(&MultiLanguage);
    m_window.TextOutVertical(10, 0, "|81abc", 0, 0, 12, 0);
    ASSERT_EQ(Log().size(), 3u);
    EXPECT_EQ(Log()[0].text, "a");
    EXPECT_EQ(Log()[2].y, 24);
    EXPECT_EQ(m_window.GetVerticalTextHeight("abc", 0, 0, 12), 36);
    EXPECT_EQ(m_window.GetVerticalTextHeight({}, 0, 0, 12), 0);
    // Filled with 5s so that the 0 shows the empty text really wrote its extent.
    STextSize size { 5, 5 };
    EXPECT_EQ(m_window.GetTextExtent(size, "", 0, 0, 12).cx, 0);
    // A length of 2 measures two characters, 2 * 6 = 12, while a length of 0 takes the whole text.
    EXPECT_EQ(m_window.GetTextWidth("abc", 2, 0, 12), 12);
    EXPECT_EQ(m_window.GetTextHeight("abc", 0, 0, 14), 14);
}

TEST_F(UIWindowText, ColourCodes)
{
    std::uint32_t color = kWhite;
    // The colour goes in and out: it starts the text and returns as the last code left it, so a
    // following call can carry on. "red" is 18 pixels wide, which is where "green" starts, and the
    // codes take no room.
    m_window.TextOutColored(0, 0, "^ff0000red^00ff00green", 0, color, 0, 12, false);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].color, 0x000000FFu);
    EXPECT_EQ(Log()[1].color, 0x0000FF00u);
    EXPECT_EQ(Log()[1].x, 18);
    EXPECT_EQ(color, 0x0000FF00u);

    struct SCase {
        std::string_view text;
        std::vector<std::string> drawn;
    };
    const SCase cases[] = {
        { "x^1234y", { "x^1234y" } }, // four digits: text
        { "^_^hi", { "^_^hi" } }, { "^ff0000^00ff00", {} }, // codes only
        { "\x81^123456", { "\x81^123456" } }, // 0x5E as a trail byte is no caret
    };
    for (const SCase& c : cases) {
        Log().clear();
        // Set back for each case because a code changes it, as the third case does. The last case
        // holds no real code, so white has to survive it.
        color = kWhite;
        m_window.TextOutColored(0, 0, c.text, 0, color, 0, 12, false);
        std::vector<std::string> drawn;
        for (const STextCall& call : Log()) {
            drawn.push_back(call.text);
        }
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
    EXPECT_EQ(color, kWhite);

    std::uint32_t upper = 0, lower = 0;
    // The result is the code's length, a caret and six digits; 0 means that no code stands there.
    EXPECT_EQ(UIWindow::ParseColorCode("^FF8000", 0, upper), 7u);
    UIWindow::ParseColorCode("^ff8000", 0, lower);
    EXPECT_EQ(upper, 0x000080FFu);
    EXPECT_EQ(lower, upper);
    EXPECT_EQ(UIWindow::ParseColorCode("^12", 0, upper), 0u); // short: refused
    // The limit of 6 cuts off the last digit, so there is no code and the limit itself comes back
    // as "not found".
    EXPECT_EQ(UIWindow::FindColorCode("^123456", 0, 6), 6u);
    EXPECT_EQ(UIWindow::FindColorCode("ab\xB0", 0, 3), 3u); // a lead byte at the end stays inside
    EXPECT_EQ(UIWindow::FindColorCode("a^123456", 0, 8), 1u);
    // Six characters after a caret are not enough; they must be hex digits, so "^zzzzzz" stays.
    EXPECT_EQ(UIWindow::RemoveColorCodes("a^123456b^zzzzzzc"), "ab^zzzzzzc");

    Log().clear();
    color = kWhite;
    // The length counts bytes: 3 splits the two-byte character, and the piece is drawn as it is.
    // The shadow goes first, one pixel to the right.
    m_window.TextOutColored(0, 0, "ab\xB0\xA1^123456", 3, color, 0, 12, true);
    EXPECT_EQ(Placed(), (Placement { { 1, "ab\xB0" }, { 0, "ab\xB0" } }));
    EXPECT_EQ(Log()[0].color, 0u); // the black shadow

    Log().clear();
    m_window.TextOutColoredRightToLeft(100, 0, "ab^ff0000cd", 0, color, 0, 12);
    // Each run ends where the one before it began: 100 - 12 = 88, then 88 - 12 = 76.
    EXPECT_EQ(Placed(), (Placement { { 88, "ab" }, { 76, "cd" } }));
    EXPECT_EQ(color, 0x000000FFu);

    Log().clear();
    m_window.TextOutColoredWithOutline(0, 0, "a^00ff00b", 0, color, 0x5, 0, 12, false);
    // Each run brings four outline calls and the text, so two runs make 10 and the last is the "b"
    // itself in its new colour.
    ASSERT_EQ(Log().size(), 10u);
    EXPECT_EQ(Log()[9].x, 6);
    EXPECT_EQ(Log()[9].color, 0x0000FF00u);
}

TEST(UIWindowMarkup, StrippingAndCollecting)
{
    struct SCase {
        std::string text;
        std::string stripped;
    };
    // An opening tag pairs with the nearest closing tag after it. In the second case the inner
    // opening tag is therefore plain text, and so is the closing tag left over at the end.
    const SCase items[] = {
        { "x<ITEM>Sword</ITEM>y<ITEM>Bow</ITEM>z", "xSwordyBowz" },
        { "a<ITEM>b<ITEM>c</ITEM>d</ITEM>", "ab<ITEM>cd</ITEM>" }, // no nesting
        { "a<ITEM>b", "a<ITEM>b" }, // unclosed: the rest stays text
        { "a<ITEM>b</ITEM>c<ITEM>d", "abc<ITEM>d" },
    };
    for (const SCase& c : items) {
        EXPECT_EQ(UIWindow::StripItemTag(c.text), c.stripped) << c.text;
    }
    EXPECT_EQ(UIWindow::StripNaviTag("a</NAVI>b"), "a</NAVI>b");
    // The info tag loses its content too, whereas the other tags give up only their marks and keep
    // the words between.
    EXPECT_EQ(UIWindow::StripInfoTag("<NAVI>T<INFO>m,1,2</INFO></NAVI>"), "<NAVI>T</NAVI>");
    EXPECT_EQ(UIWindow::StripInfoTag("a</INFO>b<INFO>c</INFO>d"), "a</INFO>bd");
    EXPECT_EQ(UIWindow::StripInfoTag("a<INFO>b"), "a<INFO>b");
    EXPECT_EQ(UIWindow::StripQuestTag("<QUEST>q</QUEST>"), "q");
    EXPECT_EQ(UIWindow::StripTipboxTag("<TIPBOX>t</TIPBOX>"), "t");
    EXPECT_EQ(UIWindow::StripUrlTag("<URL>u</URL>"), "u");

    std::vector<STagLink> links;
    UIWindow::CollectNaviLinks("Go to <NAVI>Town<INFO>map,10,20</INFO></NAVI> and <NAVI>Gate</NAVI>.", links);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].position, 6);
    EXPECT_EQ(links[0].text, "Town");
    EXPECT_EQ(links[0].info, "map,10,20");
    // Positions count in the text as shown, without tags or info: "Go to Town and " is 15
    // characters long.
    EXPECT_EQ(links[1].position, 15);
    EXPECT_EQ(links[1].text, "Gate");
    EXPECT_EQ(links[1].info, "");
    UIWindow::CollectUrlLinks("<URL>a</URL><URL>open", links);
    UIWindow::CollectTipboxLinks("none", links);
    // Collecting adds to the list and does not empty it: the two navi links stay, the closed URL
    // makes the third, and the text without a link leaves them alone.
    EXPECT_EQ(links.size(), 3u); // the unclosed link adds nothing

    // Closing tags alone do not count, nor does the info tag. The long form with an L is known for
    // items but not for navi links.
    for (std::string_view no : { "</ITEM>", "<NAVIL>", "<INFO>", "" }) {
        EXPECT_FALSE(UIWindow::HasMarkupTag(no)) << no;
    }
    for (std::string_view yes : { "<ITEML>", "x<QUEST>", "<URL>" }) {
        EXPECT_TRUE(UIWindow::HasMarkupTag(yes)) << yes;
    }
}

TEST_F(UIWindowText, ShortenedTexts)
{
    EXPECT_EQ(m_window.GetShortenedText(24, "abcd", 0, 12, false), "abcd");
    // Even when nothing fits, the first character is kept before the dots. ShortenTextToWidth
    // below gives the whole text back instead.
    EXPECT_EQ(m_window.GetShortenedText(3, "a", 0, 12, false), "a...");
    // The dots count towards the width: three characters and three dots take 36 of the 40 pixels,
    // and a fourth character would need 42.
    EXPECT_EQ(m_window.GetShortenedText(40, "abcdefgh", 0, 12, false), "abc...");

    RecordingHost host;
    host.convertTags = true;
    SetNaviLinkConverter([](std::string_view text) { return std::string(text) + "?"; });
    // The converter runs last, since its "?" stands behind the "!". The tags and the info are gone
    // by then, and the quest's text remains.
    EXPECT_EQ(m_window.GetShortenedText(200, "<NAVI>T<INFO>m</INFO></NAVI><QUEST>q</QUEST>", 0, 12, false), "Tq!?");

    EXPECT_EQ(m_window.ShortenTextToWidth("abcdef", 20, 0, 12, false), "abcdef"); // nothing fits
    // The dots use 18 of the 30 pixels, and the 12 left hold two characters. At 20 only 2 pixels
    // are left, too few for one.
    EXPECT_EQ(m_window.ShortenTextToWidth("abcdef", 30, 0, 12, false), "ab...");
    EXPECT_EQ(m_window.ShortenTextToWidth("abcdef", 36, 0, 12, false), "abcdef");

    // A cut never splits a two-byte character: at 5 bytes the half pair is dropped. The first
    // character is kept whole even when it is longer than the limit.
    EXPECT_EQ(TruncateToBytes("\xB0\xA1\xB0\xA2\xB0\xA3", 5), "\xB0\xA1\xB0\xA2");
    EXPECT_EQ(TruncateToBytes("\xB0\xA1", 1), "\xB0\xA1");
    EXPECT_EQ(TruncateToBytes("abc", 5), "abc");
}

TEST_F(UIWindowText, FormattedTextBreaksAndDraws)
{
    EXPECT_EQ(m_window.GetFormattedTextWidth("^babcd^/befghi", 0, 12, false), 4 * 8 + 5 * 6);
    // The line marker and the colour code take no width, and the marker does not start a new
    // measurement: all three letters count, 3 * 6 = 18.
    EXPECT_EQ(m_window.GetFormattedTextWidth("a\\nb^ff0000c", 0, 12, false), 18);

    struct SCase {
        std::string text;
        int width;
        std::list<std::string> lines;
    };
    // A colour is repeated at the start of the next line after a wrap or a real newline, but not
    // after the written \n marker. Bold is not repeated: the second line of "^babc^/bd" starts
    // with a bare "c".
    const SCase cases[] = {
        { "^ff0000abcdef", 24, { "^ff0000abcd", "^ff0000ef" } }, // the colour goes on
        { "^ff0000ab\\ncd", 100, { "^ff0000ab", "cd" } }, // not after the marker
        { "^ff0000ab\ncd", 100, { "^ff0000ab", "^ff0000cd" } },
        { "ab\ncd\n", 100, { "ab", "cd" } }, // no empty last line
        { "^babc^/bd", 16, { "^bab", "c^/bd" } }, { "", 10, {} },
        { "abc", 0, { "abc" } }, // width 0: the text's own width
    };
    std::list<std::string> lines;
    for (const SCase& c : cases) {
        // The list is not cleared between cases, so the call has to replace its contents; the
        // empty text would otherwise show the lines of the case before.
        m_window.BreakFormattedText(c.text, lines, c.width, 0, 12, false);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    m_window.BreakText("ab", lines, 0, 0, 12, false);
    // Here a width of 0 is taken literally: no character fits, so a break comes before each one
    // and the first line is empty. BreakText also leaves "^b" in place as text.
    EXPECT_EQ(lines, (std::list<std::string> { "", "a", "b" }));
    m_window.BreakText("ab^bc\\nd", lines, 100, 0, 12, false);
    EXPECT_EQ(lines, (std::list<std::string> { "ab^bc", "d" }));

    // Three lines of 12 and two gaps of 3 make 36 + 6 = 42; no gap follows the last line.
    EXPECT_EQ(m_window.TextOutMultiLine(0, 0, "ab\ncd\nef", 100, 3, 0, 0, 12, 0, false), 42);
    EXPECT_EQ(m_window.TextOutMultiLine(0, 0, "", 100, 3, 0, 0, 12, 0, false), 0);

    Log().clear();
    m_window.TextOutFormattedLine(5, 0, "abcdefghij", 100, 6, 0, 12, 0, false);
    // The text is 60 wide, so it is centred at 5 + (100 - 60) / 2 = 25. In the next call it ends
    // at x instead, 50 - 12 = 38, one call for each character.
    EXPECT_EQ(Log().front().x, 25);
    Log().clear();
    m_window.TextOutFormattedLine(50, 0, "^ff0000ab", 0, 2, 0, 12, 0, false);
    EXPECT_EQ(Placed(), (Placement { { 38, "a" }, { 44, "b" } }));
    EXPECT_EQ(Log().front().color, 0xFFu);
    Log().clear();
    m_window.TextOutFormattedLine(0, 0, "abcdef", 10, 0, 0, 12, 0, false);
    EXPECT_EQ(Log().size(), 2u); // the character crossing the width is drawn, then it stops
}

TEST_F(UIWindowText, WrappingIntoLineVectors)
{
    std::vector<std::string> lines;
    // Runs parallel to the lines: true where a carriage return ended the line, which also stays in
    // its text, and false where the width or the end of the text did.
    std::vector<bool> ends;
    m_window.WrapTextLines("ab\rcdefgh", lines, ends, 24);
    EXPECT_EQ(lines, (std::vector<std::string> { "ab\r", "cdef", "gh" }));
    EXPECT_EQ(ends, (std::vector<bool> { true, false, false }));
    lines.clear();
    ends.clear();
    m_window.WrapTextLines("abc", lines, ends, 3); // wider than the width: one character a line
    EXPECT_EQ(lines, (std::vector<std::string> { "a", "b", "c" }));

    struct SCase {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // "[abcd]" takes 36 pixels: at 40 it moves to the next line in one piece, at 30 it cannot fit
    // anywhere and is split after five characters like plain text.
    const SCase cases[] = {
        { "ab\r\ncd", 100, { "ab", " ", "cd" } }, { "xx [abcd]", 40, { "xx ", "[abcd]" } }, // the name moves on whole
        { "xx [abcd]", 30, { "xx [a", "bcd]" } }, // unless it alone is too wide
        { "^ff0000abcdefghij", 60, { "^ff0000abcdefghij" } }, // the code takes no width
        { "abc", 3, {} }, // nothing fits: the attempts run out
    };
    for (const SCase& c : cases) {
        lines.clear();
        m_window.WrapColoredText(c.text, lines, c.width);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    std::string many;
    for (int i = 0; i < 1100; ++i) {
        many += "a\n";
    }
    lines.clear();
    m_window.WrapColoredText(many, lines, 100);
    // 1100 short lines go in and 1001 come out: the wrapping stops at a fixed limit and leaves the
    // rest of the text out.
    EXPECT_EQ(lines.size(), 1001u);
}
