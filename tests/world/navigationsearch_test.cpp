// The navigation text search: words, the search commands, what each map contributes, the
// grouping of the results, the small parsers and the saved result block.
#include "navifixture.h"

#include "platform/codepage.h"
#include "support/bytewriter.h"

namespace {

// Runs searches over a small graph at two levels: NaviGraph parses the words and fills a plain
// list of destinations, and the manager's Search stores such a list, sorts it and groups it for
// selection. Cells typed by hand join the same stored list through AddCellResult. WriteResultBlock
// turns the stored list into bytes, and SetSearchResultsFromBytes replaces the list of another
// manager with them, looking the maps up by name in that manager's own graph. The expected counts
// depend on the maps, monsters and NPC added in SetUp, so a new entry there can change several
// tests.
class NaviSearchTest : public NaviManagerFixture {
protected:
    void SetUp() override
    {
        NaviManagerFixture::SetUp();
        field = AddMap("sword_fild");
        // The same monster, number 1 and level 12, is put on both field maps, which the grouping
        // and the level search rely on.
        AddMonster(field, "Fire Imp", 1, 12, 0);
        AddMonster(field, "Slime", 2, 30, 0);
        NaviMapEntry* other = AddMap("prt_fild");
        AddMonster(other, "Fire Imp", 1, 12, 0);
        AddNpc(other, "Sword Master", 3, 3);
        // Both names contain "_in" and both are missing from "$$all", yet the text search for
        // "_in" further down finds just this one.
        AddMap("gl_in01");
        AddMap("prt_in");
    }
    // Gives the texts in the order of the sorted list, not by group.
    std::vector<std::string> ResultTexts() const
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < navi.GetResultEntryCount(); ++i) {
            texts.push_back(navi.GetResultEntry(i).text);
        }
        return texts;
    }
    NaviMapEntry* field = nullptr;
};

} // namespace

TEST_F(NaviSearchTest, WordsAndCommands)
{
    struct Case {
        const char* word;
        int type;
        std::vector<std::string> words;
    };
    // An open range ends at 199, and a single level is a range of one. A range that starts at 0,
    // runs backwards or goes past the upper limit is not a command: it gets type 0 and its words
    // stay untouched.
    const Case cases[] = {
        { "$$lv10~20", 3, { "10", "20" } },
        { "$$lv10~", 3, { "10", "199" } },
        { "$$lv10", 3, { "10", "10" } },
        { "$$lv0~5", 0, { "$$lv0~5" } },
        { "$$lv20~10", 0, { "$$lv20~10" } },
        { "$$lv10~201", 0, { "$$lv10~201" } },
        { "$$all", 2, { "$$all" } },
        { "$$DB", 4, { "$$DB" } },
        { "$$x", 0, { "$$x" } },
        { "sword", 1, { "sword" } },
    };
    for (const Case& c : cases) {
        // The parser rewrites the words in place, turning "$$lv10~" into "10" and "199", so each
        // case needs its own vector.
        std::vector<std::string> parsed { c.word };
        EXPECT_EQ(NaviGraph::ParseSearchType(parsed), c.type) << c.word;
        EXPECT_EQ(parsed, c.words) << c.word;
    }

    std::vector<NaviDestination> results;
    EXPECT_FALSE(navi.Graph().SearchText("   ", 0, results));
    // Extra spaces are skipped, and both words have to match: "prt_fild" lacks "sword" and "Sword
    // Master" lacks "fild", so neither is found.
    ASSERT_TRUE(navi.Graph().SearchText("  sword   fild ", 0, results));
    ASSERT_EQ(results.size(), 3u); // the map and its two monsters under it
    EXPECT_EQ(results[0].kind, NaviDestination::kMap);
    // A monster result carries -1000 as its x instead of a cell.
    EXPECT_EQ(results[1].x, -1000);

    ASSERT_TRUE(navi.Graph().SearchText("$$all", 1, results));
    ASSERT_EQ(results.size(), 2u); // indoor maps are not listed
    // The upper end belongs to the range: both level 12 monsters are found and the level 30 one is
    // not. The list is reused between searches, so the counts also show that old results are
    // removed.
    ASSERT_TRUE(navi.Graph().SearchText("$$lv11~12", 0, results));
    EXPECT_EQ(results.size(), 2u);
    ASSERT_TRUE(navi.Graph().SearchText("$$DB Slime", 0, results));
    EXPECT_EQ(results.size(), 1u);
    // The command takes exactly one word. With none or two the search still counts as done but
    // finds nothing, unlike the blank text above, which returns false.
    for (const char* text : { "$$DB", "$$DB Slime x" }) {
        ASSERT_TRUE(navi.Graph().SearchText(text, 0, results));
        EXPECT_TRUE(results.empty()) << text;
    }
    ASSERT_TRUE(navi.Graph().SearchText("_in", 1, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].text, "gl_in01");
}

