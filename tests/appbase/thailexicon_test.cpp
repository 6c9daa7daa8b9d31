/*
 * Builds Thai word lists, checks their packed bytes one by one, writes them to a file and loads
 * them back, and then breaks text with them. Words are added first and Pack turns them into one
 * byte array, which lookups walk by offset. CThaiWordBreak loads that array from the install root
 * and cuts text into segment lengths, using the lexicon for Thai and character classes for the
 * other runs. Damaged files must leave the lexicon empty, and damaged offsets must end a lookup
 * without a match.
 */
#include "appbase/languageth.h"
#include "appbase/thailexicon.h"
#include "appbase/thaiwordbreak.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (const int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// Copies the view into a vector, since spans have no comparison operator for the checks to use.
std::vector<std::uint8_t> Span(std::span<const std::uint8_t> bytes)
{
    return { bytes.begin(), bytes.end() };
}

// The order matters: lookups and PackedData work on the packed form, so all words go in before
// Pack.
void Build(CThaiLexicon& lexicon, std::initializer_list<std::string_view> words)
{
    for (const std::string_view word : words) {
        ASSERT_TRUE(lexicon.AddWord(word)) << word;
    }
    ASSERT_TRUE(lexicon.Pack());
}

std::string AsText(std::span<const std::uint8_t> bytes)
{
    return { bytes.begin(), bytes.end() };
}

TEST(ThaiLexicon, PacksSingleChildRunsAsChains)
{
    CThaiLexicon lexicon;
    Build(lexicon, { "abcd", "ab" });
    // Root list: one entry (to offset 4) and its end; then the chain a b (word) c d (word).
    EXPECT_EQ(Span(lexicon.PackedData()), Bytes({ 0x00, 0x00, 0x04, 0x40, 4, 'a', 'b', 2, 'c', 'd', 2 }));
    EXPECT_EQ(lexicon.WordCount(), 2u);
    EXPECT_EQ(lexicon.NodeCount(), 4u);
}

TEST(ThaiLexicon, PacksBranchesAsCharactersWithTheirLists)
{
    CThaiLexicon lexicon;
    Build(lexicon, { "ac", "ab", "a", "bcd" });
    // Root list (a, b); a and its list (word: W set) b, c, both leaves; then the last sibling
    // b as the chain b c d.
    EXPECT_EQ(Span(lexicon.PackedData()),
        Bytes({ 0x00, 0x00, 0x07, 0x00, 0x00, 0x13, 0x40, 'a', 0x80, 0x00, 0x0F, 0x80, 0x00, 0x11, 0xC0, 'b', 0xC0, 'c',
            0xC0, 3, 'b', 'c', 'd', 2 }));
    for (const char* word : { "a", "ab", "ac", "bcd" }) {
        EXPECT_TRUE(lexicon.IsWord(word)) << word;
    }
    // Covers prefixes that are no words (b, bc), text running on past a leaf (acx, bcde), and a
    // letter that exists only deeper in the trie (c).
    for (const char* notWord : { "", "b", "bc", "abc", "acx", "bcde", "c" }) {
        EXPECT_FALSE(lexicon.IsWord(notWord)) << notWord;
    }
}

TEST(ThaiLexicon, LongChainsContinueInANewRecord)
{
    // A record opens with either a count or a letter, and 40 is also the code of '(', so a run
    // this long cannot be told by one count and has to be split. The word mark for "kk" sits
    // inside the run and must survive the split.
    const std::string longWord(40, 'k');
    CThaiLexicon lexicon;
    Build(lexicon, { longWord, "kk" });
    EXPECT_TRUE(lexicon.IsWord(longWord));
    EXPECT_TRUE(lexicon.IsWord("kk"));
    EXPECT_FALSE(lexicon.IsWord(longWord.substr(0, 39)));
    EXPECT_EQ(lexicon.LongestMatch(longWord + "x"), 40u);
}

