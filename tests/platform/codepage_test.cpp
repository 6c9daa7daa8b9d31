/*
 * Checks conversions between legacy code pages, UTF-8 and UTF-16 by comparing exact bytes, and
 * checks stepping through multi-byte text and validating UTF-8. The tables print the offending
 * bytes through Hex when a case fails. The narrow Korean literals stand for CP949 input, so the
 * results depend on the character set the compiler gives them. The ANSI code page is state kept
 * between calls, so the order of the calls that set it matters.
 */
#include "nlib/sourcecharset.h"
#include "platform/codepage.h"
#include "support/utf8text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

std::string Hex(std::string_view bytes)
{
    std::string out;
    char buffer[4];
    // Unsigned matters here: a signed 0xB0 would widen to FFFFFFB0, and the buffer, sized for two
    // digits, a space and the terminator, would cut it to FFF.
    for (unsigned char b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X ", b);
        out += buffer;
    }
    return out;
}

} // namespace

TEST(CodePage, KoreanDataFolderNamesRoundTripThroughCp949)
{
    struct Case {
        const char* cp949;
        const char8_t* utf8;
    };
    const Case cases[] = {
        {"유저인터페이스", u8"유저인터페이스"},
        {"텍스쳐", u8"텍스쳐"},
        {"스프라이트\\인간족", u8"스프라이트\\인간족"},
        {"이팩트\\숫자.spr", u8"이팩트\\숫자.spr"},
        {"/냣", u8"/냣"}, // exists only in the extended Korean code page
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::ToUtf8(c.cp949, 949), Utf8(c.utf8)) << Hex(c.cp949);
        EXPECT_EQ(plat::FromUtf8(Utf8(c.utf8), 949), c.cp949) << Hex(plat::FromUtf8(Utf8(c.utf8), 949));
    }
    // Pins the encoding of the narrow literals. In UTF-8 the syllable would be EB 83 A3, and the
    // table above would no longer test CP949.
    EXPECT_EQ(Hex("/냣"), "2F 86 6E ");
}

TEST(CodePage, VietnameseToneMarksComposeAndTheLastLetterIsFlushed)
{
    // UTF-8 written as bytes: g++ refuses u8 literals that CP949 cannot hold.
    EXPECT_EQ(plat::ToUtf8("a\xEC", 1258), "\xC3\xA1"); // U+00E1
    EXPECT_EQ(plat::ToUtf8("ba", 1258), "ba") << "a base letter at the end is held back until the flush";
    // One character becomes two bytes: E2 is the letter with its circumflex and EC the combining
    // acute accent.
    EXPECT_EQ(plat::FromUtf8("\xE1\xBA\xA5", 1258), "\xE2\xEC"); // U+1EA5
    EXPECT_EQ(plat::ToUtf8("ba", 1258), "ba") << "no state leaks from one call into the next";
}

TEST(CodePage, InvalidInputBecomesReplacementCharacters)
{
    const std::string replacement = Utf8(u8"\uFFFD");
    struct Case {
        std::string bytes;
        int codePage;
        std::string utf8;
    };
    // The first literal is split before B because a hex escape takes in every hex digit that
    // follows, and B is one.
    const Case cases[] = {
        {"A\x80" "B", 949, "A" + replacement + "B"},
        {"A\xB0", 949, "A" + replacement}, // a lead byte cut by the end
        {"A\xA2\xE8", 949, "A" + replacement}, // an unassigned pair the converter takes before refusing it
        {"\xFF", 949, replacement},
        {"caf\xE9", 1252, "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::ToUtf8(c.bytes, c.codePage), c.utf8) << Hex(c.bytes);
    }
    EXPECT_EQ(plat::FromUtf8(Utf8(u8"한x"), 1252), "?x") << "a character the code page lacks";
    // C3 needs a continuation byte, so it turns into one mark and the bracket survives; the cut E2
    // 82 gives one mark, not two.
    EXPECT_EQ(plat::FromUtf8("\xC3(\xE2\x82", 1252), "?(?") << "broken UTF-8";
}

TEST(CodePage, CodePageZeroAndTheEbcdicPageUseTheAnsiCodePage)
{
    EXPECT_EQ(plat::EffectiveCodePage(1145), 1252);
    EXPECT_EQ(plat::FromUtf8("/help", 1145), "/help") << "ASCII commands must stay ASCII";
    plat::SetAnsiCodePage(949);
    EXPECT_EQ(plat::EffectiveCodePage(plat::kAnsiCodePage), 949);
    EXPECT_EQ(plat::ToUtf8("텍스쳐", plat::kAnsiCodePage), Utf8(u8"텍스쳐"));
    // 1145 is stored as 1252, so this also replaces the 949 set above before later tests in the
    // process run.
    plat::SetAnsiCodePage(1145);
    EXPECT_EQ(plat::AnsiCodePage(), 1252);
}

TEST(CodePage, ConversionsWorkOnEveryThread)
{
    std::string seen;
    std::thread([&] { seen = plat::ToUtf8("텍스쳐", 949); }).join();
    EXPECT_EQ(seen, Utf8(u8"텍스쳐"));
}

TEST(CodePage, LeadBytesAndCharacterSteps)
{
    struct Case {
        int codePage;
        std::string text;
        std::vector<std::size_t> steps;
    };
    const Case cases[] = {
        {949, "a\xB0\xA1" "b", {1, 3, 4}},
        {949, "\xB0", {1}}, // a lone lead byte still moves by one
        {932, "\x81\x5C" "\xA0" "\xE0\x40", {2, 3, 5}}, // trail byte 0x5C is not a separator
        {1252, "\xB0\xA1", {1, 2}},
        {936, "\xFE\xFE", {2}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> steps;
        // The loop ends only if CharNext moves by at least one byte. It returns offsets from the
        // start, so 61 B0 A1 62 yields 1, 3, 4.
        for (std::size_t pos = 0; pos < c.text.size();) {
            pos = plat::CharNext(c.codePage, c.text, pos);
            steps.push_back(pos);
        }
        EXPECT_EQ(steps, c.steps) << c.codePage << ": " << Hex(c.text);
    }
    EXPECT_FALSE(plat::IsLeadByte(932, 0xA0));
    EXPECT_TRUE(plat::IsLeadByte(950, 0x81));
    EXPECT_EQ(plat::CharNext(949, "ab", 7), 2u);
}

TEST(CodePage, Utf8Validation)
{
    EXPECT_TRUE(plat::IsValidUtf8(Utf8(u8"abc 한글") + "\xE2\x82\xAC"));
    EXPECT_FALSE(plat::IsValidUtf8("\xC0\xAF")); // overlong '/'
    EXPECT_FALSE(plat::IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(plat::IsValidUtf8("\xE2\x82")); // cut short
    EXPECT_FALSE(plat::IsValidUtf8("\xB0\xA1")); // CP949 bytes
}

TEST(CodePage, Utf16RoundTripsAndMarksUnpairedSurrogates)
{
    const std::u16string text = u"a\uAC00\U0001F600z";
    EXPECT_EQ(plat::Utf16ToUtf8(text), "a\xEA\xB0\x80\xF0\x9F\x98\x80z");
    EXPECT_EQ(plat::Utf8ToUtf16(plat::Utf16ToUtf8(text)), text);
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string { u'a', char16_t(0xD800), u'b' }), "a?b");
    EXPECT_EQ(plat::Utf16ToUtf8(std::u16string { char16_t(0xDC00) }), "?");
    EXPECT_EQ(plat::Utf8ToUtf16("a\xFF" "b"), u"a?b");
    EXPECT_EQ(plat::Utf8ToUtf16(""), u"");
}
