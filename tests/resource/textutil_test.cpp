/*
 * Pins the exact results of the text helpers and the tokenizer, mostly through tables of input and
 * expected output. The helpers cover number and hex conversion, escapes, case changes in
 * double-byte text, formatting and the clipboard. The clipboard goes through a replaceable writer,
 * which its test must take out again. The tokenizer tests split single lines first and then read a
 * stream line by line.
 */
#include "resource/textutil.h"
#include "resource/tokenizer.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(TextUtil, DigitGrouping)
{
    EXPECT_EQ(FormatNumberWithCommas(1234), "1,234");
    EXPECT_EQ(FormatNumberWithCommas(123), "123");
    EXPECT_EQ(FormatNumberWithCommas(1234567), "1,234,567");
    EXPECT_EQ(FormatNumberWithCommas(0), "0");
    EXPECT_EQ(FormatNumberWithCommas(-1234), "-1,234");
    EXPECT_EQ(FormatNumberWithCommas(-123), "-123");
    EXPECT_EQ(FormatNumberWithCommas64(12345678901), "12,345,678,901");
    // The lowest 64-bit value has no positive counterpart, so grouping cannot rely on simply
    // negating the number first.
    EXPECT_EQ(FormatNumberWithCommas64(INT64_MIN), "-9,223,372,036,854,775,808");
}

TEST(TextUtil, ParseNumberText)
{
    // At most nine digits count, and commas are not among them: both "123456789012" and
    // "12,345,678,901" stop at 123456789.
    const std::pair<const char*, int> cases[] = {
        { "1,234", 1234 },
        { "123456789012", 123456789 },
        { "-12", -12 },
        { "-1,234", 1234 },
        { "7", 7 },
        { "", 0 },
        { "12,345,678,901", 123456789 },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParseNumberText(text), value) << text;
    }
}

TEST(TextUtil, HexTextToInt)
{
    // The value keeps the last eight hex digits, so the leading 1 of "0x123456789" is shifted out,
    // and 0xffffffff wraps to -1. A character that is no hex digit adds nothing, as in "0xZ1".
    const std::pair<const char*, int> cases[] = {
        { "0x1F", 31 },
        { "0xZ1", 1 },
        { "0x", 0 },
        { "", 0 },
        { "0xffffffff", -1 },
        { "0x123456789", 0x23456789 },
        { "0xAbC", 0xABC },
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(HexTextToInt(text), value) << text;
    }
}

TEST(TextUtil, BytesUnescapeAndFind)
{
    EXPECT_EQ(BytesToHexList("A\xB0"), "0x41, 0xb0"); // no entry for the end of a text
    EXPECT_EQ(BytesToHexList("\x7F"), "0x7f");
    EXPECT_EQ(BytesToHexList(""), "0x00");
    EXPECT_EQ(BytesToHexList(nullptr), "");

    std::string text = "one\\ntwo\\r\\nsay \\\"hi\\\"";
    UnescapeText(text);
    EXPECT_EQ(text, "one\ntwo\r\nsay \"hi\"");

    const char* name = "data\\a.b.spr";
    EXPECT_STREQ(FindLastChar(name, '.'), ".spr");
    EXPECT_EQ(FindLastChar(name, '#'), nullptr);
}

TEST(TextUtil, CaseChangesSkipTheSecondByteOfDoubleByteCharacters)
{
    // 0x41 and 0x5A are the letters A and Z when alone, but here they follow a lead byte and must
    // stay. The literal is split because the hex escape would otherwise take the C as a further
    // digit.
    std::string text = "AB\xC7\x41Z\xB0\x5A"
                       "C";
    MakeLowerMbcs(text);
    EXPECT_EQ(text,
        "ab\xC7\x41z\xB0\x5A"
        "c");

    std::vector<std::string> texts = { "Ab\x81"
                                       "a",
        "xY" };
    MakeUpperMbcs(texts);
    EXPECT_EQ(texts,
        (std::vector<std::string> { "AB\x81"
                                    "a",
            "XY" }));
    MakeLowerMbcs(texts);
    EXPECT_EQ(texts,
        (std::vector<std::string> { "ab\x81"
                                    "a",
            "xy" }));
}

TEST(TextUtil, FormatAndClipboard)
{
    std::string out;
    EXPECT_EQ(FormatStdString(out, "%s-%d", std::string(5000, 'x').c_str(), 7).size(), 5002u);
    EXPECT_EQ(out.substr(4998), "xx-7");

    EXPECT_FALSE(CopyTextToClipboard("text"));
    // Static, so that the lambda can write to it without a capture.
    static std::string copied;
    SetClipboardWriter([](std::string_view text) {
        copied = text;
        return true;
    });
    // An empty text is refused even with a writer installed.
    EXPECT_FALSE(CopyTextToClipboard(""));
    EXPECT_TRUE(CopyTextToClipboard("\xC7\xD1"));
    EXPECT_EQ(copied, "\xC7\xD1");
    SetClipboardWriter(nullptr);
}

TEST(Tokenizer, SplitsAtWhiteSpaceAndStopsAtComments)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        { "   first\t\tsecond //comment", { "first", "second" } },
        { "word//x", {} },
        { "a b//c d", { "a" } },
        { "\xB0\xA1 \xB0\xA2", { "\xB0\xA1", "\xB0\xA2" } },
        { "", {} },
        { "tail  ", { "tail" } },
        { "x\r\n", { "x" } },
    };
    CTokenizer tokenizer;
    for (const auto& [line, words] : cases) {
        tokenizer.Split(line);
        EXPECT_EQ(tokenizer.Words(), words) << line;
    }
    tokenizer.Split(std::string(2000, 'w'));
    ASSERT_EQ(tokenizer.Words().size(), 1u);
    EXPECT_EQ(tokenizer.Words()[0].size(), CTokenizer::kMaxWordBytes);
}

TEST(Tokenizer, ReadsLineByLine)
{
    std::istringstream in("one two\n\nthree\n");
    CTokenizer tokenizer;
    ASSERT_TRUE(tokenizer.ReadLine(in));
    EXPECT_EQ(tokenizer.Words(), (std::vector<std::string> { "one", "two" }));
    ASSERT_TRUE(tokenizer.ReadLine(in));
    // A blank line is still a line: the read succeeds with no words, and only the end of the input
    // gives false.
    EXPECT_TRUE(tokenizer.Words().empty());
    ASSERT_TRUE(tokenizer.ReadLine(in));
    EXPECT_EQ(tokenizer.Words(), (std::vector<std::string> { "three" }));
    EXPECT_FALSE(tokenizer.ReadLine(in));
}
