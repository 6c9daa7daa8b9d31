/*
 * Checks the manager that holds the ongoing and recommended quests. Adding an ongoing quest calls
 * Lua functions that return its texts and call back into the manager with descriptions and
 * rewards, so most tests need a Lua state with the manager's functions registered. Other tests
 * cover the window refresh, the hunt condition text, the binary replay block, the saved Lua lists
 * and the order in which Init runs its scripts. The script functions reach the manager through a
 * global pointer, which the tests create and destroy themselves.
 */
#include "gamedata/msgstringtable.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/serverlistlimits.h"
#include "luatesthelpers.h"
#include "support/mainluascope.h"
#include "platform/fs.h"
#include "scopedhooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The quest scripts in small: the info look-up and the two functions that call back.
constexpr const char* kQuestScripts = "function GetOngoingQuestInfoByID(id)\n"
                                      "  if id == 404 then error('no such quest') end\n"
                                      "  return id ~= 7, 'Title' .. id, 'x_ico_dq_1', 'Summary', 'npc', 'prontera',\n"
                                      "         '100 exp', '50 job', 150, 160\n"
                                      "end\n"
                                      "function GetOngoingDescription(id)\n"
                                      "  AddOngoingDescription(id, 'a\\\\nb')\n"
                                      "  AddOngoingDescription(id, 'c\\\\qd')\n"
                                      "end\n"
                                      "function GetOngoingRewardInfo(id)\n"
                                      "  AddOngoingRewardInfo(id, 501.9, 3)\n"
                                      "end\n";

class QuestLists : public ::testing::Test {
protected:
    // The manager must exist before its functions can be registered, and they need the open Lua
    // state to go into. An ASSERT that fails here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        ASSERT_TRUE(m_lua.IsOpen());
        ASSERT_TRUE(Quests().RegisterScriptFunctions());
    }
    void TearDown() override { CRenewQuestMgr::DestroyInstance(); }

    CRenewQuestMgr& Quests() { return *g_RenewQuestMgr; }

    RecordingMessageSink m_sink;
    ScopedMessageSink m_sinkScope { m_sink };
    MainLuaScope m_lua;
};

// Copies by length, so a precompiled chunk with zero bytes inside comes through whole.
std::string Bytes(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A file that cannot be read gives an empty text, which then fails the comparison in the test.
std::string FileText(std::string_view name)
{
    return Bytes(plat::ReadWholeFile(name).value_or(std::vector<std::uint8_t> {}));
}

} // namespace

TEST_F(QuestLists, AddingAQuestAsksTheScripts)
{
    // The info function's first result is false only for id 7, which is why the stored simple view
    // is off. After C++ and Lua unescaping, the first description holds a backslash and an n,
    // which become a line break, while the backslash before q is left alone. The reward id 501.9
    // is cut to 501.
    ASSERT_EQ(m_lua.Run(kQuestScripts), "");
    SOngoingQuestInfo record;
    record.endYear = 2030;
    EXPECT_TRUE(Quests().AddOngoingQuest(7, record));

    const SOngoingQuestInfo& stored = Quests().GetOngoingQuestInfo(7);
    EXPECT_EQ(stored.title, "Title7");
    EXPECT_EQ(stored.iconName, "x_ico_dq_1");
    EXPECT_EQ(stored.typeText, "DAILY QUEST");
    EXPECT_EQ(stored.summary, "Summary");
    EXPECT_EQ(stored.npcSpriteName, "npc");
    EXPECT_EQ(stored.npcMapName, "prontera");
    EXPECT_EQ(stored.expReward, "100 exp");
    EXPECT_EQ(stored.jobExpReward, "50 job");
    EXPECT_EQ(stored.npcX, 150);
    EXPECT_EQ(stored.npcY, 160);
    EXPECT_FALSE(stored.simpleView);
    EXPECT_EQ(stored.endYear, 2030) << "the caller's numbers stay";
    EXPECT_EQ(stored.descriptions, (std::vector<std::string> { "a\nb", "c\\qd" }));
    ASSERT_EQ(stored.rewardItems.size(), 1u);
    EXPECT_EQ(stored.rewardItems[0], std::make_pair(501u, 3u));

    // A second add replaces the record: the old lines are gone before the new ones come.
    EXPECT_TRUE(Quests().AddOngoingQuest(7, record));
    EXPECT_EQ(Quests().GetOngoingQuestInfo(7).descriptions.size(), 2u);
    EXPECT_EQ(Quests().GetOngoingQuestInfo(7).rewardItems.size(), 1u);
    EXPECT_TRUE(m_sink.Boxes().empty());
}