TEST(ThaiLexicon, RefusesWordsItCannotHold)
{
    CThaiLexicon lexicon;
    EXPECT_FALSE(lexicon.AddWord(""));
    // Small bytes serve as counts and marks in the packed data, so byte 5 cannot also be a letter
    // of a word.
    EXPECT_FALSE(lexicon.AddWord("a\x05"));
    EXPECT_TRUE(lexicon.AddWord("ab"));
    // A duplicate is refused and reported, not silently accepted.
    EXPECT_FALSE(lexicon.AddWord("ab"));
}

class ThaiLexiconFile : public testing::Test {
protected:
    TempInstallRoot root;
};

TEST_F(ThaiLexiconFile, WrittenLexiconLoadsBack)
{
    CThaiLexicon built;
    Build(built, { "\xA1\xD2", "\xA1\xD2\xC3", "\xB9\xE9\xD3" });
    ASSERT_TRUE(built.WriteFile("ftwrk.lex"));

    const std::vector<std::uint8_t> file = built.FileBytes();
    ASSERT_EQ(file.size(), CThaiLexicon::kHeaderBytes + built.PackedData().size());
    EXPECT_EQ(file[256], 0xFF);
    EXPECT_EQ(file[257], 0x02);
    EXPECT_EQ(file[258], 2);
    // The first two words share two letters, so there are three nodes for them and three for the
    // last word: 6 + 2 x 3 = 12.
    EXPECT_EQ(file[268], 6 + 2 * 3); // nodes + 2 x words
    EXPECT_EQ(file[276], 1);

    CThaiWordBreak wordBreak;
    EXPECT_TRUE(wordBreak.Load()); // "..\ftwrk.lex" below the data folder
    ASSERT_TRUE(wordBreak.IsLoaded());
    const CThaiLexicon& lexicon = wordBreak.Lexicon();
    EXPECT_EQ(Span(lexicon.PackedData()), Span(built.PackedData()));
    EXPECT_TRUE(lexicon.IsWord("\xA1\xD2\xC3"));
    EXPECT_FALSE(lexicon.IsWord("\xB9\xE9"));
    EXPECT_EQ(wordBreak.LongestMatch("\xA1\xD2\xC3\xB9"), 3u);
    EXPECT_EQ(wordBreak.LongestMatch("\xA1\xD2\xB9"), 2u);
    EXPECT_EQ(wordBreak.LongestMatch("\xB9"), 0u);
    // 1000 means that there is no text to match, either because it is empty or because it starts
    // with a zero byte. It differs from 0, which means that text is there but no word begins it,
    // so callers must test for 1000 before using the result as a length.
    EXPECT_EQ(wordBreak.LongestMatch(""), 1000u);
    EXPECT_EQ(wordBreak.LongestMatch(std::string_view("\0\xA1", 2)), 1000u);
}

TEST_F(ThaiLexiconFile, LongestMatchOfTheTwoWordLexicon)
{
    CThaiLexicon lexicon;
    Build(lexicon, { "ab", "abcd" });
    EXPECT_TRUE(lexicon.IsWord("ab"));
    EXPECT_FALSE(lexicon.IsWord("abc"));
    EXPECT_FALSE(lexicon.IsWord(""));
    EXPECT_EQ(lexicon.LongestMatch("abcx"), 2u);
    EXPECT_EQ(lexicon.LongestMatch("abcdx"), 4u);
}

