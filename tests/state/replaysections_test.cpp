/*
 * Round-trips the replay sections that a client state writes and feeds its readers cut, corrupted
 * and oversized bytes. A section is a chain of blocks, each a two-byte tag and a four-byte length
 * before the payload, framed by a begin and an end tag. Helpers build and split such bytes, and a
 * table of writer and reader pairs lets one loop cover the section kinds. The fixture supplies the
 * quest manager, the entry-queue double and the hooks that readers call. Those and the guild
 * record are global, so tests reset them between writing and reading, and the fixture clears them
 * afterwards.
 */
#include "gamedata/guildinfo.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/serverlistlimits.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "state/entryqueuelink.h"
#include "state/replayfield.h"
#include "support/itemfixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using SectBytes = std::vector<std::uint8_t>;

// A block's six-byte header without its payload; length counts the payload alone, so the next
// block starts at 6 + length.
struct SSectBlock {
    std::uint16_t tag;
    std::uint32_t length;
};

// The header of the block at `at` of well-formed section bytes.
SSectBlock SectHeader(const SectBytes& bytes, std::size_t at)
{
    // Both numbers are stored low byte first: 0x58, 0x1B gives 0x1B58, which is tag 7000. The
    // caller must make sure that six bytes are there, because nothing is checked here.
    return { static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8),
        static_cast<std::uint32_t>(bytes[at + 2] | bytes[at + 3] << 8 | bytes[at + 4] << 16 | bytes[at + 5] << 24) };
}

// The blocks of well-formed section bytes in order.
std::vector<SSectBlock> SectBlocks(const SectBytes& bytes)
{
    std::vector<SSectBlock> blocks;
    // Stops when fewer than six bytes are left, so a header is never read past the end. The
    // lengths themselves are believed, which is why the bytes must be well formed.
    for (std::size_t at = 0; at + 6 <= bytes.size();) {
        const SSectBlock block = SectHeader(bytes, at);
        blocks.push_back(block);
        at += 6 + block.length;
    }
    return blocks;
}

// Reduces a section to its tag order, so a test can state which blocks a writer emits without
// spelling out the payloads.
std::vector<std::uint16_t> SectTags(const SectBytes& bytes)
{
    std::vector<std::uint16_t> tags;
    for (const SSectBlock& block : SectBlocks(bytes)) {
        tags.push_back(block.tag);
    }
    return tags;
}

// With the default payload this gives the bare six-byte block that serves as a begin or end
// marker.
SectBytes SectBlock(std::uint16_t tag, const SectBytes& payload = {})
{
    SectBytes out;
    MakeReplayBlock(out, tag, payload);
    return out;
}