TEST_F(QuestLists, AFailedInfoCallKeepsTheCallersFields)
{
    // For id 404 the info function raises an error before it returns anything, so there are no
    // texts to overwrite the caller's, and the error is reported in one box. The hunt count 9 is
    // cut to 3.
    ASSERT_EQ(m_lua.Run(kQuestScripts), "");
    SOngoingQuestInfo record;
    record.title = "from the packet";
    record.simpleView = false;
    record.huntCount = 9;
    Quests().AddOngoingQuest(404, record);
    const SOngoingQuestInfo& stored = Quests().GetOngoingQuestInfo(404);
    EXPECT_EQ(stored.title, "from the packet");
    EXPECT_FALSE(stored.simpleView);
    EXPECT_EQ(stored.huntCount, 3) << "kept within the slots";
    EXPECT_EQ(stored.descriptions.size(), 2u) << "descriptions and rewards are still asked for";
    EXPECT_EQ(stored.rewardItems.size(), 1u);
    EXPECT_EQ(m_sink.Boxes().size(), 1u);
}

TEST_F(QuestLists, TitlesAreShortenedOnlyWithTheBasicInfoWindow)
{
    ASSERT_EQ(m_lua.Run(kQuestScripts), "");
    SOngoingQuestInfo record;
    // Added while no shortening hook is installed, so the title is stored whole.
    Quests().AddOngoingQuest(1, record);
    EXPECT_EQ(Quests().GetOngoingQuestInfo(1).title, "Title1");

    SGameDataHooks hooks;
    // Writes its arguments behind the text, with b or n for bold, so one comparison shows both
    // that the hook ran and what it was given. The title is measured in bold and the summary is
    // not.
    hooks.shortenForBasicInfo = [](std::string& text, int width, int font, int height, bool bold) {
        text = text + "/" + std::to_string(width) + std::to_string(font) + std::to_string(height) + (bold ? "b" : "n");
        return true;
    };
    const ScopedGameDataHooks scope(hooks);
    Quests().AddOngoingQuest(2, record);
    EXPECT_EQ(Quests().GetOngoingQuestInfo(2).title, "Title2/250012b");
    EXPECT_EQ(Quests().GetOngoingQuestInfo(2).summary, "Summary/250012n");
}

TEST(QuestTypeText, FirstMarkerFound)
{
    // A marker counts anywhere in the name and its case matters, so ICO_DQ falls through to the
    // normal type. In ico_ev_ico_ep the event marker stands first, yet the episode type wins: the
    // order in which the markers are tried decides, not their place in the text.
    const std::pair<const char*, const char*> cases[] = {
        { "aico_dqz", "DAILY QUEST" },
        { "ico_ev_ico_ep", "EPISODE QUEST" },
        { "ico_lq", "LOCAL QUEST" },
        { "ico_jq", "JOB QUEST" },
        { "ico_gq", "GUIDE QUEST" },
        { "ico_ev", "EVENT QUEST" },
        { "ICO_DQ", "NORMAL QUEST" },
        { "", "NORMAL QUEST" },
    };
    for (const auto& [icon, type] : cases) {
        EXPECT_STREQ(CRenewQuestMgr::TypeTextOfIcon(icon), type) << icon;
    }
}

TEST_F(QuestLists, UnknownIdsReadAsOneDefaultAndSetNothing)
{
    // Equal addresses show that a failed look-up hands out one shared default record. It is not
    // put in the list, so the pointer look-ups below still answer null.
    EXPECT_EQ(&Quests().GetOngoingQuestInfo(1), &Quests().GetOngoingQuestInfo(2));
    EXPECT_TRUE(Quests().GetOngoingQuestInfo(1).title.empty());
    EXPECT_EQ(&Quests().GetRecommendedQuestInfo(1), &Quests().GetRecommendedQuestInfo(2));
    EXPECT_FALSE(Quests().SetOngoingQuestState(1, 0));
    EXPECT_FALSE(Quests().SetOngoingQuestView(1, false));
    EXPECT_FALSE(Quests().SetRecommendedQuestState(1, false));
    EXPECT_FALSE(Quests().EraseOngoingQuest(1));
    EXPECT_EQ(Quests().FindOngoingQuestInfo(1), nullptr);
    EXPECT_EQ(Quests().FindRecommendedQuestInfo(1), nullptr);
}