TEST_F(ThaiLexiconFile, BadFilesLeaveAnEmptyLexiconWithoutABox)
{
    RecordingMessageSink sink;
    ScopedMessageSink scoped(sink);
    CThaiLexicon built;
    Build(built, { "ab", "abcd", "b" });
    const std::vector<std::uint8_t> good = built.FileBytes();

    std::vector<std::uint8_t> wrongCheck = good;
    // Byte 268 holds nodes plus twice the words, here 5 + 2 x 3 = 11. Flipping its lowest bit
    // makes it 10, which no longer agrees.
    wrongCheck[268] ^= 1;
    std::vector<std::uint8_t> lyingLength = good;
    // Byte 272 is the low byte of the packed length, so the header now promises one byte more than
    // the file has.
    lyingLength[272] += 1;
    std::vector<std::uint8_t> shortHeader(good.begin(), good.begin() + 279);
    std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    for (const std::vector<std::uint8_t>* bad : { &wrongCheck, &lyingLength, &shortHeader, &truncated }) {
        CThaiLexicon lexicon;
        EXPECT_FALSE(lexicon.LoadBytes(*bad));
        EXPECT_FALSE(lexicon.IsLoaded());
        EXPECT_TRUE(lexicon.PackedData().empty());
        EXPECT_FALSE(lexicon.IsWord("ab"));
    }

    // No file at all: the word breaker still has its (empty) lexicon.
    CThaiWordBreak wordBreak;
    // Load reports true even without a file, so only IsLoaded tells whether there are words to
    // look up.
    EXPECT_TRUE(wordBreak.Load());
    EXPECT_FALSE(wordBreak.IsLoaded());
    EXPECT_TRUE(wordBreak.BreakText("abc", 10, 0).empty());
    EXPECT_TRUE(sink.Boxes().empty());
}