// Concatenates without adding any framing, so a test can leave out the end block or use a wrong
// begin tag on purpose.
SectBytes SectJoin(std::initializer_list<SectBytes> parts)
{
    SectBytes out;
    for (const SectBytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The text goes in without a terminating zero; the block length alone says where it ends.
SectBytes SectText(std::uint16_t tag, std::string_view text)
{
    return SectBlock(tag, SectBytes(text.begin(), text.end()));
}

// A four-byte value block, ten bytes in all. Some tests also aim it at a 64-bit field, to show
// that the upper half is kept.
SectBytes SectInt(std::uint16_t tag, std::int32_t value)
{
    SectBytes out;
    MakeReplayValueBlock(out, tag, value);
    return out;
}

// Gives every value block (but those `keep` names) payload bytes of its own, none zero, so a
// tag that wrote or read another tag's value would show.
template <class Keep>
SectBytes SectFillValues(SectBytes bytes, Keep keep)
{
    // Changes payload bytes in place and never a length, so the result is still well formed. A
    // block of length 0 stays empty, which means texts that start out empty are not filled here.
    for (std::size_t at = 0; at + 6 <= bytes.size();) {
        const auto [tag, length] = SectHeader(bytes, at);
        for (std::uint32_t i = 0; i < length && !keep(tag); ++i) {
            // The result lies between 1 and 251. For tag 1015 the first byte is 7105 % 251 + 1 =
            // 78 and the next is 91, so both neighbouring tags and the bytes within one value
            // differ.
            bytes[at + 6 + i] = static_cast<std::uint8_t>((tag * 7 + i * 13) % 251 + 1);
        }
        at += 6 + length;
    }
    return bytes;
}

// Payloads in this range hold encoded item records, which have blocks of their own inside. Pattern
// bytes would destroy those inner tags and lengths, so the fill leaves these blocks alone.
bool SectIsItemRecordTag(std::uint16_t tag)
{
    return tag >= 4510 && tag <= 4606;
}

// One section kind: its writer and its reader, and whether it hands its values on to another
// manager instead of keeping them (the quest and entry-queue sections).
struct SSectKind {
    const char* name;
    // Pointers to members, called as (state.*kind.write)(). The writer is const and returns the
    // whole section; the reader returns the number of bytes it took, or -1 when it rejects the
    // section.
    std::vector<std::uint8_t> (CClientState::*write)() const;
    int (CClientState::*read)(std::span<const std::uint8_t>);
    // True where the values end up outside the CClientState, so that writing from a second state
    // says nothing about what the first one read.
    bool handsOn = false;
};

// In the order a playback restores them.
const SSectKind kSectKinds[] = {
    { "character", &CClientState::MakeReplayCharacterSection, &CClientState::ReadReplayCharacterSection },
    { "quest", &CClientState::MakeReplayQuestSection, &CClientState::ReadReplayQuestSection, true },
    { "status", &CClientState::MakeReplayStatusSection, &CClientState::ReadReplayStatusSection },
    { "item", &CClientState::MakeReplayItemSection, &CClientState::ReadReplayItemSection },
    { "companion", &CClientState::MakeReplayCompanionSection, &CClientState::ReadReplayCompanionSection },
    { "party", &CClientState::MakeReplayPartySection, &CClientState::ReadReplayPartySection },
    { "dungeon", &CClientState::MakeReplayDungeonSection, &CClientState::ReadReplayDungeonSection },
    { "queue", &CClientState::MakeReplayEntryQueueSection, &CClientState::ReadReplayEntryQueueSection, true },
    { "shortcut", &CClientState::MakeReplayShortcutSection, &CClientState::ReadReplayShortcutSection },
};

// The entry-queue manager and its windows, recording what the restore hands them.
class SectEntryQueue : public IEntryQueueLink {
public:
    // What the tests set and the writer asks for. An empty optional stands for something that does
    // not exist, and the writer then leaves out its block.
    std::optional<int> selected;
    std::uint8_t flag = 0;
    std::string first;
    std::string second;
    std::optional<int> queueWnd;
    std::optional<SStandBy> standBy;
    std::vector<std::string> log;

    std::optional<int> SelectedId() const override { return selected; }
    // The setters only log and leave the fields above unchanged. The log therefore shows both the
    // values and the order in which a reader hands them over.
    void Select(int id) override { log.push_back("select " + std::to_string(id)); }
    std::uint8_t Flag() const override { return flag; }
    void SetFlag(std::uint8_t value) override { log.push_back("flag " + std::to_string(value)); }
    std::string FirstText() const override { return first; }
    void SetFirstText(std::string_view text) override { log.push_back("first " + std::string(text)); }
    std::string SecondText() const override { return second; }
    void SetSecondText(std::string_view text) override { log.push_back("second " + std::string(text)); }
    std::optional<int> QueueWndValue() const override { return queueWnd; }
    void SetQueueWndValue(int value) override { log.push_back("queue wnd " + std::to_string(value)); }
    std::optional<SStandBy> StandByWnd() const override { return standBy; }
    void SetStandByWnd(int a, int b, std::string_view text) override
    {
        // All three values arrive in one call and make one log line, for example "stand-by 5 6
        // wait".
        log.push_back("stand-by " + std::to_string(a) + " " + std::to_string(b) + " " + std::string(text));
    }
};

// The hook lambdas capture nothing, so they reach the running test's log through this pointer. It
// is null outside SetUp and TearDown, so the hooks must not outlive the fixture.
std::vector<std::string>* s_sectLog = nullptr;

// Dereferences the global, so an instance must exist. The quest test destroys it for a while and
// must not call this until it has created a new one.
CRenewQuestMgr& SectQuests()
{
    return *g_RenewQuestMgr;
}

// Hooks that log the item window refreshes and the windows made; a quest manager and an
// entry-queue link the tests may fill.
class ReplaySections : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the hooks are installed, since they write through it.
        s_sectLog = &log;
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        SClientStateHooks hooks;
        hooks.redrawAll = [] { s_sectLog->push_back("redraw"); };
        hooks.makeWindow = [](int id) { s_sectLog->push_back("make " + std::to_string(id)); };
        // The hooks keep the address of a fixture member, so TearDown has to take them away before
        // the fixture is destroyed.
        hooks.entryQueue = &queue;
        SetClientStateHooks(hooks);
    }

    void TearDown() override
    {
        // The hooks go first: they point to the queue and use the log pointer that is cleared
        // below.
        SetClientStateHooks({});
        CRenewQuestMgr::DestroyInstance();
        s_sectLog = nullptr;
        // The status section restores the own guild id into the guild record.
        g_GuildInfo.Clear();
    }

    // A state with a value of its own in every stored field, list, set and bank.
    static void Fill(CClientState& state)
    {
        // Runs the fill pattern through each kind's own reader, which sets the value fields
        // without naming them one by one. Quest and queue are left out because they hand their
        // values on, and the shortcut banks are set by hand below.
        for (const auto& kind : { kSectKinds[0], kSectKinds[2], kSectKinds[3], kSectKinds[4], kSectKinds[5],
                 kSectKinds[6] }) {
            const SectBytes filled = SectFillValues((state.*kind.write)(), SectIsItemRecordTag);
            (state.*kind.read)(filled);
        }
        // These texts are set directly. An empty title, for one, is written with length 0, so the
        // pattern had no bytes to put there.
        state.m_own.m_myShopTitle = "My shop";
        state.m_own.m_navigationText = "to the port";
        state.m_viewedChar.name = "Viewed";
        state.m_partyName = "Party";
        state.m_partySecondText = "Second";
        state.m_memorialDungeon.m_name = "Dungeon";
        // State 2 replaces the pattern value; with state 1 the dungeon reader would make window
        // 137.
        state.m_memorialDungeon.m_state = 2;
        // The index runs on through the lists and then the slot sets, so no two of them hold the
        // same item. The thirteen lists get 1 to 13 with names "501" to "513", and the slot sets
        // go on from 14 with "2014".
        int index = 1;
        for (CClientState::ItemList* list : { &state.m_itemList, &state.m_shopItemList, &state.m_purchaseList,
                 &state.m_spareItemList, &state.m_sellList, &state.m_storageList, &state.m_cartList,
                 &state.m_merchantItemList, &state.m_mirrorItemList, &state.m_myShopItemList,
                 &state.m_merchantPurchaseList, &state.m_shopMakeList, &state.m_pendingPurchaseList }) {
            list->push_back(MakeItem(index, index, std::to_string(500 + index)));
            ++index;
        }
        // A second inventory item, so that the order of records and the count of 2 can be checked
        // as well.
        state.m_itemList.push_back(MakeItem(99, 2, "1201"));
        // Slot 3 is used instead of slot 0 because a reader fills slots from the first one on. The
        // item comes back in its place only if the empty slots before it are written too.
        for (CClientState::SlotSet* set : { &state.m_equipSlots, &state.m_viewEquipSlots, &state.m_costumeSlots,
                 &state.m_viewCostumeSlots, &state.m_tradeMySlots, &state.m_tradeYourSlots }) {
            (*set)[3] = MakeItem(index, 1, std::to_string(2000 + index));
            ++index;
        }
        // One record serves both lists: push_back copies it, and the account id and name are
        // changed before the second copy.
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = 11;
        member.m_name = "Member";
        state.m_partyList.push_back(member);
        member.m_aid = 12;
        member.m_name = "Friend";
        state.m_friendList.push_back(member);
        // Entries 0 and 35 are the two ends of the 36 that block 7100 holds, so a bank written one
        // entry short would show.
        state.m_shortcutBanks[0][0] = { 1, 501, 3 };
        state.m_shortcutBanks[0][35] = { 2, 28, 10 };
        // The second field needs all four of its bytes and the third both of its two, so a
        // narrower write would lose part of the value.
        state.m_spareShortcuts[1] = { 3, 0xAABBCCDD, 0x1234 };
    }

    std::vector<std::string> log;
    SectEntryQueue queue;
};

} // namespace