TEST_F(QuestLists, ScriptFunctionsFillTheLists)
{
    // One script covers both lists. Quest 6 is inserted twice, and the second record replaces the
    // first along with the line added to it. The list numbers 3 and -1 are out of range and are
    // ignored without a script error. Neither adding a line to quest 8 nor activating quest 77
    // creates a recommended quest.
    EXPECT_EQ(m_lua.Run("AddOngoingDescription(9, 'line') AddOngoingDescription(9, [[a\\\\\"b]]) "
                        "InsertRecommededQuestInfo(5, 'T', 'ico_gq', 'S', 'pic', 'spr', 'map', 1.5, -2.5) "
                        "AddRecommendedQuestInfo(5, 1, 'x\\\\\"y') "
                        "InsertRecommededQuestInfo(6, 'old', '', '', '', '', '', 0, 0) "
                        "AddRecommendedQuestInfo(6, 0, 'dropped') "
                        "InsertRecommededQuestInfo(6, 'new', '', '', '', '', '', 0, 0) "
                        "AddRecommendedQuestInfo(6, 3, 'no list') "
                        "AddRecommendedQuestInfo(8, -1, 'no list') "
                        "SetRecommendedQuestActive(5) SetRecommendedQuestActive(77)"),
        "");
    // A description for an unknown ongoing id creates its record, with state 1 and the simple view
    // on. The second line reaches the manager as a, two backslashes, a quote and b: replacing the
    // escaped quote leaves one backslash before the quote, and that pair is replaced in turn.
    const SOngoingQuestInfo* created = Quests().FindOngoingQuestInfo(9);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->state, 1);
    EXPECT_TRUE(created->simpleView);
    EXPECT_TRUE(created->title.empty());
    EXPECT_EQ(created->descriptions, (std::vector<std::string> { "line", "a\"b" }))
        << "a backslash before an escaped quote makes a pair once that quote is replaced";

    // Activating a recommended quest sets its state to 0. The fractional coordinates are cut
    // toward zero, so -2.5 becomes -2.
    const SRecommendedQuestInfo& five = Quests().GetRecommendedQuestInfo(5);
    EXPECT_EQ(five.title, "T");
    EXPECT_EQ(five.typeText, "GUIDE QUEST");
    EXPECT_EQ(five.pictureName, "pic");
    EXPECT_EQ(five.npcSpriteName, "spr");
    EXPECT_EQ(five.npcMapName, "map");
    EXPECT_EQ(five.npcX, 1);
    EXPECT_EQ(five.npcY, -2);
    EXPECT_EQ(five.state, 0);
    EXPECT_EQ(five.textLists[1], std::vector<std::string> { "x\"y" });
    EXPECT_EQ(Quests().GetRecommendedQuestInfo(6).title, "new");
    EXPECT_TRUE(Quests().GetRecommendedQuestInfo(6).textLists[0].empty());
    EXPECT_EQ(Quests().FindRecommendedQuestInfo(8), nullptr);
    EXPECT_EQ(Quests().FindRecommendedQuestInfo(77), nullptr);

    // An argument of the wrong type is an error for the calling script, naming the position and
    // the function, whereas unknown ids and list numbers pass in silence.
    const std::string error = m_lua.Run("AddOngoingRewardInfo(1, 'x', 2)");
    EXPECT_NE(error.find("bad argument #2 to 'AddOngoingRewardInfo'"), std::string::npos) << error;

    // The functions stay registered in Lua after the manager is gone, so they have to check the
    // global pointer on each call.
    CRenewQuestMgr::DestroyInstance();
    EXPECT_EQ(m_lua.Run("AddOngoingDescription(1, 'x') InsertRecommededQuestInfo(5, '', '', '', '', '', '', 0, 0) "
                        "AddRecommendedQuestInfo(5, 0, 'x') SetRecommendedQuestActive(5) AddOngoingRewardInfo(1, 2, 3)"),
        "")
        << "without the manager the functions do nothing";
}

