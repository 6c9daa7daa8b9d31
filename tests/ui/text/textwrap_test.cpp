/*
 * Checks the two line wrappers and the item id token parser they are used with. The plain wrapper
 * breaks by bytes at blanks, newlines and character boundaries; the other one also handles item
 * tokens, colour codes, bracketed groups and carriage returns. Both the language and the item
 * names come from process-wide sources, so a test that sets one has to reset it before it ends.
 */
#include "3dlib/textdc.h"
#include "ui/text/itemidtoken.h"
#include "ui/text/textwrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using WrapLines = std::vector<std::string>;

STextLanguage WrapMultiLanguage()
{
    STextLanguage language;
    language.multiLanguageInput = true;
    return language;
}

// An unknown id reads as one blank, not as an empty name.
std::string WrapBaseName(int itemId)
{
    return itemId == 501 ? "Red Potion" : " ";
}

WrapLines Wrapped(std::string_view text, int budget)
{
    WrapLines lines;
    WrapText(text, lines, budget);
    return lines;
}

WrapLines WrappedWithTokens(std::string_view text, int budget, bool breakAtCr)
{
    WrapLines lines;
    WrapTextWithItemTokens(text, lines, budget, breakAtCr);
    return lines;
}

} // namespace

TEST(TextWrap, BreaksAtBlanksNewlinesAndCharacterBoundaries)
{
    // Blanks stay at the end of the line they break, while a newline opens the next one, and a run
    // of newlines stays together there. A budget of 0 still takes one character per line,
    // otherwise the loop would never end.
    const struct {
        std::string text;
        int budget;
        WrapLines lines;
    } cases[] = {
        { "aaa bbb ccc", 5, { "aaa ", "bbb ", "ccc" } },
        { "abcdefghij", 4, { "abcd", "efgh", "ij" } },
        // The last line breaks too when it reaches the budget: at its blank run, else not at all.
        { "ab d", 4, { "ab ", "d" } },
        { "abcd", 4, { "abcd" } },
        { "ab\ncd", 10, { "ab", "\ncd" } },
        { "ab\n\ncd", 10, { "ab", "\n\ncd" } },
        // A double-byte character across the budget stays whole.
        { "abc\xB0\xA1" "de", 4, { "abc\xB0\xA1", "de" } },
        // A lone lead byte at the end stops at the end.
        { "abc\xB0", 10, { "abc\xB0" } },
        { "", 5, {} },
        { "abc", 0, { "a", "b", "c" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Wrapped(c.text, c.budget), c.lines) << c.text;
    }
}

TEST(TextWrap, FontCodesRepeatOnlyWhileOn)
{
    // This first check needs the default language, so it has to run before the source is set.
    EXPECT_EQ(Wrapped("|0Aaaa bbb", 5), (WrapLines { "|0Aaa", "a ", "bbb" }));
    SetTextLanguageSource(&WrapMultiLanguage);
    // The code counts against the budget where it stands in the text, but its repeats do not:
    // "|0Abbb" has six bytes at a budget of 5.
    EXPECT_EQ(Wrapped("|0Aaaa bbb", 5), (WrapLines { "|0Aaa", "|0Aa ", "|0Abbb" }));
    EXPECT_EQ(WrappedWithTokens("|0Aab ^ff0000cd", 5, false), (WrapLines { "|0Aab ", "^ff0000|0Acd" }));
    SetTextLanguageSource(nullptr);
}

TEST(TextWrap, TokensColourCodesGroupsAndCarriageReturns)
{
    SetItemBaseNameSource(&WrapBaseName);
    // An item token always gets a line of its own, even an empty one for id 0. Colour codes are
    // free: "Red text" has 8 characters, which fit a budget of 9 but reach one of 8 and so break
    // at the blank. A bracketed group moves whole to the next line unless it is longer than a
    // line. With breakAtCr, "\r\n" is one break and vanishes from the text.
    const struct {
        std::string text;
        int budget;
        bool breakAtCr;
        WrapLines lines;
    } cases[] = {
        { "Take ^nItemID^501 now", 40, false, { "Take ", "Red Potion", " now" } },
        { "^nItemID^0x", 40, false, { "", "x" } },
        { "^ff0000Red text", 9, false, { "^ff0000Red text" } },
        { "^ff0000Red text", 8, false, { "^ff0000Red ", "text" } },
        { "^ff0000Red text!", 8, false, { "^ff0000Red ", "text!" } },
        { "hello world [Red Potion]", 20, false, { "hello world ", "[Red Potion]" } },
        { "a\r\nb", 10, true, { "a", "b" } },
        { "\r\rb", 10, true, { "", "", "b" } },
        { "a\r\nb", 10, false, { "a\r", "\nb" } },
        { "[abcdefghijk]", 5, false, { "[abcd", "efghi", "jk]" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrappedWithTokens(c.text, c.budget, c.breakAtCr), c.lines) << c.text;
    }
    SetItemBaseNameSource(nullptr);
    // With no name source the token reads as one blank.
    EXPECT_EQ(WrappedWithTokens("^nItemID^501", 40, false), (WrapLines { "", " " }));
}

TEST(TextWrap, ItemIdTokens)
{
    // The prefix is 9 bytes and at most 9 more belong to the token, so the id cannot overflow an
    // int. Letters such as 'a' and 'b' count towards the length, but the id ends at the first of
    // them: "12ab" is 4 bytes long with id 12.
    const struct {
        std::string text;
        bool found;
        std::size_t length;
        int id;
    } cases[] = {
        { "^nItemID^501", true, 12, 501 },
        { "^nItemID^12ab", true, 13, 12 },
        { "^nItemID^", false, 0, 0 },
        { "^nItemID^x", false, 0, 0 },
        { "^nItemID^ab1", true, 12, 0 },
        { "^nItemID^12345678901234567890", true, 18, 123456789 },
    };
    for (const auto& c : cases) {
        SItemIdToken token;
        EXPECT_EQ(ParseItemIdToken(c.text, 0, token), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(token.length, c.length) << c.text;
            EXPECT_EQ(token.itemId, c.id) << c.text;
        }
    }
    SItemIdToken token;
    // Position 10 is the end of the ten-byte text.
    EXPECT_FALSE(ParseItemIdToken("^nItemID^5", 10, token));
}

TEST(TextWrap, WrappersEndOnEveryInput)
{
    // Every byte value at several budgets, with brackets, codes and tokens mixed in.
    std::string hostile;
    // Covers zero bytes and lone lead bytes too. A wrapper that fails to advance on one of them
    // would hang here.
    for (int i = 0; i < 256; ++i) {
        hostile += char(i);
        hostile += i % 3 == 0 ? "[" : (i % 5 == 0 ? "^nItemID^9" : "] ^zz");
    }
    for (int budget : { -3, 0, 1, 2, 7, 40 }) {
        for (bool cr : { false, true }) {
            const WrapLines lines = WrappedWithTokens(hostile, budget, cr);
            EXPECT_FALSE(lines.empty());
        }
        EXPECT_FALSE(Wrapped(hostile, budget).empty());
    }
    // Both ends belong to the range, so sharing the 5 is an overlap.
    EXPECT_TRUE(RangesOverlap(1, 5, 5, 9));
    EXPECT_FALSE(RangesOverlap(1, 4, 5, 9));
}
