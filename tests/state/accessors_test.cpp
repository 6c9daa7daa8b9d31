/*
 * Tests small operations of the client state one group at a time: skill marks, the connection
 * clock, trade slots, shortcuts, equipment, and two kinds of saved files. Each test fills a fresh
 * CClientState directly through its public members, calls an operation and reads the members back.
 * Hooks, the clock and the guild data are shared by the whole program, so a test that replaces
 * them has to put them back before it ends.
 */
#include "gamedata/guildhooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/itemfixture.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(Accessors, SkillMarksFollowTheServersValues)
{
    CClientState state;
    // The pair is a start and an end value for skill 7. Updating with 4 moves the start from 3 to
    // 4, and the entry itself is rewritten to the end value, 5.
    state.m_skillRangeMap[7] = { 3, 5 };
    state.m_skillRangeFlags[7] = 1;
    SSkillEntry entry { 7, 4 };
    state.UpdateSkillRange(entry);
    EXPECT_EQ(state.m_skillRangeMap.at(7), std::make_pair(4, 5));
    EXPECT_EQ(entry.m_value, 5);

    // -1 marks "not written", so the checks can tell an untouched output from one that received
    // the start value.
    int out = -1;
    state.TakeSkillRangeStart(out, 7, 7);
    EXPECT_EQ(out, 4);
    out = -1;
    state.TakeSkillRangeStart(out, 7, 7);
    EXPECT_EQ(out, -1); // the flag was taken
    // Sets the flag again that the first call used up, so the start value is given once more.
    state.SetAllSkillRangeFlags();
    state.TakeSkillRangeStart(out, 7, 7);
    EXPECT_EQ(out, 4);
    out = -1;
    state.TakeSkillRangeStart(out, 1, 7); // not the selected skill: always
    EXPECT_EQ(out, 4);

    SSkillEntry shown { 7, 0 };
    state.ShowSkillRangeStart(SSkillEntry { 7, 4 }, shown);
    EXPECT_EQ(shown.m_value, 4);

    // An update that reaches the end value, 5, finishes the mark: its range and its flag both go.
    SSkillEntry done { 7, 5 };
    state.UpdateSkillRange(done);
    EXPECT_EQ(state.m_skillRangeMap.count(7), 0u);
    EXPECT_EQ(state.m_skillRangeFlags.count(7), 0u);
    EXPECT_TRUE(state.m_skillRangeQueue.empty());

    state.m_skillRangeMap = { { 9, { 2, 6 } }, { 3, { 1, 4 } } };
    // First means the lowest id and not the order of writing: 3 loses its start value while 9
    // keeps its own.
    state.ClearFirstSkillRangeStart();
    EXPECT_EQ(state.m_skillRangeMap.at(3).first, 0);
    EXPECT_EQ(state.m_skillRangeMap.at(9).first, 2);
}

TEST(Accessors, ConnectionClockAndAverages)
{
    ManualClock clock { 100000 };
    ScopedClock scoped(clock);
    CClientState state;
    state.SetLoginTime(50000);
    EXPECT_EQ(state.m_loginTime, 50000);

    // 100 ms behind: moves back at once.
    state.SyncConnectionTime(50100);
    EXPECT_EQ(state.m_loginTime, 49900);
    // 200 ms ahead: only the fourth check in a row moves it, by 144 ms.
    for (int check = 1; check <= 4; ++check) {
        const int before = state.m_loginTime;
        // Reports a time that would put the login time 200 ms later than it is. The first three
        // checks leave it at 49900 and the fourth moves it to 50044, so the gap is only partly
        // closed and the miss counter starts again at 0.
        state.SyncConnectionTime(static_cast<std::uint32_t>(100000 - before - 200));
        EXPECT_EQ(state.m_loginTime, check < 4 ? before : before + 144) << check;
    }
    EXPECT_EQ(state.m_connTimeMisses, 0);

    // The samples are 10, 20, 30 and 40. The last average is (20 + 30 + 40) / 3 = 30 and not 25,
    // so only the latest three samples count.
    const std::uint32_t expected[] = { 10, 15, 20, 30 };
    std::uint32_t sample = 10;
    for (std::uint32_t average : expected) {
        EXPECT_EQ(state.AddAverageSample(sample), average);
        sample += 10;
    }
    EXPECT_EQ(state.m_sampleAverage, 30);
}