// The scripts append to quests of any id, but a full list takes no new one from them.
TEST_F(QuestLists, ScriptsAddNoQuestToAFullList)
{
    // Fills the list to its bound from C++. Quest 1 is already listed and still takes a line,
    // while the calls for 5000 and 5001 are dropped without a script error.
    for (std::uint32_t id = 1; id <= kMaxOngoingQuests; ++id) {
        Quests().FindOrAddOngoingQuest(id);
    }
    EXPECT_EQ(m_lua.Run("AddOngoingDescription(1, 'kept') AddOngoingDescription(5000, 'x') "
                        "AddOngoingRewardInfo(5001, 2, 3)"),
        "");
    EXPECT_EQ(Quests().OngoingQuests().size(), kMaxOngoingQuests);
    EXPECT_EQ(Quests().GetOngoingQuestInfo(1).descriptions, std::vector<std::string> { "kept" });
}

TEST_F(QuestLists, RefreshTellsTheQuestWindows)
{
    // With no hooks installed the refresh must simply return.
    Quests().RefreshQuestWindows();
    // Static, so the hooks below can write to it without a capture. It is emptied first because it
    // would keep its entries if the test ran again in the same process.
    static std::vector<std::string> s_calls;
    s_calls.clear();
    SGameDataHooks hooks;
    hooks.invalidateQuestDisplay = [] { s_calls.push_back("display"); };
    hooks.sendWindowMsg = [](int id, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
        s_calls.push_back(std::to_string(id) + ":" + std::to_string(message) + ":" + std::to_string(v1));
        return true;
    };
    const ScopedGameDataHooks scope(hooks);
    Quests().RefreshQuestWindows();
    // The display is invalidated before the window message goes out. The message entry reads as
    // window id, message and first value.
    EXPECT_EQ(s_calls, (std::vector<std::string> { "display", "321:23:1" }));
}

TEST(QuestHuntText, BuildsTheConditionWords)
{
    // The words of the condition text come from the message table, so it has to be loaded before
    // the first case.
    LoadMsgStringTable();
    const struct {
        std::uint32_t flags;
        int minLevel;
        int maxLevel;
        std::string text;
    } cases[] = {
        { 0, -1, -1, "" },
        { 0, 0, 50, " Lv.50\xA1\xE5" },
        { 0, 30, 0, " Lv.30\xA1\xE3" },
        { 0, 50, 30, "" },
        { 0, 30, -1, "" },
        { 0x20000, 0, 0, "수속성 " },
        { 0x100010, 10, 20, "화속성 소형  Lv.10~Lv.20" },
        { 0x0000000F | 0x8000000, 0, 0, "" },
        { 0x4000000 | 0x10000 | 0x20, 1, 2, "언데드 중형 인간형  Lv.1~Lv.2" },
    };
    for (const auto& test : cases) {
        EXPECT_EQ(CRenewQuestMgr::MakeHuntConditionText(test.flags, test.minLevel, test.maxLevel), test.text)
            << std::hex << test.flags;
    }
}