TEST_F(ReplaySections, EveryValueBlockReadsBackIntoItsOwnValue)
{
    // The quest and entry-queue sections hand their values on; they have tests of their own.
    for (const SSectKind& kind : kSectKinds) {
        if (kind.handsOn) {
            continue;
        }
        // One state writes the blocks, the fill changes them, and another state reads them and
        // writes again. A tag that is ignored gives its default bytes, and one stored in the wrong
        // field gives another tag's pattern, so either breaks the comparison.
        const auto fresh = std::make_unique<CClientState>();
        const SectBytes filled = SectFillValues((fresh.get()->*kind.write)(), SectIsItemRecordTag);
        const auto state = std::make_unique<CClientState>();
        // The return value must cover the whole section, including the end block.
        EXPECT_EQ((state.get()->*kind.read)(filled), static_cast<int>(filled.size())) << kind.name;
        EXPECT_EQ((state.get()->*kind.write)(), filled) << kind.name;
    }
}

TEST_F(ReplaySections, APlaybackRestoresWhatTheRecordingWrote)
{
    const auto recorded = std::make_unique<CClientState>();
    Fill(*recorded);
    // Quest and queue values live outside the state, so they are set up here and not in Fill.
    SectQuests().FindOrAddOngoingQuest(5)->state = 1;
    queue.selected = 4;
    std::vector<std::pair<const SSectKind*, SectBytes>> sections;
    for (const SSectKind& kind : kSectKinds) {
        // The bytes are taken now, before the managers are changed below; writing later would
        // record the changed quests.
        sections.emplace_back(&kind, (recorded.get()->*kind.write)());
    }
    // Not stored: the swap sets and the mail attachments.
    recorded->m_swapSlots[0] = MakeItem(1, 1);
    recorded->m_mailAttachments[0] = MakeItem(1, 1);

    // Both states share the one quest manager. Quest 9 is put in place of quest 5, so finding 5
    // alone afterwards proves that the section was read and that it replaced the old quests.
    SectQuests().ClearOngoingQuests();
    SectQuests().FindOrAddOngoingQuest(9);
    const auto played = std::make_unique<CClientState>();
    // Has to come before the readers: it resets values such as the pet's job, which becomes -1,
    // and would wipe what a section had restored.
    EXPECT_TRUE(played->PrepareReplayPlayback());
    for (const auto& [kind, bytes] : sections) {
        (played.get()->*kind->read)(bytes);
        // The entry-queue double keeps what it was given in its log.
        if (kind->write != &CClientState::MakeReplayEntryQueueSection) {
            // Writing the played state again compares all stored values at once; the single checks
            // below name fields that other code depends on.
            EXPECT_EQ((played.get()->*kind->write)(), bytes) << kind->name;
        }
    }
    // Restored into the values that other code reads.
    EXPECT_NE(played->m_accountId, 0);
    EXPECT_EQ(played->m_accountId, recorded->m_accountId);
    // The viewed character's equipment window draws the restored values.
    EXPECT_EQ(played->m_viewedChar.name, "Viewed");
    EXPECT_EQ(played->m_viewedChar.job, recorded->m_viewedChar.job);
    EXPECT_EQ(played->m_viewedChar.looks, recorded->m_viewedChar.looks);
    EXPECT_EQ(played->m_own.m_myShopTitle, "My shop");
    EXPECT_EQ(played->m_petInfo.job, recorded->m_petInfo.job);
    EXPECT_EQ(played->m_itemList.size(), 2u);
    // Items are compared through their encoded records, which covers the fields that are stored.
    EXPECT_EQ(played->m_itemList.back().WriteTagged(), recorded->m_itemList.back().WriteTagged());
    EXPECT_EQ(played->m_tradeYourSlots[3].WriteTagged(), recorded->m_tradeYourSlots[3].WriteTagged());
    EXPECT_EQ(played->m_friendList.front().m_name, "Friend");
    // The party, mini-party and memorial dungeon windows show the restored leadership.
    EXPECT_NE(played->m_isPartyLeader, 0);
    EXPECT_EQ(played->m_isPartyLeader, recorded->m_isPartyLeader);
    EXPECT_EQ(played->m_spareShortcuts[1], (SShortcutEntry { 3, 0xAABBCCDD, 0x1234 }));
    // The recorded state got its swap and mail items after the sections were written, so the
    // played state must still have none.
    EXPECT_EQ(played->m_swapSlots[0].m_count, 0);
    EXPECT_EQ(played->m_mailAttachments[0].m_count, 0);
    EXPECT_EQ(SectQuests().OngoingQuests().size(), 1u);
    EXPECT_TRUE(SectQuests().OngoingQuests().contains(5));
    // The flag is written even when it is 0, while the empty texts and missing windows give no
    // blocks and so no calls.
    EXPECT_EQ(queue.log, (std::vector<std::string> { "select 4", "flag 0" }));
}