TEST(Accessors, TradeSlots)
{
    CClientState state;
    state.m_itemList = { MakeItem(2, 10), MakeItem(3, 1) };
    // Offering 4 and then 1 of the same item fills a single slot with 5 and takes them from the
    // inventory's 10, which leaves 5.
    EXPECT_TRUE(state.AddTradeItem(MakeItem(2, 4)));
    EXPECT_TRUE(state.AddTradeItem(MakeItem(2, 1)));
    EXPECT_EQ(state.m_tradeMySlots[0].m_count, 5);
    EXPECT_EQ(state.GetItemByIndex(2).m_count, 5);
    EXPECT_TRUE(state.IsInTradeMySlots(2));

    // A count above zero is enough to make a slot taken, so no real items are needed to fill the
    // trade.
    for (auto& slot : state.m_tradeMySlots) {
        slot.m_count = 1;
    }
    EXPECT_TRUE(state.IsTradeMySlotsFull());
    EXPECT_FALSE(state.AddTradeItem(MakeItem(3, 1)));
    // A refused offer must not take anything out of the inventory.
    EXPECT_EQ(state.GetItemByIndex(3).m_count, 1);

    // Eleven items for ten places: the last one must not overwrite the tenth, which has index 9.
    for (int i = 0; i < 11; ++i) {
        state.AddTradeYourItem(MakeItem(i, 1));
    }
    EXPECT_EQ(state.m_tradeYourSlots[9].m_index, 9);
}

TEST(Accessors, ShortcutNamesWindowPositionsAndSetters)
{
    CClientState state;
    state.SetShortcutItemName("potion", 7, 2);
    // The same item put in slot 5 leaves slot 2, so it sits in one slot at a time; a slot without
    // an item reads "nothing".
    state.SetShortcutItemName("potion", 7, 5);
    EXPECT_EQ(state.m_shortcutItemNames[2], "nothing");
    EXPECT_EQ(state.m_shortcutItemNames[5], "potion");
    state.SetShortcutItemName("", 7, 5);
    EXPECT_EQ(state.m_shortcutItemNames[5], "nothing");
    state.SetShortcutItemName("x", 7, 36); // outside the slots: ignored
    state.SetShortcutItemName("x", 7, -1);

    // Adding does not look for an existing key, so key 1 is in the list twice. Setting changes its
    // first entry, and removing drops both, which leaves only key 2.
    state.AddWindowPos(1, 10);
    state.AddWindowPos(2, 20);
    state.AddWindowPos(1, 30);
    state.SetWindowPos(1, 11);
    EXPECT_EQ(state.m_windowPosList.front().m_value, 11);
    state.RemoveWindowPos(1);
    ASSERT_EQ(state.m_windowPosList.size(), 1u);

    // 45 levels cover the ids 8000 to 8044, so 8044 is the last place, and 8045 and 7999 fall just
    // outside on either side.
    state.m_skillUseLevels8000.assign(45, 0);
    state.SetSkillUseLevel8000(8044, 3);
    state.SetSkillUseLevel8000(8045, 3);
    state.SetSkillUseLevel8000(7999, 3);
    EXPECT_EQ(state.m_skillUseLevels8000[44], 3);
    state.SetShopItemPrice(3, 5); // no such item: ignored
    EXPECT_EQ(CClientState::UnderscoreToBlank("a_b_"), "a b ");
}

// The chat hook below captures nothing, so it reaches the running test's list through this
// pointer, which must be set before the hook can fire.
std::vector<std::string>* s_chat = nullptr;

TEST(Accessors, EquipAndUnequipMoveItemsBetweenInventoryAndSlots)
{
    std::vector<std::string> chat;
    s_chat = &chat;
    SClientStateHooks hooks;
    hooks.addChatLine = [](std::string_view text, int, std::uint32_t color) {
        s_chat->push_back(std::string(text) + "@" + std::to_string(color));
    };
    SetClientStateHooks(hooks);
    CClientState state;
    SItemInfo helm = MakeItem(4, 1, "2220");
    helm.m_wearLocation = 256;
    state.m_itemList = { helm };
    // Equipping moves the item: it leaves the inventory list and is then found by index and by its
    // numeric id among the worn ones.
    state.OnItemEquipped(helm);
    EXPECT_FALSE(state.HasItem(4));
    EXPECT_TRUE(state.IsEquippedIndex(4));
    EXPECT_TRUE(state.IsItemIdEquipped(2220));
    EXPECT_TRUE(state.OnItemUnequipped(256, 4));
    EXPECT_TRUE(state.HasItem(4));
    EXPECT_FALSE(state.IsEquippedIndex(4));
    ASSERT_EQ(chat.size(), 2u);
    // The hook appends the colour after an "@", so this checks that the unequip line, the second
    // one, has colour 255.
    EXPECT_EQ(chat[1].substr(chat[1].size() - 4), "@255");
    // The hooks go first, since the chat hook would otherwise be left with a null list.
    SetClientStateHooks({});
    s_chat = nullptr;
}