TEST_F(QuestLists, ReplayBlockRoundTrip)
{
    // Without quests the block is only its four-byte quest count.
    EXPECT_EQ(Quests().SerializeOngoingQuests(), (std::vector<std::uint8_t> { 0, 0, 0, 0 }));
    EXPECT_EQ(Quests().GetSerializedSize(), 4);

    SOngoingQuestInfo hunting;
    hunting.state = 0;
    hunting.endYear = 2031;
    hunting.endMinute = 59;
    hunting.SetHuntCount(2);
    // The block keeps 32 bits of each id. -2 survives because the value is sign-extended when
    // read, while 0x1122334455 comes back as 0x22334455.
    hunting.huntIds = { -2, 0x1122334455, 0 };
    hunting.huntConditionFlags[1] = 0x100010;
    hunting.huntMonsterIds[0] = 1002;
    hunting.huntMinLevels[1] = 10;
    hunting.huntCounts[0] = 4;
    hunting.huntGoals[0] = 10;
    std::memset(hunting.huntMonsterNames[1].data(), 'n', 50); // longer than the block's field
    Quests().AddOngoingQuest(30, hunting);
    SOngoingQuestInfo plain;
    // A negative hunt count is treated as 0, so this quest adds only its fixed 24 bytes to the
    // block.
    plain.huntCount = -5;
    Quests().AddOngoingQuest(40, plain);

    const std::vector<std::uint8_t> block = Quests().SerializeOngoingQuests();
    // Four bytes of quest count, 24 for each quest and 44 for each hunt: 4 + 24 + 88 + 24 = 140.
    ASSERT_EQ(block.size(), 4u + 24 + 2 * 44 + 24);
    EXPECT_EQ(Quests().GetSerializedSize(), static_cast<int>(block.size()));
    EXPECT_EQ(block[0], 2);
    EXPECT_EQ(block[4], 30);
    EXPECT_EQ(block[10], 2) << "the hunt count";
    // The hunts of quest 30 start at byte 28, so the second starts at 72. Its name begins 20 bytes
    // in, at 92, and fills 24 bytes, which makes 115 the last byte of both the name and the hunt.
    EXPECT_EQ(block[28 + 20 + 44 + 23], 0) << "a long name is cut to 23 bytes and its NUL";

    // The list has to be empty here, because a quest that is still listed would not take its other
    // fields from the block.
    Quests().Clear();
    EXPECT_TRUE(Quests().RestoreOngoingQuests(block));
    const SOngoingQuestInfo& restored = Quests().GetOngoingQuestInfo(30);
    EXPECT_EQ(restored.state, 0);
    EXPECT_EQ(restored.endYear, 2031);
    EXPECT_EQ(restored.endMinute, 59);
    EXPECT_EQ(restored.huntCount, 2);
    EXPECT_EQ(restored.huntIds[0], -2);
    EXPECT_EQ(restored.huntIds[1], 0x22334455) << "the low half, sign-extended";
    EXPECT_EQ(restored.huntConditionFlags[1], 0x100010u);
    EXPECT_EQ(restored.huntMonsterIds[0], 1002u);
    // The block carries two hunts, so the third slot keeps its default.
    EXPECT_EQ(restored.huntMonsterIds[2], kAnyHuntMonster);
    EXPECT_EQ(restored.huntMinLevels[1], 10);
    EXPECT_EQ(restored.huntCounts[0], 4);
    EXPECT_EQ(restored.huntGoals[0], 10);
    EXPECT_EQ(std::string(restored.huntMonsterNames[1].data()), std::string(23, 'n'));
    EXPECT_EQ(Quests().GetOngoingQuestInfo(40).huntCount, 0);
    // Writing the restored quests again gives the same bytes: what the first pass cut stays cut
    // and nothing more is lost.
    EXPECT_EQ(Quests().SerializeOngoingQuests(), block);

    // A listed quest takes only the block's state; the next quest is still read right.
    Quests().EraseOngoingQuest(40);
    // Quest 30 now differs from the block in state and hunt count. The reader must still step over
    // the two hunts that the block holds, 88 bytes, and not the one that the record now counts, or
    // it would look for quest 40 in the wrong place.
    Quests().FindOngoingQuestInfo(30)->state = 1;
    Quests().FindOngoingQuestInfo(30)->huntCount = 1;
    EXPECT_TRUE(Quests().RestoreOngoingQuests(block));
    EXPECT_EQ(Quests().GetOngoingQuestInfo(30).state, 0);
    EXPECT_EQ(Quests().GetOngoingQuestInfo(30).huntCount, 1);
    EXPECT_NE(Quests().FindOngoingQuestInfo(40), nullptr);
}