TEST_F(ReplaySections, APlaybackFillsTheCompanionBlocksThatGaugesAndWindowsRead)
{
    const auto owned = std::make_unique<CClientState>();
    CClientState& recorded = *owned;
    // Set before writing, together with distinct numbers in the fields below, so that two swapped
    // tags would be noticed.
    recorded.m_hasHomun = 1;
    recorded.m_hasMerc = 1;
    recorded.m_homunInfo.name.Set("Lif");
    recorded.m_homunInfo.hp = 40;
    recorded.m_homunInfo.maxHp = 80;
    recorded.m_homunInfo.sp = 5;
    recorded.m_homunInfo.maxSp = 10;
    recorded.m_homunInfo.flags = 1;
    recorded.m_companionAi.attackRange = { 2, 3 };
    recorded.m_mercInfo.name.Set("Merc");
    recorded.m_mercInfo.hp = 70;
    recorded.m_mercInfo.maxHp = 90;
    // Above the largest signed 32-bit value, so it comes back right only if the bits survive the
    // trip unchanged.
    recorded.m_mercInfo.contractEnd = 0xF0000000u;
    recorded.m_petInfo.job = 1002;
    recorded.m_petInfo.hunger = 60;
    // In the order id, hp, maxHp, sp, maxSp, as the comparison at the end spells out.
    recorded.m_elementalInfo = { 4321, 11, 22, 33, 44 };
    const auto playedOwned = std::make_unique<CClientState>();
    CClientState& played = *playedOwned;
    const SectBytes bytes = recorded.MakeReplayCompanionSection();
    EXPECT_EQ(played.ReadReplayCompanionSection(bytes), static_cast<int>(bytes.size()));
    // The companion windows' hotkeys and the AI ask whether the player has them.
    EXPECT_EQ(played.m_hasHomun, 1);
    EXPECT_EQ(played.m_hasMerc, 1);
    EXPECT_EQ(played.m_homunInfo.name.Get(), "Lif");
    // Compared as one array, so a failure prints the five values side by side and an exchange of
    // two is easy to see.
    EXPECT_EQ((std::array<int, 5> { played.m_homunInfo.hp, played.m_homunInfo.maxHp, played.m_homunInfo.sp,
                  played.m_homunInfo.maxSp, played.m_homunInfo.flags }),
        (std::array<int, 5> { 40, 80, 5, 10, 1 }));
    EXPECT_EQ(played.m_companionAi.attackRange, (std::array<int, 2> { 2, 3 }));
    EXPECT_EQ(played.m_mercInfo.name.Get(), "Merc");
    EXPECT_EQ(played.m_mercInfo.hp, 70);
    EXPECT_EQ(played.m_mercInfo.maxHp, 90);
    EXPECT_EQ(played.m_mercInfo.contractEnd, 0xF0000000u);
    EXPECT_EQ(played.m_petInfo.job, 1002);
    EXPECT_EQ(played.m_petInfo.hunger, 60);
    const SElementalInfo& elemental = played.m_elementalInfo;
    EXPECT_EQ((std::array<int, 5> { elemental.id, elemental.hp, elemental.maxHp, elemental.sp, elemental.maxSp }),
        (std::array<int, 5> { 4321, 11, 22, 33, 44 }));
}

// The character and status sections carry the values the packet handlers store, so the
// windows and the own player that read them show them again in a playback.
TEST_F(ReplaySections, TheCharacterSectionsCarryTheValuesTheirReadersRead)
{
    const auto recorded = std::make_unique<CClientState>();
    recorded->m_play.guildSkillPoints = 4;
    recorded->m_homun.m_skillPoints = 6;
    recorded->m_robe = 7;
    recorded->m_sellShopSlotCount = 8;
    recorded->m_buyShopSlotCount = 3;
    recorded->m_partySettings = { 1, 1, 0 };
    recorded->m_own.m_attackRange = 9;
    // The own guild id is the guild record's, which the guild windows and emblem requests read.
    g_GuildInfo.m_guildId = 5;
    // Written while the guild id is 5. The id is then set to 0, so the 5 found later can only come
    // from the section, because both states share the one guild record.
    const SectBytes status = recorded->MakeReplayStatusSection();
    g_GuildInfo.m_guildId = 0;
    const auto played = std::make_unique<CClientState>();
    played->ReadReplayCharacterSection(recorded->MakeReplayCharacterSection());
    played->ReadReplayStatusSection(status);
    EXPECT_EQ(g_GuildInfo.m_guildId, 5);
    EXPECT_EQ(played->m_play.guildSkillPoints, 4);
    EXPECT_EQ(played->m_homun.m_skillPoints, 6);
    EXPECT_EQ(played->m_robe, 7);
    EXPECT_EQ(played->m_sellShopSlotCount, 8);
    EXPECT_EQ(played->m_buyShopSlotCount, 3);
    EXPECT_EQ(played->m_partySettings, (std::array<int, 3> { 1, 1, 0 }));
    EXPECT_EQ(played->m_own.m_attackRange, 9);
}