// A packed trie whose offsets point anywhere: a header around hand-made bytes.
std::vector<std::uint8_t> LexiconFile(const std::vector<std::uint8_t>& packed)
{
    std::vector<std::uint8_t> file;
    file.reserve(CThaiLexicon::kHeaderBytes + packed.size());
    file.resize(CThaiLexicon::kHeaderBytes, 0);
    file[272] = static_cast<std::uint8_t>(packed.size());
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

TEST(ThaiLexiconWalk, MalformedTriesGiveNoMatchAndNoOverread)
{
    const std::vector<std::uint8_t> tries[] = {
        {}, { 0x00 }, { 0x00, 0x00 }, { 0x3F, 0xFF, 0xFF, 0x40 }, // an entry far past the end
        { 0x00, 0x00, 0x04 }, // no end byte
        { 0x00, 0x00, 0x03, 'a' }, // a character and nothing after it
        { 0x00, 0x00, 0x04, 0x40, 30, 'a', 'b' }, // a chain shorter than its count
        { 0x00, 0x00, 0x04, 0x40, 2, 'a', 4 }, // a chain that descends into nothing
        { 0x00, 0x00, 0x04, 0x40, 'a', 0x00, 0x00, 0x04 }, // a list that points back at its own record
    };
    for (const auto& packed : tries) {
        // Copied to a block of its own, so that an overread is seen by the sanitizer.
        const std::vector<std::uint8_t> file = LexiconFile(packed);
        CThaiLexicon lexicon;
        // Loading checks the header but not the offsets inside the trie, so these files load and
        // the lookups must do the bounds checks themselves.
        ASSERT_TRUE(lexicon.LoadBytes(file));
        // The 64 letters go round the list that points back at its own record again and again; the
        // lookup has to end when the text does.
        const std::string texts[] = { "a", "ab", "abc", std::string(64, 'a') };
        for (const std::string& text : texts) {
            EXPECT_FALSE(lexicon.IsWord(text)) << AsText(packed);
            EXPECT_EQ(lexicon.LongestMatch(text), 0u) << AsText(packed);
        }
    }
}

TEST(ThaiWordBreak, ClassesOfCodePage874)
{
    CThaiWordBreak wordBreak;
    // The values are sets of bits, so a byte can be in several classes: 0x91 has 0x414, which
    // includes the 0x10 of the opening bracket 0x28, while 0x94 has 0x424 with the 0x20 of the
    // closing bracket 0x29. No lexicon is loaded, as the classes do not depend on it.
    const std::pair<int, std::uint32_t> table[] = {
        { 0x00, 0 },
        { 0x20, 0x1000000 },
        { 0x21, 0x400 },
        { 0x28, 0x10 },
        { 0x29, 0x20 },
        { 0x2E, 0x404 },
        { 0x35, 0x10002 },
        { 0x3F, 0x40 },
        { 0x41, 0x100002 },
        { 0x7A, 0x200002 },
        { 0x7F, 0 },
        { 0x80, 0x20001 },
        { 0x86, 0x8101 },
        { 0x8A, 0x4101 },
        { 0x91, 0x414 },
        { 0x94, 0x424 },
        { 0xA0, 0x1000000 },
        { 0xA1, 0x20001 },
        { 0xCE, 0x20001 },
        { 0xCF, 0x201 },
        { 0xD1, 0x4101 },
        { 0xD2, 0x2001 },
        { 0xD4, 0x101 },
        { 0xDB, 0x2000000 },
        { 0xDD, 0 },
        { 0xE0, 0x1001 },
        { 0xE5, 0x2001 },
        { 0xE6, 0x1 },
        { 0xE8, 0x8101 },
        { 0xEC, 0x4101 },
        { 0xEF, 0x400 },
        { 0xF0, 0x10001 },
        { 0xF9, 0x400 },
        { 0xFB, 0x101 },
        { 0xFF, 0 },
    };
    for (const auto& [byte, classes] : table) {
        EXPECT_EQ(wordBreak.ClassOf(static_cast<std::uint8_t>(byte)), classes) << std::hex << byte;
    }
}

class ThaiWordBreakText : public testing::Test {
protected:
    // The root is declared before the word breaker and exists by the time this body runs, so the
    // file is written below it and then loaded from there.
    ThaiWordBreakText()
    {
        CThaiLexicon lexicon;
        // ka, kan, nam, pai: words of two and three consonants.
        Build(lexicon, { "\xA1\xD2", "\xA1\xD2\xB9", "\xB9\xE9\xD3", "\xBB\xE4" });
        lexicon.WriteFile("ftwrk.lex");
        wordBreak.Load();
    }

    // Widens the lengths to int, so that a failed check prints numbers and not characters.
    std::vector<int> Break(std::string_view text, std::size_t maxSegments = 20, unsigned flags = 0)
    {
        const auto lengths = wordBreak.BreakText(text, maxSegments, flags);
        return { lengths.begin(), lengths.end() };
    }

    TempInstallRoot root;
    CThaiWordBreak wordBreak;
};

TEST_F(ThaiWordBreakText, CutsThaiAtWordsAndKeepsOtherRunsTogether)
{
    ASSERT_TRUE(wordBreak.IsLoaded());
    // kan + nam: the longer first word leaves a word after it.
    EXPECT_EQ(Break("\xA1\xD2\xB9\xB9\xE9\xD3"), (std::vector<int> { 3, 3 }));
    // Latin words with their spaces, then Thai.
    EXPECT_EQ(Break("hello world \xA1\xD2"), (std::vector<int> { 6, 6, 2 }));
    // Closing punctuation stays with the word before it.
    EXPECT_EQ(Break("ab, cd"), (std::vector<int> { 4, 2 }));
    // The line break pair forms a segment of its own and is not joined to the word after it.
    EXPECT_EQ(Break("\r\nab"), (std::vector<int> { 2, 2 }));
    // The limit ends the work early and "ef" is not reported, so the lengths may add up to less
    // than the text.
    EXPECT_EQ(Break("ab cd ef", 2), (std::vector<int> { 3, 3 }));
    EXPECT_TRUE(Break("").empty());
}

TEST_F(ThaiWordBreakText, SegmentsLongerThanALengthByteAreCut)
{
    const std::string word(600, 'x');
    EXPECT_EQ(Break(word), (std::vector<int> { 255, 255, 90 }));
    // The limit counts the pieces after cutting, so one long word can use it up and leave its last
    // 90 bytes out.
    EXPECT_EQ(Break(word, 2), (std::vector<int> { 255, 255 }));
}

TEST_F(ThaiWordBreakText, TheThaiLanguageObjectLoadsTheLexicon)
{
    // The fixture has already written the lexicon file, which the language object finds by itself
    // for this service type and code page.
    SLanguageConfig config;
    config.serviceType = 5;
    config.serviceCodePage = 874;
    CLanguageTH language(config);
    EXPECT_TRUE(language.HasLexicon());
    EXPECT_TRUE(language.WordBreak().IsLoaded());
    EXPECT_TRUE(language.WordBreak().Lexicon().IsWord("\xBB\xE4"));
}

} // namespace