TEST_F(QuestLists, BadReplayBlocksFailCleanly)
{
    // Builds the fixed 24 bytes of a quest, with the id at offset 0, the hunt count at offset 6
    // and zeros elsewhere.
    const auto entry = [](std::uint32_t id, std::int16_t hunts) {
        std::vector<std::uint8_t> bytes(24, 0);
        std::memcpy(bytes.data(), &id, 4);
        std::memcpy(bytes.data() + 6, &hunts, 2);
        return bytes;
    };
    const auto join = [](std::initializer_list<std::vector<std::uint8_t>> parts) {
        std::vector<std::uint8_t> out;
        for (const auto& part : parts) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    };
    const std::vector<std::uint8_t> two = { 2, 0, 0, 0 };
    const std::vector<std::uint8_t> lying = { 0xFF, 0xFF, 0xFF, 0xFF };
    const std::vector<std::uint8_t> one = { 1, 0, 0, 0 };
    // Claims 200 hunts and really supplies them, 44 bytes each, all filled with the letter A, so
    // the names inside have no terminating NUL.
    std::vector<std::uint8_t> manyHunts = join({ one, entry(5, 200) });
    manyHunts.resize(manyHunts.size() + 200 * 44, 0x41);

    EXPECT_FALSE(Quests().RestoreOngoingQuests({}));
    // The count promises far more quests than follow. The restore fails without adding even quest
    // 1, whose bytes are complete.
    EXPECT_FALSE(Quests().RestoreOngoingQuests(join({ lying, entry(1, 0) })));
    EXPECT_TRUE(Quests().OngoingQuests().empty());
    // Quest 3 announces a hunt, but the block ends after its fixed part, so it is not added at
    // all.
    EXPECT_FALSE(Quests().RestoreOngoingQuests(join({ two, entry(2, 0), entry(3, 1) })));
    EXPECT_NE(Quests().FindOngoingQuestInfo(2), nullptr) << "quests before the cut are kept";
    EXPECT_EQ(Quests().FindOngoingQuestInfo(3), nullptr);
    // The same hunt count of 200 fails without the hunt data and succeeds with it. In the second
    // case three hunts fill the slots and the others are skipped, and the name is cut to 23
    // letters so that its NUL fits.
    EXPECT_FALSE(Quests().RestoreOngoingQuests(join({ one, entry(4, 200) })));
    EXPECT_TRUE(Quests().RestoreOngoingQuests(manyHunts));
    const SOngoingQuestInfo& five = Quests().GetOngoingQuestInfo(5);
    EXPECT_EQ(five.huntCount, 3);
    EXPECT_EQ(std::string(five.huntMonsterNames[2].data()), std::string(23, 'A'));
}

TEST_F(QuestLists, SavedListsAreLuaTables)
{
    // The lists are saved under this temporary root, so it must exist before the first save.
    TempInstallRoot root;
    Quests().SaveOngoingSimpleViewList();
    EXPECT_EQ(FileText("SaveData\\OngoingSimpleViewList.lua"),
        "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n}");

    // The ids are added out of order and saved in ascending order. The file lists the quests whose
    // simple view is off, so 1002, the one switched on, is missing from it.
    for (const std::uint32_t id : { 2005u, 1001u, 1002u }) {
        Quests().FindOrAddOngoingQuest(id);
        Quests().SetOngoingQuestView(id, id == 1002);
    }
    Quests().SaveOngoingSimpleViewList();
    EXPECT_EQ(FileText("SaveData\\OngoingSimpleViewList.lua"),
        "OngoingSimpleViewList = {}\r\n\r\nOngoingSimpleViewList = \r\n{\r\n\t1001,\r\n\t2005,\r\n}");

    // Only the quest switched to false is listed; 8 keeps its starting state and is left out. Ids
    // are written as signed 32-bit numbers, so 3000000000 becomes 3000000000 - 4294967296 =
    // -1294967296.
    SRecommendedQuestInfo recommended;
    Quests().AddRecommendedQuest(3000000000u, recommended);
    Quests().AddRecommendedQuest(8, recommended);
    Quests().SetRecommendedQuestState(3000000000u, false);
    Quests().SaveRecommendedActiveList();
    EXPECT_EQ(FileText("SaveData\\RecommendedActiveList.lua"),
        "RecommendedActiveList = {}\r\n\r\nRecommendedActiveList = \r\n{\r\n\t-1294967296,\r\n}");
    Quests().SetRecommendedQuestState(3000000000u, true);
    Quests().SaveRecommendedActiveList();
    EXPECT_EQ(FileText("SaveData\\RecommendedActiveList.lua"),
        "RecommendedActiveList = {}\r\n\r\nRecommendedActiveList = \r\n{\r\n}")
        << "the file is replaced whole";
    EXPECT_TRUE(m_sink.Boxes().empty());
}