// Gives each test an install root of its own, so files written by one test are not seen by
// another.
class SmallFiles : public ::testing::Test {
protected:
    std::string Read(const std::string& name) const
    {
        const auto bytes = plat::ReadWholeFile(name);
        // The marker keeps a missing file apart from an empty one in a failed comparison.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }

    TempInstallRoot root;
};

TEST_F(SmallFiles, MiniPartyFileRoundTrip)
{
    struct Case {
        const char* name;
        const char* file;
    };
    // Each line is the name, 1, a key and a value. The odd names check that a percent sign is
    // written as it is and that commas or braces in a name do not mislead the reader.
    const Case cases[] = {
        { "Hero", "{Hero,1,3,40}\n{Hero,1,7,-2}\n" },
        { "50%off", "{50%off,1,3,40}\n{50%off,1,7,-2}\n" },
        { "a,b", "{a,b,1,3,40}\n{a,b,1,7,-2}\n" },
        { "x}{y}", "{x}{y},1,3,40}\n{x}{y},1,7,-2}\n" },
    };
    for (const Case& c : cases) {
        CClientState writer;
        writer.SetCharName(c.name);
        writer.AddWindowPos(3, 40);
        writer.AddWindowPos(7, -2);
        writer.SaveMiniPartyInfo();
        // All cases save to the same file, so an exact match also shows that a save replaces the
        // earlier content.
        EXPECT_EQ(Read("savedata\\MiniPartyInfo.lua"), c.file);

        CClientState reader;
        reader.SetCharName(c.name);
        reader.ReadMiniPartyInfo();
        ASSERT_EQ(reader.m_windowPosList.size(), 2u) << c.name;
        EXPECT_EQ(reader.m_windowPosList.back().m_key, 7);
        EXPECT_EQ(reader.m_windowPosList.back().m_value, -2);

        // The file still holds the previous character's lines; a reader with another name must
        // skip them.
        CClientState other;
        other.SetCharName("Other");
        other.ReadMiniPartyInfo();
        EXPECT_TRUE(other.m_windowPosList.empty());
    }
}

TEST_F(SmallFiles, EmblemFilesAreWrittenAsTheyCameByTheGuildManager)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    SGuildHooks hooks;
    hooks.worldName = [] { return std::string("W"); };
    SetGuildHooks(hooks);
    g_GuildInfo.m_guildId = 5;
    const std::string old7 = "_tmpEmblem\\" + CGuildMgr::MakeEmblemFileName(5, 7);
    // Guild 50 starts with the same digit as guild 5, so removing old emblems must match the whole
    // id and leave this file alone.
    const std::string other = "_tmpEmblem\\" + CGuildMgr::MakeEmblemFileName(50, 7);
    for (const std::string& name : { old7, other }) {
        ASSERT_TRUE(plat::WriteWholeFile(name, std::vector<std::uint8_t> { 'o' }));
    }
    // Windows refuses to delete a read-only file, so the removal has to cope with that attribute.
    std::filesystem::permissions(*plat::ResolvePath(old7, plat::PathUse::Read), std::filesystem::perms::owner_read);

    CClientState state;
    const std::vector<std::uint8_t> emblem = { 0x78, 0x9C, 0x00, 0xFF };
    state.SaveEmblemFile(emblem, 5, 8);
    EXPECT_EQ(plat::ReadWholeFile("_tmpEmblem\\" + CGuildMgr::MakeEmblemFileName(5, 8)), emblem)
        << "already in file form: never compressed again";
    EXPECT_FALSE(plat::IsRegularFile(old7)) << "the older, read-only version goes";
    EXPECT_TRUE(plat::IsRegularFile(other));
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(5), 8);
    state.SaveEmblemFile(emblem, 50, 9);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(50), 0) << "only the own guild's version is recorded here";

    // The guild data, hooks and manager are global and would carry over into later tests.
    g_GuildInfo.Clear();
    SetGuildHooks({});
    CGuildMgr::DestroyInstance();
}

} // namespace
