/*
 * Runs small Lua item scripts through CItemInfoMgr and checks the records they leave, the error
 * boxes they raise and the merge of those records into an item table. The fixture creates the
 * global manager before each test and destroys it afterwards, while a temporary install root holds
 * the script and a recording sink catches the boxes. A script's top-level calls fill the records
 * first; then main reports success or failure with a message.
 */
#include "gamedata/iteminfomgr.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

class ItemInfoMgr : public ::testing::Test {
protected:
    // Creation returns false if an instance already exists, so this also fails when an earlier one
    // was left behind; the test body is then not run.
    void SetUp() override { ASSERT_TRUE(CItemInfoMgr::CreateInstance()); }
    void TearDown() override { CItemInfoMgr::DestroyInstance(); }

    // The script has to be on disk before the manager's Init looks for it. A test may call this
    // repeatedly on the same manager, each time overwriting the file.
    bool Init(std::string_view source)
    {
        root.WriteFile("System/iteminfo_true.lub", source);
        return g_ItemInfoMgr->Init();
    }
    // Checks each caption along the way, so callers compare only the texts.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : sink.Boxes()) {
            EXPECT_EQ(box.caption, "CItemInfoMgr");
            texts.push_back(box.text);
        }
        return texts;
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    // Declared after sink, so it is destroyed first and the redirection ends while the sink still
    // exists.
    ScopedMessageSink scopedSink { sink };
};

TEST_F(ItemInfoMgr, SecondCreateKeepsTheInstance)
{
    CItemInfoMgr* first = g_ItemInfoMgr;
    EXPECT_FALSE(CItemInfoMgr::CreateInstance());
    EXPECT_EQ(g_ItemInfoMgr, first);
}

