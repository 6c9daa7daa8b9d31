/*
 * Covers the '#'-separated text tables, the map position table and the mini party file. Some tests
 * hand text straight to the Scan functions, while those on the TextTableFiles fixture write a file
 * into a temporary root and load it through CClientState. Together they fix which fields count as
 * complete, which tables are sorted, and what remains after a missing file or a malformed record.
 * Scaling changes the grouped map positions in place and leaves the lookup by name unscaled.
 */
#include "state/clientstate.h"
#include "state/texttables.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the C strings into std::string so that a comparison looks at the characters and not at
// the pointers. No element may be null.
std::vector<std::string> Texts(const std::vector<const char*>& fields)
{
    return { fields.begin(), fields.end() };
}

class TextTableFiles : public ::testing::Test {
protected:
    TempInstallRoot root;
    CClientState state;
};

TEST_F(TextTableFiles, HashFieldsFollowTheLineAndCommentRules)
{
    struct SCase {
        const char* file;
        std::vector<std::string> fields;
    };
    // A field counts only once its '#' is read, so the trailing "d" is lost. "//" drops the rest
    // of its line, also after a field, and two '#' in a row give an empty field.
    const SCase cases[] = {
        { "a#b#\r\nc#d", { "a", "b", "c" } },
        { "//x#y#\r\nz#", { "z" } },
        { "z#//x#y#", { "z" } },
        { "a##b#", { "a", "", "b" } },
    };
    for (const SCase& c : cases) {
        // The same state loads each file in turn, so a load has to replace the table and not
        // append to it.
        root.WriteFile("data/indoorRswTable.txt", c.file);
        state.LoadIndoorRswTable();
        std::vector<std::string> sortedExpected = c.fields;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        EXPECT_EQ(Texts(state.m_indoorRswTable), sortedExpected) << c.file;
    }
}

TEST_F(TextTableFiles, MusicNamesAreSortedByKeyWithTheirValues)
{
    // "odd.rsw" has a key but no value, so it adds no pair and three entries remain.
    root.WriteFile("data/mp3NameTable.txt", "c.rsw#03.mp3#\r\na.rsw#01.mp3#\r\nb.rsw#02.mp3#\r\nodd.rsw#");
    ASSERT_TRUE(state.LoadMp3NameTable());
    ASSERT_EQ(state.m_mp3NameTable.size(), 3u);
    const char* expected[][2] = { { "a.rsw", "01.mp3" }, { "b.rsw", "02.mp3" }, { "c.rsw", "03.mp3" } };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(state.m_mp3NameTable[i].first, expected[i][0]);
        EXPECT_STREQ(state.m_mp3NameTable[i].second, expected[i][1]);
    }
}

TEST_F(TextTableFiles, NumbersAndCopiedNames)
{
    root.WriteFile("data/BuyingStoreItemList.txt", "501#  502#x#99999999999#-7#");
    root.WriteFile("data/ExceptionMinimapNameTable.txt", "zeta#alpha#");
    ASSERT_TRUE(state.LoadBuyingStoreItemList());
    // Blanks before a number are skipped, text that is no number reads as 0, and a value too large
    // for an int stops at its maximum. The list keeps the order of the file, unlike the minimap
    // names below, which are sorted.
    EXPECT_EQ(state.m_buyingStoreItems, (std::vector<int> { 501, 502, 0, 2147483647, -7 }));
    ASSERT_TRUE(state.LoadExceptionMinimapNameTable());
    EXPECT_EQ(state.m_exceptionMinimapNames, (std::vector<std::string> { "alpha", "zeta" }));
}

TEST_F(TextTableFiles, MissingFilesLeaveEmptyTablesAndAnswerFalse)
{
    // Starts with an entry so that the check below shows a failed load emptying the table, not
    // merely leaving it empty.
    state.m_buyingStoreItems = { 1 };
    EXPECT_FALSE(state.LoadBuyingStoreItemList());
    EXPECT_TRUE(state.m_buyingStoreItems.empty());
    EXPECT_FALSE(state.LoadMp3NameTable());
    EXPECT_FALSE(state.LoadViewPointTable());
    EXPECT_FALSE(state.LoadFogParameterTable());
    EXPECT_FALSE(state.LoadMapPosTable());
    EXPECT_EQ(state.m_mapPosGroupCount, -1);
    EXPECT_FALSE(state.LoadMapNameTable());
}

