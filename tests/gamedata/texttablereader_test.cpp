/*
 * Tests the readers of plain text tables: the splitter for fields ended by '#', the loader that
 * keeps file buffers alive for those fields, and the parser of blank-separated integers. Split and
 * Numbers turn the readers' output into values that can be compared with tables of cases. The file
 * tests write into a temporary install root and also check what a failed load leaves in the
 * caller's lists.
 */
#include "gamedata/texttablereader.h"
#include "scopedhooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The fields as texts; a null entry reads as "<null>".
std::vector<std::string> Split(std::string text, HashTableMode mode)
{
    // The fields point into the text, which is taken by value to give the splitter a buffer of its
    // own. They are copied to strings before that buffer goes away on return.
    std::vector<const char*> fields;
    SplitHashDelimitedText(text.data(), text.size(), mode, fields);
    std::vector<std::string> out;
    for (const char* field : fields) {
        out.emplace_back(field ? field : "<null>");
    }
    return out;
}

std::vector<std::int32_t> Numbers(std::string_view text)
{
    std::vector<std::int32_t> numbers;
    ParseIntegerList(text, numbers);
    return numbers;
}

// Used as the localizedPath hook: "table.txt" becomes "english\table.txt".
std::string LanguageFolder(std::string_view name)
{
    return "english\\" + std::string(name);
}

using Strings = std::vector<std::string>;

} // namespace

// In Fields mode only '#' ends a field, so the d of "c#d" is dropped. FieldsAndLineEnds also
// accepts "\r\n", but not a lone "\n". BlockMarks adds a null after each field that '#' closes,
// which separates a heading from the lines below it; blank lines are skipped. A "//" drops the
// rest of its line, even after a field.
TEST(HashDelimitedText, SplitsAsTheModeSays)
{
    const struct {
        const char* text;
        HashTableMode mode;
        Strings fields;
    } cases[] = {
        { "a#b#\r\nc#d", HashTableMode::Fields, { "a", "b", "c" } },
        { "//x#y#\r\nz#", HashTableMode::Fields, { "z" } },
        { "z#//x#y#\r\nw#", HashTableMode::Fields, { "z", "w" } },
        { "a##b#", HashTableMode::Fields, { "a", "", "b" } },
        { "501#Red_Potion#\r\n", HashTableMode::Fields, { "501", "Red_Potion" } },
        { "a#\r\n\r\nb#\r\n", HashTableMode::Fields, { "a", "b" } },
        { "a#b\r\n", HashTableMode::FieldsAndLineEnds, { "a", "b" } },
        { "a#b\n", HashTableMode::FieldsAndLineEnds, { "a" } },
        { "a#\r\n//c\r\nd\r\n", HashTableMode::FieldsAndLineEnds, { "a", "d" } },
        { "h#\r\nline one\r\n\r\nline two\r\n#\r\n", HashTableMode::BlockMarks,
            { "h", "<null>", "line one", "line two", "", "<null>" } },
        { "", HashTableMode::BlockMarks, {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.text, c.mode), c.fields) << c.text;
    }
}

TEST(HashDelimitedTable, OwnerKeepsTheBufferTheFieldsPointInto)
{
    TempInstallRoot root;
    root.WriteFile("data/table.txt", "one#two#\r\n");
    TableBufferList owner;
    // The old entry must be gone after the load: fields are replaced, not appended.
    std::vector<const char*> fields = { "stale" };
    ASSERT_TRUE(LoadHashDelimitedTable(owner, fields, "table.txt", HashTableMode::Fields));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_STREQ(fields[1], "two");
    ASSERT_EQ(owner.size(), 1u);
    // The first field is the very start of the stored buffer, so the owner list has to outlive the
    // fields.
    EXPECT_EQ(fields[0], owner[0].get());

    // On failure the fields are emptied, so no pointer from the earlier table is mistaken for a
    // result.
    EXPECT_FALSE(LoadHashDelimitedTable(owner, fields, "absent.txt", HashTableMode::Fields));
    EXPECT_TRUE(fields.empty());
    EXPECT_EQ(owner.size(), 1u) << "a missing file leaves the owner list alone";
}

TEST(HashDelimitedTable, PrefersTheLanguageFolder)
{
    TempInstallRoot root;
    root.WriteFile("data/table.txt", "base#");
    root.WriteFile("data/english/table.txt", "localized#");
    TableBufferList owner;
    std::vector<const char*> fields;
    ASSERT_TRUE(LoadHashDelimitedTable(owner, fields, "table.txt", HashTableMode::Fields));
    EXPECT_STREQ(fields.at(0), "base") << "no language object: the name stays";

    // From here on the name is mapped into the language folder, where the second file waits.
    const ScopedGameDataHooks hooks({ .localizedPath = LanguageFolder });
    ASSERT_TRUE(LoadHashDelimitedTable(owner, fields, "table.txt", HashTableMode::Fields));
    EXPECT_STREQ(fields.at(0), "localized");
}

// A number counts once a space or tab follows it. "1 2 3\r\n" therefore yields 1 and 2, while a
// blank before the line end saves the 3. Text without leading digits reads 0, "12abc" reads 12,
// and values too large for 32 bits stop at the limits.
TEST(IntegerList, NumbersEndAtEachBlank)
{
    const struct {
        std::string_view text;
        std::vector<std::int32_t> numbers;
    } cases[] = {
        { "1 2 3\r\n", { 1, 2 } },
        { "1 2 3 \r\n", { 1, 2, 3 } },
        { "1\t-2\t\r\n4 ", { 1, -2, 4 } },
        { "// 7 8 \r\n5 // 6 \r\n9 ", { 5, 9 } },
        { "1  2\t\t3 ", { 1, 0, 2, 0, 3 } }, // an empty number reads 0
        { "\t7 \r\n", { 0, 7 } },
        { "x 12abc 99999999999 -99999999999 ", { 0, 12, INT_MAX, INT_MIN } },
        { "", {} },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Numbers(c.text), c.numbers) << c.text;
    }
}

TEST(IntegerList, MissingFileIsShown)
{
    TempInstallRoot root;
    root.WriteFile("data/numbers.txt", "10 20 \r\n");
    RecordingMessageSink sink;
    const ScopedMessageSink scope(sink);
    // The 1 must not survive the first read, which replaces the list.
    std::vector<std::int32_t> numbers = { 1 };
    EXPECT_TRUE(ReadIntegerList(numbers, "numbers.txt"));
    EXPECT_EQ(numbers, (std::vector<std::int32_t> { 10, 20 }));
    // Failure empties the list and shows the only box of this test.
    EXPECT_FALSE(ReadIntegerList(numbers, "absent.txt"));
    EXPECT_TRUE(numbers.empty());
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't open file");
    EXPECT_EQ(boxes[0].caption, "ErrorMessage");
}

// Empty text passes because it holds no character that is not a digit; a caller that needs a
// number has to check for it separately. Signs and blanks are refused.
TEST(IntegerList, DigitTexts)
{
    EXPECT_TRUE(IsDigitText(""));
    EXPECT_TRUE(IsDigitText("0123456789"));
    EXPECT_FALSE(IsDigitText("12a"));
    EXPECT_FALSE(IsDigitText("-1"));
    EXPECT_FALSE(IsDigitText(" 1"));
}