TEST_F(NaviSearchTest, CaseIsIgnoredBeyondAscii)
{
    // Case folding depends on the code page. In 1252 the bytes C9 and E9 are one letter in two
    // cases, while in 949 they are lead bytes of double-byte characters.
    plat::SetAnsiCodePage(1252);
    AddNpc(field, "\xC9" "cole", 5, 5); // "Ecole" with an acute E in code page 1252
    std::vector<NaviDestination> results;
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // escape.
    ASSERT_TRUE(navi.Graph().SearchText("\xE9" "COLE", 2, results));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].kind, NaviDestination::kNpc);
    plat::SetAnsiCodePage(949);
}

TEST_F(NaviSearchTest, ResultsAreSortedAndGrouped)
{
    ASSERT_TRUE(navi.Search("fire", 0, 1));
    // The two "Fire Imp" monsters of two maps are one group.
    ASSERT_EQ(navi.GetResultGroups().size(), 1u);
    EXPECT_EQ(navi.GetResultGroups()[0].size(), 2u);

    ASSERT_TRUE(navi.Search("sword_fild", 0, 1));
    // The entry equal to the search text comes first, followed by the monsters of that map.
    EXPECT_EQ(ResultTexts(), (std::vector<std::string> { "sword_fild", "Slime", "Fire Imp" }));
    ASSERT_EQ(navi.GetResultGroups().size(), 1u); // the monsters under the map join its group
    EXPECT_EQ(navi.GetResultGroups()[0].size(), 3u);

    ASSERT_TRUE(navi.Search("Sword", 0, 1));
    // "sword_fild" sorts after "Sword Master" and stays after it; the exact text moves first.
    ASSERT_TRUE(navi.Search("Sword Master", 0, 1));
    ASSERT_GE(navi.GetResultGroups().size(), 1u);
    // Groups hold indexes into the result list, not entries, hence the second lookup.
    EXPECT_EQ(navi.GetResultEntry(static_cast<std::size_t>(navi.GetResultGroups()[0][0])).text, "Sword Master");

    navi.SetSelectedResult(0, 0);
    EXPECT_TRUE(navi.SelectGroupedResult());
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kNpc);
    // There is no group 5. The failed selection also clears the NPC destination chosen just
    // before.
    navi.SetSelectedResult(5, 0);
    EXPECT_FALSE(navi.SelectGroupedResult());
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kNone);
    EXPECT_FALSE(navi.Search("x", 5, 1));
}

TEST_F(NaviSearchTest, CellAndOptionParsers)
{
    using Cell = std::pair<std::int32_t, std::int32_t>;
    // Coordinates run from 0 to 500 with both ends included, and -1,-1 stands for a text that
    // cannot be used.
    EXPECT_EQ(CNavigationMgr::ParseCellText("120/501"), Cell(-1, -1));
    EXPECT_EQ(CNavigationMgr::ParseCellText("-3/5"), Cell(-1, -1));
    EXPECT_EQ(CNavigationMgr::ParseCellText("0/0"), Cell(0, 0));
    EXPECT_EQ(CNavigationMgr::ParseCellText("12/"), Cell(-1, -1));
    EXPECT_EQ(CNavigationMgr::ParseCellText("500/7"), Cell(500, 7));
    // Each flag starts as the opposite of what is expected, so the parser must write all three.
    bool a = false;
    bool b = true;
    bool c = false;
    EXPECT_TRUE(CNavigationMgr::ParseRouteOptions("1/0/1", a, b, c));
    EXPECT_TRUE(a && !b && c);
    for (const char* text : { "1/2/0", "1/0", "1//0", "1/0/x", "1/0/1/1" }) {
        EXPECT_FALSE(CNavigationMgr::ParseRouteOptions(text, a, b, c)) << text;
    }

    EXPECT_FALSE(navi.AddCellResult({ "sword_fild" }));
    EXPECT_FALSE(navi.AddCellResult({ "nowhere", "1/1" }));
    EXPECT_FALSE(navi.AddCellResult({ "sword_fild", "1/900" }));
    // The words after the cell are joined with a space before each, so the text begins with a
    // space.
    EXPECT_TRUE(navi.AddCellResult({ "sword_fild", "7/8", "my", "spot" }));
    EXPECT_EQ(navi.GetResultEntry(0).text, " my spot");
}