TEST_F(ReplaySections, TruncatedAndCorruptedSectionsFailCleanly)
{
    const auto recorded = std::make_unique<CClientState>();
    Fill(*recorded);
    // Makes the queue writer emit the stand-by blocks too, so that they are cut and corrupted like
    // the others.
    queue.standBy = IEntryQueueLink::SStandBy { 1, 2, "wait" };
    for (const SSectKind& kind : kSectKinds) {
        const SectBytes whole = (recorded.get()->*kind.write)();
        // Tries each shorter prefix, from no bytes up to one byte less than the whole, so cuts
        // fall inside headers, inside payloads and between blocks.
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const SectBytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            // A new state for each cut, because list blocks append and would otherwise pile up
            // from one pass to the next.
            const auto state = std::make_unique<CClientState>();
            const int read = (state.get()->*kind.read)(cut);
            // Either the section is rejected or the reader reports the cut length exactly, never a
            // length it was not given.
            ASSERT_TRUE(read == -1 || read == static_cast<int>(size)) << kind.name << " cut at " << size;
        }
        // Every block in turn claims a huge payload, or a payload one byte short.
        for (std::size_t at = 6; at + 6 <= whole.size();) {
            const std::uint32_t length = SectHeader(whole, at).length;
            // An empty block claims one byte instead, since 0 - 1 would wrap to another huge
            // length.
            for (const std::uint32_t lie : { 0xFFFFFFF0u, length > 0 ? length - 1 : 1u }) {
                SectBytes bad = whole;
                for (int i = 0; i < 4; ++i) {
                    // Overwrites the length field low byte first: 0xFFFFFFF0 becomes F0 FF FF FF
                    // at offsets 2 to 5 of the block.
                    bad[at + 2 + i] = static_cast<std::uint8_t>(lie >> (8 * i));
                }
                const auto state = std::make_unique<CClientState>();
                const int read = (state.get()->*kind.read)(bad);
                // The walk starts at offset 6, so the begin block is intact and -1 is not
                // acceptable here.
                ASSERT_GE(read, 0) << kind.name << " block at " << at;
                ASSERT_LE(read, static_cast<int>(bad.size())) << kind.name << " block at " << at;
            }
            // Steps by the true length from the untouched bytes, not by the false one, so the walk
            // stays on block boundaries.
            at += 6 + length;
        }
    }
}

TEST_F(ReplaySections, ValueWidthsAndTexts)
{
    CClientState state;
    // Bit 32 is set so that the upper half is visible. The four-byte block 1054 then replaces the
    // 5 by 7 and must leave that bit as it is.
    state.m_own.m_param23 = (std::int64_t { 1 } << 32) + 5;
    state.m_own.m_myShopTitle = "old";
    state.m_own.m_param1 = 3;
    // Mixes the cases: a four-byte value for a 64-bit field, an empty title that must clear "old",
    // and an eight-byte value whose halves 1 and 2 give 2 * 2^32 + 1.
    const SectBytes section = SectJoin({ SectBlock(1000), SectInt(1054, 7), SectBlock(1097),
        SectBlock(1015, { 1, 0, 0, 0, 2, 0, 0, 0 }), SectBlock(1001) });
    EXPECT_EQ(state.ReadReplayCharacterSection(section), static_cast<int>(section.size()));
    EXPECT_EQ(state.m_own.m_param23, (std::int64_t { 1 } << 32) + 7);
    EXPECT_EQ(state.m_own.m_param1, (std::int64_t { 2 } << 32) + 1);
    EXPECT_EQ(state.m_own.m_myShopTitle, "");

    // Only the low half of a 64-bit value is written; an empty title is a block of length 0.
    const SectBytes written = CClientState().MakeReplayCharacterSection();
    for (const SSectBlock& block : SectBlocks(written)) {
        if (block.tag == 1054 || block.tag == 1055) {
            EXPECT_EQ(block.length, 4u);
        } else if (block.tag == 1015 || block.tag == 1018) {
            EXPECT_EQ(block.length, 8u);
        } else if (block.tag == 1097) {
            EXPECT_EQ(block.length, 0u);
        } else if (block.tag == 1081) {
            EXPECT_EQ(block.length, 24u);
        }
    }
    // The begin and end blocks plus 91 values. A field added to or dropped from the character
    // section changes this number.
    EXPECT_EQ(SectTags(written).size(), 2u + 91u);

    // A name field takes at most its size; texts through a buffer keep one byte less.
    state.ReadReplayCharacterSection(SectJoin({ SectBlock(1000), SectBlock(1081, SectBytes(40, 'n')) }));
    // The field is 24 bytes wide, so of the 40 bytes sent the first 24 are kept, with no room
    // taken for a zero.
    EXPECT_EQ(state.m_viewedChar.name, std::string(24, 'n'));
    state.ReadReplayPartySection(SectJoin({ SectBlock(4000), SectText(4013, std::string(300, 'p')) }));
    // Of the 300 bytes 259 are kept, which is a 260-byte buffer less its last byte.
    EXPECT_EQ(state.m_partyName, std::string(259, 'p'));
}