TEST(MapValueRecords, RecordsCloseAfterTheirValuesAndAreSortedByName)
{
    // A line starting with '#' has an empty first token: the next token is the name. The
    // values may stand on several lines; text after the last '#' of a line is ignored.
    const auto records = ScanMapValueRecords("#prt.rsw#1#2#3#\r\n4#\r\n5#6#7#8#9#junk\r\n"
                                             "alb.rsw#1#2#3#4#5#6#7#8#9#\r\nlast.rsw#1#2#",
        9);
    // "last.rsw" has only two of its nine values when the text ends, so it gives no record.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "alb.rsw");
    EXPECT_EQ(records[1].name, "prt.rsw");
    EXPECT_EQ(records[1].values, (std::vector<std::string> { "1", "2", "3", "4", "5", "6", "7", "8", "9" }));

    const auto fog = ScanMapValueRecords("b.rsw#0.1#0.9#0xFF808080#0.2#\r\na.rsw#1#2#3#4#", 4);
    ASSERT_EQ(fog.size(), 2u);
    EXPECT_EQ(fog[0].name, "a.rsw");
    // Values stay text; the hexadecimal number is not converted by the scan.
    EXPECT_EQ(fog[1].values[2], "0xFF808080");
}

TEST(MapPositions, GroupsNamesAndBounds)
{
    SMapPosTables tables;
    ScanMapPosTable("12@\r\n0#town01#100#200#140#230#\r\n0#town02#90#210#120#260#\r\n"
                    "1#field01#300#300#310#320#\r\n",
        tables);
    ASSERT_EQ(tables.groupCount, 12);
    ASSERT_EQ(tables.groups.size(), 12u);
    const SMapPosRect& town = tables.groups[0].at("town01");
    EXPECT_EQ(town.x1, 100);
    EXPECT_EQ(town.y2, 230);
    EXPECT_EQ(town.set, 1);
    // The same rectangle is reachable by group and by name.
    EXPECT_EQ(tables.byName.at("field01").x2, 310);
    // The group change closed group 0's box; the end of the file closed group 1's.
    const SMapPosRect& bounds0 = tables.groupBounds.at(0);
    // The box takes the smallest x1 and y1 and the largest x2 and y2 of its group: from (100, 200,
    // 140, 230) and (90, 210, 120, 260) comes (90, 200, 140, 260).
    EXPECT_EQ(bounds0.x1, 90);
    EXPECT_EQ(bounds0.y1, 200);
    EXPECT_EQ(bounds0.x2, 140);
    EXPECT_EQ(bounds0.y2, 260);
    EXPECT_EQ(tables.groupBounds.at(1).y2, 320);
    EXPECT_EQ(tables.groupBounds.size(), 2u);
}

TEST(MapPositions, RecordsWithoutAValidGroupAreSkipped)
{
    const char* files[] = {
        "0#early#1#2#3#4#\r\n2@\r\n", // before the count line
        "2@\r\n2#outside#1#2#3#4#\r\n-1#negative#1#2#3#4#\r\n", // outside 0..count-1
        "99999999@\r\n0#huge#1#2#3#4#\r\n", // a count that would allocate without bound
        "-3@\r\n0#negative#1#2#3#4#\r\n",
    };
    for (const char* file : files) {
        SMapPosTables tables;
        ScanMapPosTable(file, tables);
        EXPECT_TRUE(tables.byName.empty()) << file;
        EXPECT_TRUE(tables.groupBounds.empty()) << file;
        for (const MapPosByName& group : tables.groups) {
            EXPECT_TRUE(group.empty()) << file;
        }
    }
}

