/*
 * Writes item, card, book, metal and move tables as text files, loads them with LoadItemTables and
 * checks the lookups that read the result. The loaded tables are global, so each test starts with
 * its own temporary data folder and the fixture clears the item tables at the end. A recording
 * sink catches the error boxes for damaged or absent files. Further tests cover the merge with
 * script records, the name search and the underscore replacement.
 */
#include "gamedata/iteminfomgr.h"
#include "gamedata/itemtable.h"
#include "gamedata/itemtexttables.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "platform/codepage.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A full record has nine numbers, the item id and eight values. The second 501 tests a repeated
// id, and 502 stops after three numbers to test an incomplete group.
constexpr const char* kMoveTable = "501 1 0 1 0 0 0 0 1 \r\n501 0 0 0 0 0 0 0 0 \r\n502 1 1 \r\n";

class ItemTextTables : public ::testing::Test {
protected:
    // A missing move table raises an error box, so each test gets a valid one; otherwise the
    // checks on the number of boxes would be off by one.
    ItemTextTables() { root.WriteFile("data/ItemMoveInfoV5.txt", kMoveTable); }
    ~ItemTextTables() override { ClearItemTables(); }

    void Write(const char* name, std::string_view text) const { root.WriteFile(std::string("data/") + name, text); }
    // Loading the event description table runs its lines through the scramble, so plain text in
    // the file arrives changed. The expected value goes through the same function, which works in
    // place on this by-value copy.
    static std::string Scrambled(std::string text)
    {
        ToggleTextScramble(text.data());
        return text;
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
};

// A record is an id, a name, a description, an unidentified name and an unidentified description,
// each closed by '#'. A line break before the closing '#' leaves an empty last line, hence the ""
// entries. The marker text, spelled exactly as here, takes the place of the last two fields and
// copies the identified ones.
TEST_F(ItemTextTables, ItemFileRecords)
{
    Write("item.txt",
        "501#\r\nRed_Potion#\r\nA red potion.\r\nHeals.\r\n#\r\nidenitfied equal unidentified#\r\n"
        "502#\r\nSword#\r\nSharp.\r\n#\r\nUnknown_Sword#\r\nLooks sharp.\r\n#\r\n"
        "501#\r\nRed_Potion_2#\r\nMore.\r\n#\r\nidenitfied equal unidentified#\r\n"
        "504#\r\nAxe#\r\nHeavy.\r\n#\r\n");
    LoadItemTables();
    EXPECT_TRUE(sink.Boxes().empty());

    const ITEM_DESC& potion = GetItemTableEntry(501);
    EXPECT_EQ(potion.m_identifiedName, "Red Potion 2") << "a repeated id replaces the names";
    EXPECT_EQ(potion.m_identifiedDesc, (Lines { "A red potion.", "Heals.", "", "More.", "" }))
        << "and appends to the description";
    EXPECT_EQ(potion.m_unidentifiedName, potion.m_identifiedName);
    // After the repeated record both descriptions hold the same five lines.
    EXPECT_EQ(potion.m_unidentifiedDesc, potion.m_identifiedDesc);

    const ITEM_DESC& sword = GetItemTableEntry(502);
    EXPECT_EQ(sword.m_identifiedName, "Sword");
    EXPECT_EQ(sword.m_unidentifiedName, "Unknown Sword");
    EXPECT_EQ(sword.m_unidentifiedDesc, (Lines { "Looks sharp.", "" }));

    // The file may end after a closed description. That is a complete record and raises no box,
    // unlike a field left open.
    const ITEM_DESC& axe = GetItemTableEntry(504);
    EXPECT_EQ(axe.m_unidentifiedName, "Axe") << "a record ending before its fourth field copies its names";
    EXPECT_EQ(axe.m_unidentifiedDesc, (Lines { "Heavy.", "" }));
}

// The three tails end inside the description, right after the id, and inside the unidentified
// description. In the last one the identified half is complete, and still nothing of 503 may reach
// the table.
TEST_F(ItemTextTables, TruncatedRecordShowsOneBoxAndKeepsEarlierRecords)
{
    for (const char* tail : { "503#\r\nShield#\r\nLine one\r\n", "503#\r\n",
             "503#\r\nShield#\r\nL\r\n#\r\nU_Shield#\r\nno close\r\n" }) {
        // Replaces the fixture's sink for one round, so boxes from earlier tails are not counted
        // again.
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        Write("item.txt", std::string("502#\r\nSword#\r\nSharp.\r\n#\r\nidenitfied equal unidentified#\r\n") + tail);
        LoadItemTables();
        const auto boxes = caseSink.Boxes();
        ASSERT_EQ(boxes.size(), 1u) << tail;
        EXPECT_EQ(boxes[0].text, "item.txt 스크립트를 확인해주세요.");
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(GetItemTableEntry(502).m_identifiedName, "Sword");
        EXPECT_FALSE(GetItemTable().contains(503)) << tail;
    }
}

// With neither item file present, the event tables are read first, then the script records are
// merged, then the event resource names are applied. Names are overwritten at each stage, while
// description lines add up.
TEST_F(ItemTextTables, WithoutItemFilesEventTablesAndScriptMerge)
{
    Write("EventNum2ItemDisplayNameTable.txt", "601#Event_U#\r\n602#Only_Event#\r\n");
    Write("EventIdNum2ItemDisplayNameTable.txt", "601#Event_I#\r\n");
    Write("EventIdNum2itemDescTable.txt", "601#\r\nevent line\r\n");
    Write("EventIdNum2ItemResNameTable.txt", "601#event_res#\r\n");
    root.WriteFile("System/iteminfo_true.lub",
        "AddItem(601, 'script u', 'script ur', 'script i', 'script ir', 2, 5) "
        "AddItemIdentifiedDesc(601, 'script line') function main() return true, 'good' end");
    // The manager must exist and have run its script before LoadItemTables, which takes the
    // records from the global instance.
    ASSERT_TRUE(CItemInfoMgr::CreateInstance());
    ASSERT_TRUE(g_ItemInfoMgr->Init());
    LoadItemTables();
    // Destroyed before the checks, so the table entries have to hold their own copies of the
    // script's texts.
    CItemInfoMgr::DestroyInstance();

    const ITEM_DESC& entry = GetItemTableEntry(601);
    EXPECT_EQ(entry.m_identifiedName, "script i") << "the script's names replace the event tables'";
    EXPECT_EQ(entry.m_unidentifiedName, "script u");
    EXPECT_EQ(entry.m_identifiedDesc, (Lines { Scrambled("event line"), "script line" }));
    EXPECT_EQ(entry.m_identifiedResName, "event_res") << "the event resource names are read last";
    // No event table in this test supplies an unidentified resource name, so the script's value
    // remains.
    EXPECT_EQ(entry.m_unidentifiedResName, "script ur");
    EXPECT_EQ(entry.m_slotCount, 2);
    EXPECT_EQ(GetItemTableEntry(602).m_unidentifiedName, "Only Event");
}

// One item file is enough, here eventItem.txt alone: the event display names are then not read and
// id 701 never appears.
TEST_F(ItemTextTables, ItemFileShutsOutTheEventTables)
{
    Write("eventItem.txt", "700#\r\nFrom_File#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n");
    Write("EventIdNum2ItemDisplayNameTable.txt", "701#Event#\r\n");
    LoadItemTables();
    EXPECT_EQ(GetItemTableEntry(700).m_identifiedName, "From File");
    EXPECT_FALSE(GetItemTable().contains(701));
}

TEST_F(ItemTextTables, CardsSlotsParamsBooksAndMetalLists)
{
    // The number after the id ends up in m_equipLocation, not in the slot count.
    Write("itemSlotTable.txt", "1201#34#\r\n");
    // Rows with the same id append their pairs, so 1201 gets 5, 6, 7, 8. A row needs two values;
    // 1202 has only one.
    Write("itemParamTable.txt", "1201#5#6#\r\n1201#7#8#\r\n1202#9#\r\n");
    Write("CardItemNameTable.txt", "4001#\r\n4003#\r\n");
    Write("Num2CardIllustNameTable.txt", "4001#beetle#\r\n");
    Write("CardPrefixNameTable.txt", "4001#Fiery#\r\n4002#of Ice#\r\n");
    // Lists ids whose word belongs after the item name. For 4002 the text "of Ice" from the prefix
    // table moves to the postfix and the prefix becomes empty.
    Write("CardPostfixNameTable.txt", "4002#\r\n");
    Write("BookItemNameTable.txt", "7001#\r\n");
    // The lines after an id belong to it until a '#' closes the list, as for 900, or the file
    // ends, as for 901.
    Write("MetalProcessItemList.txt", "900#\r\nstep one\r\nstep two#\r\n901#\r\nother\r\n");
    LoadItemTables();

    EXPECT_EQ(GetItemTableEntry(1201).m_equipLocation, 34);
    EXPECT_EQ(GetItemTableEntry(1201).m_params, (std::vector<int> { 5, 6, 7, 8 }));
    EXPECT_TRUE(GetItemTableEntry(1202).m_params.empty()) << "a short row is ignored";
    EXPECT_EQ(GetCardNameEntry(4001).m_illustName, "beetle");
    EXPECT_EQ(GetCardNameEntry(4001).m_prefix, "Fiery");
    EXPECT_EQ(GetCardNameEntry(4002).m_prefix, "");
    EXPECT_EQ(GetCardNameEntry(4002).m_postfix, "of Ice");
    EXPECT_TRUE(IsCardItem(4003));
    EXPECT_FALSE(IsCardItem(4004));
    EXPECT_TRUE(HasCardIllustName(4001));
    // 4003 is a known card without an illustration row, so being a card does not imply having a
    // picture.
    EXPECT_FALSE(HasCardIllustName(4003));
    EXPECT_TRUE(IsBookItem(7001));
    EXPECT_FALSE(IsBookItem(7002));
    EXPECT_EQ(GetMetalProcessList(900), (Lines { "step one", "step two" }));
    EXPECT_EQ(GetMetalProcessList(901), Lines { "other" });
    EXPECT_TRUE(GetMetalProcessList(902).empty());
}

// Unknown ids are answered from default records. Creating an entry per lookup would make the
// tables grow with each unknown id asked for.
TEST_F(ItemTextTables, DefaultRecordsAnswerUnknownIdsWithoutGrowingTheTables)
{
    Write("item.txt", "501#\r\nApple#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n");
    Write("CardItemNameTable.txt", "4001#\r\n");
    LoadItemTables();
    const std::size_t items = GetItemTable().size();
    const std::size_t cards = GetCardTable().size();
    // The second round asks the same ids again, to show that the first lookup changed neither the
    // answers nor the table sizes checked below.
    for (int round = 0; round < 2; ++round) {
        const ITEM_DESC& unknown = GetItemTableEntry(123456);
        EXPECT_EQ(unknown.m_identifiedName, "Unknown Item");
        EXPECT_EQ(unknown.m_unidentifiedName, "Unknown Item");
        EXPECT_EQ(unknown.m_identifiedResName, "사과");
        EXPECT_EQ(unknown.m_unidentifiedResName, "사과");
        EXPECT_EQ(unknown.m_identifiedDesc, Lines { "Unknown Item" });
        EXPECT_EQ(GetCardNameEntry(999).m_illustName, "sorry");
        EXPECT_EQ(GetCardNameEntry(999).m_prefix, "");
    }
    EXPECT_EQ(GetItemTable().size(), items);
    EXPECT_EQ(GetCardTable().size(), cards);
}

TEST_F(ItemTextTables, MoveRestrictions)
{
    LoadItemTables();
    // The later 501 row is all zeros, so the nonzero values here can only come from the first one.
    EXPECT_EQ(GetItemMoveInfo(501), (SItemMoveInfo { 501, 1, 0, 1, 0, 0, 0, 0, 1 })) << "the first record wins";
    EXPECT_EQ(GetItemMoveInfo(502), SItemMoveInfo {}) << "a partial group is ignored";
    EXPECT_EQ(GetItemMoveInfo(9999), SItemMoveInfo {});
    EXPECT_TRUE(sink.Boxes().empty());
}

TEST_F(ItemTextTables, MissingMoveTableShowsItsBox)
{
    // Removes the file the fixture's constructor wrote; the box then comes from the load itself.
    std::filesystem::remove(root.Path() / "data/ItemMoveInfoV5.txt");
    LoadItemTables();
    const auto boxes = sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Can't open file");
    EXPECT_EQ(boxes[0].caption, "ErrorMessage");
}

// Every table must own its strings. If one kept pointers into the loaded file text, releasing the
// buffers would leave them dangling.
TEST_F(ItemTextTables, TextsOutliveTheFileBuffers)
{
    Write("item.txt", "501#\r\nRed_Potion#\r\nline#\r\nidenitfied equal unidentified#\r\n");
    Write("CardPrefixNameTable.txt", "4001#Fiery#\r\n");
    Write("BookItemNameTable.txt", "7001#\r\n");
    Write("MetalProcessItemList.txt", "900#\r\nstep\r\n");
    LoadItemTables();
    FreeTableTextBuffers();
    // Asks the container to give back its spare memory too, so that stale pointers are more likely
    // to show.
    g_tableTextBuffers.shrink_to_fit();
    EXPECT_EQ(GetItemTableEntry(501).m_identifiedName, "Red Potion");
    EXPECT_EQ(GetItemTableEntry(501).m_identifiedDesc, Lines { "line" });
    EXPECT_EQ(GetCardNameEntry(4001).m_prefix, "Fiery");
    EXPECT_EQ(GetMetalProcessList(900), Lines { "step" });
}

// An exact search compares the whole name, or a card's word; a substring search accepts a part of
// either. Results come in ascending id order.
TEST_F(ItemTextTables, FindItemIdsByName)
{
    Write("item.txt",
        "100#\r\nRed_Potion#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n"
        "101#\r\nBlue_Potion#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n"
        "4001#\r\nFire_Card#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n"
        "4002#\r\nIce_Card#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n"
        "4003#\r\n#\r\nx\r\n#\r\nidenitfied equal unidentified#\r\n");
    // These rows alone make the ids cards for the cardsOnly search; no CardItemNameTable.txt is
    // written here.
    Write("CardPrefixNameTable.txt", "4001#Fiery#\r\n4002#Frozen#\r\n4003#Nameless#\r\n");
    Write("CardPostfixNameTable.txt", "4002#\r\n");
    LoadItemTables();
    struct Case {
        const char* text;
        bool cardsOnly;
        bool substring;
        std::vector<int> ids;
    };
    // Empty text with substring search matches every named item, so 4003 with its empty name is
    // left out there, and also when its word "Nameless" matches exactly.
    const Case cases[] = {
        { "Red Potion", false, false, { 100 } },
        { "Potion", false, false, {} },
        { "Potion", false, true, { 100, 101 } },
        { "", false, true, { 100, 101, 4001, 4002 } },
        { "Potion", true, true, {} },
        { "Fiery", true, false, { 4001 } },
        { "Frozen", true, false, { 4002 } }, // the postfix
        { "Card", true, true, { 4001, 4002 } }, // once each, though the name and the word match
        { "Nameless", true, false, {} }, // no name: skipped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindItemIdsByName(c.text, c.cardsOnly, c.substring), c.ids) << c.text;
    }
}

TEST(UnderscoreToBlank, StepsOverDoubleByteCharacters)
{
    // The code page is shared by the whole process, so it is saved here and put back at the end.
    // The checks use EXPECT, which continues after a failure, so the restore is still reached.
    const int previous = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    EXPECT_EQ(UnderscoreToBlank("a_b_"), "a b ");
    // 0x81 starts a two-byte character in the Korean code page; its second byte may be '_'.
    EXPECT_EQ(UnderscoreToBlank("\x81_x_"), "\x81_x ");
    plat::SetAnsiCodePage(previous);
}

} // namespace