TEST_F(ReplaySections, TheStatusSectionRefreshesTheItemWindowOnce)
{
    // The four cases are a whole section, one without its end block, one with a wrong begin tag,
    // and no bytes. The first two are accepted and refresh once; the others must change nothing.
    const struct {
        SectBytes bytes;
        int refreshes;
    } cases[] = {
        { SectJoin({ SectBlock(2000), SectInt(2017, 5), SectBlock(2001) }), 1 },
        { SectJoin({ SectBlock(2000), SectInt(2017, 5) }), 1 },
        { SectJoin({ SectBlock(2001), SectInt(2017, 5), SectBlock(2001) }), 0 },
        { {}, 0 },
    };
    for (const auto& c : cases) {
        log.clear();
        CClientState state;
        state.ReadReplayStatusSection(c.bytes);
        EXPECT_EQ(static_cast<int>(log.size()), c.refreshes);
        // Ties the refresh to the value: the weight is 5 where a redraw was logged and stays 0
        // where the section was rejected.
        EXPECT_EQ(state.m_own.m_weight, c.refreshes != 0 ? 5 : 0);
    }
}

// A crafted recording that repeats its list blocks, each as long as a file allows, gives each
// list no more than the packets give it while playing.
TEST_F(ReplaySections, CraftedListBlocksStopAtTheLiveBounds)
{
    // Encodes any number of members, each with its own gid and name, so the bound cannot be met
    // merely because equal entries were merged.
    const auto members = [](std::size_t count) {
        SectBytes payload;
        for (std::size_t n = 0; n < count; ++n) {
            SMemberInfo member;
            member.m_gid = int(n + 1);
            member.m_name = "m" + std::to_string(n);
            const SectBytes record = CClientState::EncodeReplayMember(member);
            payload.insert(payload.end(), record.begin(), record.end());
        }
        return payload;
    };
    const auto items = [](std::size_t count) {
        SectBytes payload;
        for (std::size_t n = 0; n < count; ++n) {
            const SectBytes record = MakeItem(int(n + 1), 1, "501").WriteTagged();
            payload.insert(payload.end(), record.begin(), record.end());
        }
        return payload;
    };
    // One list under test: the reader, the begin tag of its section, the list's block tag, the
    // record maker, a way to get the list's size, and the limit. The end tag is taken as begin +
    // 1, for example 4001 after 4000.
    struct Case {
        const char* what;
        int (CClientState::*read)(std::span<const std::uint8_t>);
        std::uint16_t begin;
        std::uint16_t tag;
        SectBytes (*records)(std::size_t);
        std::size_t (*size)(const CClientState&);
        std::size_t bound;
    };
    const Case cases[] = {
        { "party", &CClientState::ReadReplayPartySection, 4000, 4015, members,
            [](const CClientState& s) { return s.m_partyList.size(); }, kMaxPartyMembers },
        { "friends", &CClientState::ReadReplayPartySection, 4000, 4016, members,
            [](const CClientState& s) { return s.m_friendList.size(); }, kMaxFriends },
        { "inventory", &CClientState::ReadReplayItemSection, 4500, 4510, items,
            [](const CClientState& s) { return s.m_itemList.size(); }, kMaxItemListEntries },
        { "shop goods", &CClientState::ReadReplayItemSection, 4500, 4511, items,
            [](const CClientState& s) { return s.m_shopItemList.size(); }, kMaxShopPacketRecords },
        { "other player's shop", &CClientState::ReadReplayItemSection, 4500, 4517, items,
            [](const CClientState& s) { return s.m_merchantItemList.size(); }, kMaxShopListEntries },
    };
    for (const Case& c : cases) {
        CClientState state;
        // One record more than the bound, sent twice. A limit counted per block would let the
        // second block add as many again, so the size equals the bound only if the list's own
        // length is checked.
        const SectBytes block = SectBlock(c.tag, c.records(c.bound + 1));
        (state.*c.read)(SectJoin({ SectBlock(c.begin), block, block, SectBlock(std::uint16_t(c.begin + 1)) }));
        EXPECT_EQ(c.size(state), c.bound) << c.what;
    }
}