TEST(MapPositions, ScalingKeepsXAndShiftsYBelowTheTitleRow)
{
    SMapPosTables tables;
    ScanMapPosTable("1@\r\n0#town01#100#200#140#230#\r\n", tables);
    // The results fit an x factor of width / 1280 and a y factor of (height - 17) / 1024, with 17
    // added to y afterwards. Here both factors are 1, so y1 goes from 200 to 217 and y2 from 230
    // to 247.
    ScaleMapPosTable(tables, 1280, 1041);
    const SMapPosRect& rect = tables.groups[0].at("town01");
    EXPECT_EQ(rect.x1, 100);
    EXPECT_EQ(rect.x2, 140);
    EXPECT_EQ(rect.y1, 217);
    EXPECT_EQ(rect.y2, 247);
    EXPECT_EQ(tables.groupBounds.at(0).y1, 217);
    EXPECT_EQ(tables.byName.at("town01").y1, 200); // the name table is not scaled

    // Half size: 217 * 0.5 rounds up to 109.
    ScaleMapPosTable(tables, 640, 529);
    // The second call starts from the already scaled values, so calls add up: y1 becomes 17 + 109
    // = 126, where scaling the original 200 would give 117.
    EXPECT_EQ(tables.groups[0].at("town01").x1, 50);
    EXPECT_EQ(tables.groups[0].at("town01").y1, 17 + 109);
}

TEST_F(TextTableFiles, MapPositionsLoadThroughTheClientState)
{
    root.WriteFile("data/mapPosTable.txt", "3@\r\n2#town01#10#20#30#40#\r\n");
    ASSERT_TRUE(state.LoadMapPosTable());
    EXPECT_EQ(state.m_mapPosGroupCount, 3);
    EXPECT_EQ(state.m_mapPosGroups[2].at("town01").y1, 20);
    EXPECT_TRUE(state.ScaleMapPosTable(1280, 1041));
    EXPECT_EQ(state.m_mapPosGroups[2].at("town01").y1, 37);
    EXPECT_EQ(state.m_mapPosByName.at("town01").y1, 20);
}

TEST(MiniParty, OnlyTheOwnCharactersEntriesAreTaken)
{
    const std::string name24(24, 'n');
    // The name has to match in full, so "Al" takes neither the "Alice" nor the "Al,ice" entry, and
    // the last entry is dropped because its brace never closes.
    const std::string file = "{Alice,1,5,7}\n{Al,0,6,8}\n{Bob,1,9,9}\n{Al,ice,1,2,3}\n{" + name24 + ",1,1,1}\n{Al,1,4";
    const auto al = ScanMiniPartyInfo(file, "Al");
    ASSERT_EQ(al.size(), 1u);
    // The entry's first number is 0, yet m_valid is 1, so the flag does not mirror the file. Key
    // and value are the second and third numbers.
    EXPECT_EQ(al[0].m_valid, 1);
    EXPECT_EQ(al[0].m_key, 6);
    EXPECT_EQ(al[0].m_value, 8);
    // A name holding ',' reads, since the numbers are taken from the end.
    const auto withComma = ScanMiniPartyInfo(file, "Al,ice");
    ASSERT_EQ(withComma.size(), 1u);
    EXPECT_EQ(withComma[0].m_key, 2);
    // A name of 24 characters finds nothing, even though the file holds a complete entry for it.
    EXPECT_TRUE(ScanMiniPartyInfo(file, name24).empty());
    EXPECT_TRUE(ScanMiniPartyInfo(file, "Carol").empty());
}

TEST_F(TextTableFiles, MiniPartyFileOfAnotherCharacterAddsNothing)
{
    root.WriteFile("savedata/MiniPartyInfo.lua", "{Alice,1,5,7}\n{Alice,1,6,8}\n");
    // The name has to be set before the read, since it decides which entries are taken.
    state.SetCharName("Bob");
    state.ReadMiniPartyInfo();
    EXPECT_TRUE(state.m_windowPosList.empty());
    state.SetCharName("Alice");
    state.ReadMiniPartyInfo();
    ASSERT_EQ(state.m_windowPosList.size(), 2u);
    EXPECT_EQ(state.m_windowPosList.back().m_value, 8);
}

} // namespace