// AddItem overwrites names, slot count and view class, but description lines collect in call
// order, whether they come before or after it. A description for an id without a record starts
// one. The slot count 2.7 is cut to 2.
TEST_F(ItemInfoMgr, RepeatedAddItemReplacesNamesAndKeepsEveryLine)
{
    ASSERT_TRUE(Init(R"(
        AddItemIdentifiedDesc(501, 'before')
        AddItem(501, 'u1', 'ur1', 'i1', 'ir1', 1, 10)
        AddItemIdentifiedDesc(501, 'between')
        AddItemUnidentifiedDesc(501, 'u line')
        AddItem(501, 'u2', 'ur2', 'i2', 'ir2', 2.7, 20)
        AddItemIdentifiedDesc(501, 'after')
        AddItemEffectInfo(501, 33)
        AddItemIsCostume(501, true)
        function main() return true, 'good' end)"));
    const CItemInfoMgr::lcData& record = g_ItemInfoMgr->Records().at(501);
    EXPECT_EQ(record.m_unidentifiedName, "u2");
    EXPECT_EQ(record.m_unidentifiedResName, "ur2");
    EXPECT_EQ(record.m_identifiedName, "i2");
    EXPECT_EQ(record.m_identifiedResName, "ir2");
    EXPECT_EQ(record.m_slotCount, 2);
    EXPECT_EQ(record.m_viewClass, 20);
    EXPECT_EQ(record.m_identifiedDesc, (Lines { "before", "between", "after" }));
    EXPECT_EQ(record.m_unidentifiedDesc, Lines { "u line" });
    EXPECT_EQ(g_ItemInfoMgr->GetEffectInfo(501), 33);
    EXPECT_EQ(g_ItemInfoMgr->IsCostume(501), 1);
}

// Each bad call sits in main's return statement, so its false and message become main's own
// result. Init then fails and shows the message behind "error found :".
TEST_F(ItemInfoMgr, WrongArgumentsAnswerTheirMessagesAndChangeNothing)
{
    struct Case {
        const char* call;
        const char* message;
    };
    // The texts are compared in full, spelling included. A bad first argument of AddItem is
    // reported with itemID 0, because no id could be read.
    const Case cases[] = {
        { "AddItemIsCostume(7, 1)", "2nd argment is must boolean" },
        { "AddItemIsCostume('x', true)", "1st argment is must number" },
        { "AddItemEffectInfo(7, 'x')", "2nd argment is must number" },
        { "AddItemIdentifiedDesc(7, {})", "2nd argment is must string" },
        { "AddItemUnidentifiedDesc({}, 'x')", "1st argment is must number" },
        { "AddItem({}, 'a', 'b', 'c', 'd', 1, 2)", "1st argment is must number [itemID:0]" },
        { "AddItem(7, 'a', 'b', 'c', {}, 1, 2)", "5th argment is must string [itemID:7]" },
        { "AddItem(7, 'a', {}, 'c', 'd', 1, 2)", "3th argment is must string [itemID:7]" },
        { "AddItem(7, 'a', 'b', 'c', 'd', 'x', 2)", "6th argment is must number [itemID:7]" },
        { "AddItem(7, 'a', 'b', 'c', 'd', 1, 'x')", "7th argment is must number" },
    };
    for (const Case& c : cases) {
        // A fresh sink per case makes the box count start at zero; it takes the place of the
        // fixture's sink until the end of the loop body.
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        EXPECT_FALSE(Init(std::string("function main() return ") + c.call + " end")) << c.call;
        ASSERT_EQ(caseSink.Boxes().size(), 1u) << c.call;
        EXPECT_EQ(caseSink.Boxes()[0].text, std::string("error found :") + c.message);
        // The manager is shared by all cases, so this also shows that no earlier case left a
        // record. In the last case even six good arguments store nothing.
        EXPECT_TRUE(g_ItemInfoMgr->Records().empty()) << c.call;
    }
}

TEST_F(ItemInfoMgr, EffectAndCostumeQuestions)
{
    ASSERT_TRUE(Init("AddItem(501, 'a', 'b', 'c', 'd', 0, 0) function main() return true, 'good' end"));
    // 0 means the record exists but has no effect set; -1 means there is no record at all.
    EXPECT_EQ(g_ItemInfoMgr->GetEffectInfo(501), 0);
    EXPECT_EQ(g_ItemInfoMgr->GetEffectInfo(999), -1);
    EXPECT_FALSE(g_ItemInfoMgr->Records().contains(999)) << "asking for the effect creates nothing";
    // The ids come from servers: a question about every id a list names must not keep a record
    // for each.
    for (int id = 1000; id < 1100; ++id) {
        EXPECT_EQ(g_ItemInfoMgr->IsCostume(id), 0);
    }
    EXPECT_EQ(g_ItemInfoMgr->Records().size(), 1u) << "IsCostume makes no record";
}

// The top-level call has already run when main returns false. Init reports the failure but does
// not undo the record, so callers can find data after a failed Init.
TEST_F(ItemInfoMgr, RecordsBeforeAFailedMainStay)
{
    EXPECT_FALSE(Init("AddItemEffectInfo(5, 9) function main() return false, 'broken row' end"));
    EXPECT_EQ(BoxTexts(), Lines { "error found :broken row" });
    EXPECT_EQ(g_ItemInfoMgr->GetEffectInfo(5), 9);
}

TEST_F(ItemInfoMgr, SetItemInfoAppendsAfterTheEntrysLines)
{
    ASSERT_TRUE(Init(R"(
        AddItem(501, 'u', 'ur', 'i', 'ir', 3, 4)
        AddItemIdentifiedDesc(501, 'script line')
        AddItemUnidentifiedDesc(501, 'script u line')
        AddItemEffectInfo(600, 1)
        function main() return true, 'good' end)"));
    // A local table is enough, because SetItemInfo works on the table it is given and not on the
    // global one.
    ItemTable table;
    table[501].m_identifiedDesc = { "one", "two" };
    // Replaced by the script's name, unlike the description lines above, which stay in front of
    // the script's line.
    table[501].m_identifiedName = "old";
    g_ItemInfoMgr->SetItemInfo(table);
    const ITEM_DESC& entry = table.at(501);
    EXPECT_EQ(entry.m_identifiedDesc, (Lines { "one", "two", "script line" }));
    EXPECT_EQ(entry.m_unidentifiedDesc, Lines { "script u line" });
    EXPECT_EQ(entry.m_identifiedName, "i");
    EXPECT_EQ(entry.m_unidentifiedResName, "ur");
    EXPECT_EQ(entry.m_slotCount, 3);
    EXPECT_EQ(entry.m_viewClass, 4);
    // Record 600 came from AddItemEffectInfo alone, yet the merge still creates a table entry for
    // it.
    ASSERT_TRUE(table.contains(600));
    EXPECT_EQ(table.at(600).m_identifiedName, "") << "a record without names gives empty names";
}

} // namespace