TEST_F(ReplaySections, ItemListsAppendAndSlotSetsFillFromTheFirstSlot)
{
    CClientState state;
    // An empty inventory gives an empty block and leaves the inventory as it is.
    const SectBytes empty = state.MakeReplayItemSection();
    // The inventory block is the fourth: the begin block and two others come before it.
    EXPECT_EQ(SectBlocks(empty)[3].tag, 4510);
    EXPECT_EQ(SectBlocks(empty)[3].length, 0u);
    state.m_itemList.push_back(MakeItem(1, 1, "501"));
    state.ReadReplayItemSection(empty);
    ASSERT_EQ(state.m_itemList.size(), 1u);

    SectBytes records;
    for (int n = 0; n < 12; ++n) {
        const SectBytes record = MakeItem(10 + n, 1, "601").WriteTagged();
        records.insert(records.end(), record.begin(), record.end());
    }
    // The twelve records have equal length, so a third of the bytes is exactly four whole records,
    // with indices 10 to 13.
    const SectBytes four(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(records.size() / 3));
    // Fills the whole set beforehand, so that a slot the reader does not reach can be told from
    // one it empties.
    for (SItemInfo& slot : state.m_costumeSlots) {
        slot = MakeItem(7, 1, "700");
    }
    state.ReadReplayItemSection(SectJoin({ SectBlock(4500), SectBlock(4510, four), SectBlock(4603, four) }));
    // One item was there and four are appended, which makes 5. The slot set is overwritten
    // instead: slot 3 takes index 13 and slot 4 keeps its 7.
    EXPECT_EQ(state.m_itemList.size(), 5u);
    EXPECT_EQ(state.m_itemList.back().m_index, 13);
    EXPECT_EQ(state.m_costumeSlots[3].m_index, 13);
    EXPECT_EQ(state.m_costumeSlots[4].m_index, 7);

    CClientState::SlotSet slots;
    CClientState::ReadReplayItemSlots(records, slots);
    // Record n goes into slot n, so slot 9 holds index 10 + 9 = 19.
    EXPECT_EQ(slots[9].m_index, 19);

    // A record that cannot be decoded is taken empty and ends the block.
    const SectBytes broken = SectJoin({ MakeItem(30, 1).WriteTagged(), SectBlock(999), MakeItem(31, 1).WriteTagged() });
    std::list<SItemInfo> list;
    CClientState::ReadReplayItemList(broken, list, kMaxItemListEntries);
    // Item 30 and the empty one in place of the broken record. Item 31 behind it is not read,
    // although it is intact.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().m_index, 30);
    EXPECT_EQ(list.back().WriteTagged(), SItemInfo().WriteTagged());
    // Put here to show that the broken record empties its slot and does not skip it.
    slots[1] = MakeItem(40, 1);
    CClientState::ReadReplayItemSlots(broken, slots);
    EXPECT_EQ(slots[0].m_index, 30);
    EXPECT_EQ(slots[1].WriteTagged(), SItemInfo().WriteTagged());
    // Reading ended at slot 1, so slot 2 keeps index 12 from the earlier read.
    EXPECT_EQ(slots[2].m_index, 12);

    // A decoder that consumes nothing ends the block too.
    int decoded = 0;
    const auto consumeNothing = [&](std::span<const std::uint8_t>, int&) {
        ++decoded;
        return 0;
    };
    // The bytes left never shrink when the decoder returns 0, so without a stop the loop would go
    // on for ever. One call is allowed and no more.
    ReadReplayRecords<int>(SectBytes(8, 1), consumeNothing, [](int) { return true; });
    EXPECT_EQ(decoded, 1);
}

TEST_F(ReplaySections, TheQuestSectionReplacesTheOngoingQuests)
{
    CClientState state;
    SectQuests().FindOrAddOngoingQuest(3);
    const SectBytes section = state.MakeReplayQuestSection();
    // One quest gives one 3510 block between the begin and end blocks.
    EXPECT_EQ(SectTags(section), (std::vector<std::uint16_t> { 3500, 3510, 3501 }));
    SectQuests().ClearOngoingQuests();
    SectQuests().FindOrAddOngoingQuest(8);
    // A section with no quest blocks still clears the list, so the playback does not keep quests
    // from before.
    state.ReadReplayQuestSection(SectJoin({ SectBlock(3500), SectBlock(3501) }));
    EXPECT_TRUE(SectQuests().OngoingQuests().empty());
    state.ReadReplayQuestSection(section);
    EXPECT_TRUE(SectQuests().OngoingQuests().contains(3));
    SectQuests().FindOrAddOngoingQuest(8);
    // Begins with the end tag, so it is rejected, and the ongoing quests must not be cleared
    // first.
    state.ReadReplayQuestSection(SectJoin({ SectBlock(3501), SectBlock(3501) }));
    EXPECT_TRUE(SectQuests().OngoingQuests().contains(8));

    CRenewQuestMgr::DestroyInstance();
    // With no manager the writer still frames an empty section, and the reader below still reports
    // all bytes as taken.
    EXPECT_EQ(SectTags(state.MakeReplayQuestSection()), (std::vector<std::uint16_t> { 3500, 3501 }));
    EXPECT_EQ(state.ReadReplayQuestSection(section), static_cast<int>(section.size()));
    // TearDown destroys the instance, so one is put back.
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
}