TEST_F(NaviSearchTest, ResultBlockRoundTripsAndRejectsBadBlocks)
{
    ASSERT_TRUE(navi.AddCellResult({ "sword_fild", "7/8", "camp" }));
    ASSERT_TRUE(navi.Search("Slime", 0, 1)); // replaces the list: a map result is not in it
    ASSERT_TRUE(navi.AddCellResult({ "prt_fild", "1/2" }));
    ASSERT_TRUE(navi.AddCellResult({ "sword_fild", "7/8", "camp" }));
    const std::vector<std::uint8_t> block = navi.WriteResultBlock();
    ByteWriter expected;
    // The block is a count, then for each entry a kind, a name of 20 bytes, x, y, the text length
    // and the text without an ending zero. The count is 2 although the list holds three results.
    expected.U32(2);
    expected.U32(0).Fixed("prt_fild", 20).U32(1).U32(2).U32(0);
    expected.U32(0).Fixed("sword_fild", 20).U32(7).U32(8).U32(5).Bytes(" camp");
    EXPECT_EQ(block, expected.Data()); // the monster result is left out and not counted

    CNavigationMgr other;
    // This graph has no "prt_fild", so one of the two stored entries is dropped on reading.
    other.Graph().AddMap(std::make_unique<NaviMapEntry>(0, 5001, "sword_fild", "", 10, 10));
    ASSERT_TRUE(other.SetSearchResultsFromBytes(block));
    ASSERT_EQ(other.GetResultEntryCount(), 1u);
    EXPECT_EQ(other.GetResultEntry(0).text, " camp");
    EXPECT_EQ(other.GetResultEntry(0).x, 7);

    EXPECT_FALSE(other.SetSearchResultsFromBytes({}));
    struct Bad {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Claims over four billion entries but holds one. Reading stops at the end of the bytes and
    // keeps that one.
    ByteWriter lying;
    lying.U32(0xFFFFFFFF).U32(0).Fixed("sword_fild", 20).U32(1).U32(1).U32(0);
    ByteWriter huge;
    huge.U32(1).U32(0).Fixed("sword_fild", 20).U32(1).U32(1).U32(0x7FFFFFFF).Bytes("abc");
    // The name fills its 20 bytes exactly, which leaves no room for an ending zero.
    ByteWriter unterminated;
    unterminated.U32(1).U32(1).Fixed("sword_fildsword_fild", 20).U32(1).U32(1).U32(0);
    ByteWriter wrongKind;
    wrongKind.U32(1).U32(2).Fixed("sword_fild", 20).U32(1).U32(1).U32(0);
    // Cuts into the last text: its length still says 5, but two bytes remain.
    std::vector<std::uint8_t> truncated = block;
    truncated.resize(block.size() - 3);
    const Bad bad[] = {
        { "lying count", lying.Data() },
        { "huge text", huge.Data() },
        { "unterminated name", unterminated.Data() },
        { "NPC kind", wrongKind.Data() },
        { "truncated", truncated },
    };
    for (const Bad& b : bad) {
        EXPECT_TRUE(other.SetSearchResultsFromBytes(b.bytes)) << b.what;
        EXPECT_LE(other.GetResultEntryCount(), 1u) << b.what;
    }
    EXPECT_TRUE(other.SetSearchResultsFromBytes(lying.Data()));
    EXPECT_EQ(other.GetResultEntryCount(), 1u);
    // The list from the previous call is replaced even when the new block yields no entry.
    EXPECT_TRUE(other.SetSearchResultsFromBytes(huge.Data()));
    EXPECT_EQ(other.GetResultEntryCount(), 0u);
}
