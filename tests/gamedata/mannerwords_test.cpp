/*
 * Checks the filter that overwrites listed words with asterisks, and the lower-casing and file
 * loading it builds on. The word list is the global g_MannerWords, which the fixture empties
 * around each test. Code page 949 is in force throughout, so many cases turn on double-byte
 * characters, whose second byte can look like an ASCII letter.
 */
#include "gamedata/mannerwords.h"
#include "scopedhooks.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

SGameDataHooks KoreanCodePage()
{
    SGameDataHooks hooks;
    hooks.languageCodePage = [] { return 949; };
    return hooks;
}

class MannerWords : public ::testing::Test {
protected:
    void SetUp() override { g_MannerWords.Clear(); }
    void TearDown() override { g_MannerWords.Clear(); }

    ScopedGameDataHooks m_hooks { KoreanCodePage() };
};

struct SFilterCase {
    const char* what;
    std::vector<std::string> words;
    std::string text;
    std::string filtered;
};

} // namespace

TEST_F(MannerWords, FilterTable)
{
    const std::string longText = [] {
        std::string text;
        // 1250 rounds of four bytes make a text of 5000 bytes.
        for (int i = 0; i < 1250; ++i) {
            text += "bAd ";
        }
        return text;
    }();
    const std::string longFiltered = [] {
        std::string text;
        for (int i = 0; i < 1250; ++i) {
            text += "*** ";
        }
        return text;
    }();
    // Words are tried in list order at each position, and the first that fits wins: with "ab"
    // before "abc", "abcd" gives "**cd", and the other way round "***d". Text between a closed
    // pair of link tags is left alone.
    const SFilterCase cases[] = {
        { "every case", { "bad" }, "Bad BAD bad", "*** *** ***" },
        { "inside a link", { "bad" }, "<ITEML>bad</ITEML>bad", "<ITEML>bad</ITEML>***" },
        { "two links", { "bad" }, "<ITEML>bad</ITEML><iteml>1bad</ItemL>", "<ITEML>bad</ITEML><iteml>1bad</ItemL>" },
        { "unclosed link", { "bad" }, "<ITEML>bad", "<ITEML>***" },
        { "korean word", { "나쁜놈" }, "너 나쁜놈아", "너 ***아" },
        { "earlier word wins", { "ab", "abc" }, "abcd", "**cd" },
        { "longer word first", { "abc", "ab" }, "abcd", "***d" },
        { "one-byte word first", { "a", "abc" }, "abcd", "*bcd" },
        { "one-byte word second", { "abc", "a" }, "abcda", "***d*" },
        { "scan goes on behind a match", { "aa" }, "aaa", "**a" },
        { "leading blank", { " bad" }, "xbad x bad", "xbad x****" },
        { "empty text", { "bad" }, "", "" },
        { "trail byte A to Z", { "a" }, "\xB0\x41", "\xB0\x41" },
        { "never half a character", { "ab" }, "\xB0" "ab", "\xB0" "ab" },
        { "double-byte link", { "bad" }, "<ITEML>가나다</ITEML>bad", "<ITEML>가나다</ITEML>***" },
        { "link at the end", { "bad" }, "bad<ITEML>가</ITEML>", "***<ITEML>가</ITEML>" },
        { "word past the end", { "badly" }, "bad", "bad" },
        { "long text", { "bad" }, longText, longFiltered },
    };
    for (const SFilterCase& test : cases) {
        g_MannerWords.Clear();
        for (const std::string& word : test.words) {
            g_MannerWords.Add(word);
        }
        std::string text = test.text;
        FilterMannerWords(text);
        EXPECT_EQ(text, test.filtered) << test.what;
        // A match puts asterisks over its bytes, so a changed text means a word was found; both
        // query functions must agree with that.
        const bool masked = test.filtered != test.text;
        EXPECT_EQ(HasMannerWord(test.text), masked) << test.what;
        EXPECT_EQ(IsFreeOfMannerWords(test.text), !masked) << test.what;

        // The pointer overload works in place on a terminated buffer, which suffices because
        // masking keeps the length.
        std::vector<char> buffer(test.text.begin(), test.text.end());
        buffer.push_back('\0');
        FilterMannerWords(buffer.data());
        EXPECT_EQ(std::string(buffer.data()), test.filtered) << test.what;
    }
    // A null pointer must be accepted.
    FilterMannerWords(static_cast<char*>(nullptr));
}

TEST_F(MannerWords, LowerCasingSkipsDoubleByteCharacters)
{
    // 0x41 is an 'A' by value but the second half of a double-byte character here, so it must stay
    // while the Q after it changes.
    char text[] = "AbZ\xB0\x41Q";
    EXPECT_STREQ(ToLowerAscii(text), "abz\xB0\x41q");
    std::string copy = "\xB0\x5A\x5A";
    EXPECT_EQ(ToLowerAscii(copy), "\xB0\x5A\x7A");
}

TEST_F(MannerWords, LoadsWordsOnceAndLowercased)
{
    TempInstallRoot root;
    // Entries end at '#' or at the line's end. Blank ones are dropped, while the blank before
    // "Worse" belongs to the word.
    root.WriteFile("data/manner.txt", "Bad#\r\n \t#\r\n#ugly#\r\n Worse#\r\nlast\r\n");
    ASSERT_TRUE(LoadMannerWords("manner.txt"));
    EXPECT_EQ(g_MannerWords.Words(), (std::vector<std::string> { "bad", "ugly", " worse", "last" }));
    ASSERT_TRUE(LoadMannerWords("manner.txt"));
    EXPECT_EQ(g_MannerWords.Words().size(), 4u) << "a reload lists nothing twice";
    std::string text = "BAD ugly  worse";
    FilterMannerWords(text);
    // The loaded word " worse" covers its leading blank, hence six asterisks after one remaining
    // blank.
    EXPECT_EQ(text, "*** **** ******");
    EXPECT_FALSE(LoadMannerWords("absent.txt"));
}