TEST_F(ReplaySections, TheDungeonWindowOpensOnlyForState1)
{
    // The 2 after the end block in the first case must not be read. The second case shows that the
    // window is made without an end block, and the last that a wrong begin tag makes none.
    const struct {
        SectBytes bytes;
        std::vector<std::string> log;
    } cases[] = {
        { SectJoin({ SectBlock(5500), SectInt(5510, 1), SectBlock(5501), SectInt(5510, 2) }), { "make 137" } },
        { SectJoin({ SectBlock(5500), SectInt(5510, 1) }), { "make 137" } },
        { SectJoin({ SectBlock(5500), SectInt(5510, 2), SectBlock(5501) }), {} },
        { SectJoin({ SectBlock(5501), SectInt(5510, 1), SectBlock(5501) }), {} },
    };
    for (const auto& c : cases) {
        log.clear();
        CClientState state;
        state.ReadReplayDungeonSection(c.bytes);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(ReplaySections, TheEntryQueueSectionHoldsWhatExists)
{
    CClientState state;
    // Tag 6512 is the flag, which is written even when nothing is selected and no text is set.
    EXPECT_EQ(SectTags(state.MakeReplayEntryQueueSection()), (std::vector<std::uint16_t> { 6500, 6512, 6501 }));
    queue.selected = 3;
    queue.first = "A";
    queue.second = "B";
    EXPECT_EQ(SectTags(state.MakeReplayEntryQueueSection()),
        (std::vector<std::uint16_t> { 6500, 6511, 6512, 6513, 6514, 6501 }));
    queue.queueWnd = 8;
    queue.standBy = IEntryQueueLink::SStandBy { 5, 6, "wait" };
    const SectBytes full = state.MakeReplayEntryQueueSection();
    // The stand-by numbers 6517 and 6518 come before their text 6516, so they are known when the
    // text is reached.
    EXPECT_EQ(SectTags(full),
        (std::vector<std::uint16_t> { 6500, 6511, 6512, 6513, 6514, 6515, 6517, 6518, 6516, 6501 }));

    state.ReadReplayEntryQueueSection(full);
    EXPECT_EQ(queue.log,
        (std::vector<std::string> { "select 3", "flag 0", "first A", "second B", "queue wnd 8", "stand-by 5 6 wait" }));
    queue.log.clear();
    // No flag block, so no flag call. The 60-byte text is cut to 47, and a stand-by text without
    // its numbers is handed over with zeros.
    state.ReadReplayEntryQueueSection(
        SectJoin({ SectBlock(6500), SectText(6513, std::string(60, 'q')), SectText(6516, "late") }));
    EXPECT_EQ(queue.log, (std::vector<std::string> { "first " + std::string(47, 'q'), "stand-by 0 0 late" }));

    // Changes a copy of the installed hooks, so that only the queue link is taken away and the
    // others keep working.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.entryQueue = nullptr;
    SetClientStateHooks(hooks);
    queue.log.clear();
    EXPECT_EQ(SectTags(state.MakeReplayEntryQueueSection()), (std::vector<std::uint16_t> { 6500, 6501 }));
    EXPECT_EQ(state.ReadReplayEntryQueueSection(full), static_cast<int>(full.size()));
    EXPECT_TRUE(queue.log.empty());
}

TEST_F(ReplaySections, ShortcutSectionGoldenBytesAndClearing)
{
    CClientState state;
    state.m_shortcutBanks[0][0] = { 1, 0x01020304, 5 };
    state.m_shortcutBanks[0][35] = { 2, 7, 9 };
    state.m_spareShortcuts[1] = { 3, 0xAABBCCDD, 0x1234 };
    const SectBytes section = state.MakeReplayShortcutSection();
    // Begin 6, first bank 6 + 36 * 7 = 258, second bank 6 + 2 * 7 = 20, end 6: together 290.
    ASSERT_EQ(section.size(), 290u);
    EXPECT_EQ(SectTags(section), (std::vector<std::uint16_t> { 7000, 7100, 7101, 7001 }));
    // Covers the begin block, the header of 7100 and entry 0. An entry takes seven bytes: one for
    // the first field, four for the second and two for the third, low byte first.
    EXPECT_EQ(SectBytes(section.begin(), section.begin() + 19),
        (SectBytes { 0x58, 0x1B, 0, 0, 0, 0, 0xBC, 0x1B, 252, 0, 0, 0, 1, 4, 3, 2, 1, 5, 0 }));
    // Entry 35 starts at 12 + 35 * 7 = 257, after the begin block and the bank's header.
    EXPECT_EQ(SectBytes(section.begin() + 12 + 35 * 7, section.begin() + 12 + 36 * 7), (SectBytes { 2, 7, 0, 0, 0, 9, 0 }));
    // From 264 on come the header of 7101, seven zero bytes for the unused entry 0, entry 1 and
    // the end block.
    EXPECT_EQ(SectBytes(section.begin() + 264, section.end()),
        (SectBytes { 0xBD, 0x1B, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0xDD, 0xCC, 0xBB, 0xAA, 0x34, 0x12, 0x59, 0x1B, 0,
            0, 0, 0 }));

    // Both banks are cleared before their blocks are copied: a short block sets its first
    // entries only.
    CClientState played;
    // Old entries beyond what the short blocks reach, so they vanish only if the banks are cleared
    // first.
    played.m_shortcutBanks[0][20] = { 1, 2, 3 };
    played.m_spareShortcuts[1] = { 1, 2, 3 };
    played.ReadReplayShortcutSection(SectJoin({ SectBlock(7000), SectBlock(7100, { 2, 8, 0, 0, 0, 1, 0 }),
        SectBlock(7101, { 4, 9, 0, 0, 0 }), SectBlock(7001) }));
    EXPECT_EQ(played.m_shortcutBanks[0][0], (SShortcutEntry { 2, 8, 1 }));
    EXPECT_EQ(played.m_shortcutBanks[0][20], SShortcutEntry {});
    // The five bytes end after the second field, so the third keeps the 0 from clearing.
    EXPECT_EQ(played.m_spareShortcuts[0], (SShortcutEntry { 4, 9, 0 }));
    EXPECT_EQ(played.m_spareShortcuts[1], SShortcutEntry {});
}

TEST_F(ReplaySections, PlaybackStartsFromAFinishedLogin)
{
    CClientState state;
    // Set to non-zero values so that the reset to zeros can be seen.
    state.m_loginResetValues = { 4, 5, 6 };
    EXPECT_TRUE(state.PrepareReplayPlayback());
    EXPECT_EQ(state.m_loginProgressFlags, (std::array<int, 6> { 1, 1, 1, 1, 1, 1 }));
    EXPECT_EQ(state.m_loginWndShown, 1);
    // Here -1 and not 0 is the value before the companion section is read.
    EXPECT_EQ(state.m_petInfo.job, -1);
    EXPECT_EQ(state.m_loginResetValues, (std::array<int, 3> {}));
}