TEST_F(QuestLists, InitLoadsTheScriptsInOrder)
{
    TempInstallRoot root;
    // The scripts append a mark to order, which this one creates, so the table shows which files
    // ran and in what sequence. Running this script again in the second Init starts a fresh list.
    root.WriteFile("data/LuaFiles514/Lua Files/DataInfo/QuestInfo_f.lua",
        "order = { 'info' }\n"
        "function RecommendedQuestInfoLoad() InsertRecommededQuestInfo(1, 't', '', '', '', '', '', 0, 0) "
        "  InsertRecommededQuestInfo(2, 't', '', '', '', '', '', 0, 0) end\n"
        "function RecommendedQuestActiveLoad()\n"
        "  for _, id in ipairs(RecommendedActiveList or {}) do SetRecommendedQuestActive(id) end\n"
        "end\n");
    // A precompiled chunk where the program writes its own files is refused.
    root.WriteFile("savedata/OngoingSimpleViewList.lub", Bytes(CompileHostChunk("table.insert(order, 'bad')")));
    // Names quest 2 as active, so Init has to run this file before it calls
    // RecommendedQuestActiveLoad. Quest 2 then ends with state 0, while quest 1 keeps 1.
    root.WriteFile("savedata/RecommendedActiveList.lua", "table.insert(order, 'active') RecommendedActiveList = { 2 }");
    // A precompiled chunk is accepted in this folder, unlike in the save folder.
    root.WriteFile("system/OngoingQuestInfoList_True.lub", Bytes(CompileHostChunk("table.insert(order, 'ongoing')")));
    root.WriteFile("system/RecommendedQuestInfoList_True.lua", "table.insert(order, 'recommended')");
    root.WriteFile("system/OngoingQuestInfoList_Pelume.lua", "table.insert(order, 'test ongoing')");
    root.WriteFile("system/RecommendedQuestInfoList_Pelume.lua", "table.insert(order, 'test recommended')");

    // The refused file costs one box and its mark in the order, but Init goes on with the other
    // scripts and still answers true.
    EXPECT_TRUE(Quests().Init());
    EXPECT_EQ(m_lua.Run("assert(table.concat(order, ',') == 'info,active,ongoing,recommended', table.concat(order, ','))"),
        "");
    EXPECT_EQ(Quests().GetRecommendedQuestInfo(1).state, 1);
    EXPECT_EQ(Quests().GetRecommendedQuestInfo(2).state, 0);
    const auto boxes = m_sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "savedata\\OngoingSimpleViewList");

    SGameDataHooks hooks;
    // Server type 1 makes the second Init take the other pair of system files. The scripts before
    // them stay the same.
    hooks.serverType = [] { return 1; };
    const ScopedGameDataHooks scope(hooks);
    EXPECT_TRUE(Quests().Init());
    EXPECT_EQ(m_lua.Run("assert(table.concat(order, ',') == 'info,active,test ongoing,test recommended', "
                        "table.concat(order, ','))"),
        "");
}

TEST(QuestInitWithoutLua, FailsQuietly)
{
    // No Lua state is opened here, so Init has nothing to run its scripts in.
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    EXPECT_FALSE(g_RenewQuestMgr->Init());
    SOngoingQuestInfo record;
    // The false answer means only that the texts could not be fetched. The record is stored all
    // the same, so a caller must not take it as a sign that the quest is absent.
    EXPECT_FALSE(g_RenewQuestMgr->AddOngoingQuest(1, record));
    EXPECT_NE(g_RenewQuestMgr->FindOngoingQuestInfo(1), nullptr) << "added without texts";
    CRenewQuestMgr::DestroyInstance();
    EXPECT_TRUE(CRenewQuestMgr::CreateAndInit()) << "the chain goes on whatever Init answered";
    // Fails because the manager from the call before still exists; the result tells of the
    // creation alone.
    EXPECT_FALSE(CRenewQuestMgr::CreateAndInit());
    CRenewQuestMgr::DestroyInstance();
}
