/*
 * Builds server packets byte by byte, sends them through the packet pump and checks what is left
 * behind: stored client state, actors, managers and the window or chat lines the host logs. Run
 * returns the lines caused by that one packet, so an empty result means nothing was shown. Much of
 * the checked state is global, in g_clientState, g_GuildInfo and two managers, so the fixture
 * resets it around each test. Window messages are logged just for ids placed in
 * host.existingWindows, which tests fill before sending.
 */
#include "infopacketfixture.h"
#include "actor/actornamecardholder.h"
#include "actor/gameactor.h"
#include "gamedata/achievementmgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/guildinfo.h"
#include "gamedata/guildmgr.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/serverlistlimits.h"
#include "net/packetlengthtable.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The base change test also sends this number as a guild id, to show that it is not mistaken for
// the own guild.
constexpr int kNoticeOwnCharId = 900;

// Achievement 5 rewards title 40; achievement 6 has no title. The own character's id is 900.
class AchievementNoticesTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        // The last argument is the score of the entry. Title 40 is attached afterwards by id, so
        // the entry for 5 has to be inserted before SetRewardTitle.
        table.InsertInfo(5, "Slayer", "", "", 10);
        table.SetRewardTitle(5, 40);
        table.InsertInfo(6, "Walker", "", "", 10);
        // The global only borrows the fixture's table; TearDown has to null it before the fixture
        // object and its table are destroyed.
        g_AchievementMgr = &table;
        // Other tests' packets may have left achievement records behind.
        g_clientState.m_achievements.clear();
        g_clientState.m_earnedTitles.clear();
        g_clientState.m_charId = kNoticeOwnCharId;
        g_GuildInfo = CGuildInfo {};
    }
    void TearDown() override
    {
        g_AchievementMgr = nullptr;
        g_clientState.m_achievements.clear();
        g_clientState.m_earnedTitles.clear();
        g_clientState.m_newTitleIds.clear();
        g_clientState.m_achievementSummary = SAchievementSummary {};
        g_clientState.m_ownTitleId = 0;
        g_clientState.m_charId = 0;
        g_clientState.m_jobNamesAlt.clear();
        g_clientState.m_luaBridge.reset();
        g_GuildInfo = CGuildInfo {};
        // The managers are destroyed here and not at the end of the tests that create them, so a
        // failed ASSERT that leaves a test early does not carry quests or emblem versions into the
        // next one.
        CRenewQuestMgr::DestroyInstance();
        CGuildMgr::DestroyInstance();
        InfoPacketFixture::TearDown();
    }
    // Appends one 50-byte record: id, completed flag (always 1 here), ten 32-bit words, completion
    // time and reward flag. Word n holds n * id, so a reader that slips by a word or mixes two
    // records gives a wrong number: id 5 yields 5, 10, up to 50, and id 6 yields 6, 12, up to 60.
    static void AchievementRecord(ByteWriter& packet, std::int32_t id, std::uint8_t reward)
    {
        packet.I32(id).U8(1);
        for (std::int32_t n = 1; n <= 10; ++n) {
            packet.I32(n * id);
        }
        packet.I32(1700000000).U8(reward);
    }
    std::vector<std::string> Lines(std::string_view prefix) const
    {
        std::vector<std::string> lines;
        std::ranges::copy_if(
            host.log, std::back_inserter(lines), [&](const std::string& line) { return line.starts_with(prefix); });
        return lines;
    }

    CAchievementMgr table;
    // Static, so the hook in the quest list test can count without capturing the fixture. It
    // outlives each test, which is why that test sets it back to 0 for each layout.
    static inline int questRefreshes = 0;
};

TEST_F(AchievementNoticesTest, EveryIdHasItsLengthAndAHandler)
{
    // The first value is 1 for a fixed length and 0 for a packet that carries its own length,
    // where the second value is the size of the part before the records. For 0x0A23 that is 2 + 2
    // + 4 + 4 + 2 + 4 + 4 = 22 bytes; for the fixed 0x0A2F it is 2 + 1 + 4 = 7.
    const std::pair<std::uint16_t, SPacketInfo> rows[] = {
        { 0x0A23, { 0, 22 } },
        { 0x0A2F, { 1, 7 } },
        { 0x09F8, { 0, 8 } },
        { 0x0AFF, { 0, 8 } },
        { 0x0AF0, { 1, 10 } },
        { 0x0B47, { 1, 14 } },
        { 0x0B2B, { 1, 11 } },
        { 0x0B27, { 0, 4 } },
        { 0x0B2D, { 1, 11 } },
        { 0x0B2E, { 1, 4 } },
    };
    for (const auto& [id, info] : rows) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(id), info) << id;
        // A length alone is not enough: an id can be in the table without any handler taking the
        // packet, so the slot is checked too.
        EXPECT_EQ(mode->Packets().SlotOf(id), CGamePacketPump::ESlot::Handler) << id;
    }
}

TEST_F(AchievementNoticesTest, AchievementListKeepsTheSummaryAndOnlyTheRecordsThePacketHolds)
{
    host.existingWindows.insert(270);
    // No record: the summary is stored and the window refreshed all the same.
    EXPECT_EQ(Run(WithPacketLength(ByteWriter().U16(0x0A23).U16(0).U32(0).I32(1200).I16(3).I32(33).I32(44))),
        (std::vector<std::string> { "window 270 msg 60" }));
    EXPECT_EQ(g_clientState.m_achievementSummary, (SAchievementSummary { 1200, 3, 33, 44 }));

    // A count of three over two records: only the two are read; the reward flag earns the title.
    ByteWriter packet;
    // The packet is 22 + 2 * 50 = 122 bytes long, although the count field promises a third
    // record. The handler must trust the length over the count, or it would read past the end.
    packet.U16(0x0A23).U16(0).U32(3).I32(1300).I16(4).I32(1).I32(2);
    AchievementRecord(packet, 5, 1);
    AchievementRecord(packet, 6, 0);
    Run(WithPacketLength(packet));
    EXPECT_EQ(g_clientState.m_achievements.size(), 2u);
    const SAchievementRecord slayer = g_clientState.GetAchievementInfo(5);
    EXPECT_EQ(slayer.progress.completed, 1);
    EXPECT_EQ(slayer.progress.counts[0], 5);
    EXPECT_EQ(slayer.progress.counts[9], 50) << "the 64-bit value is kept as two words";
    EXPECT_EQ(slayer.progress.completionTime, 1700000000);
    // Index 2 is the third word, so record 6 gives 3 * 6 = 18. This holds only if the second
    // record is read from exactly 50 bytes after the first.
    EXPECT_EQ(g_clientState.GetAchievementInfo(6).progress.counts[2], 18);
    // Only achievement 5 counts here, as its reward flag is 1 and its table entry has a title.
    // Achievement 6 fails on both points.
    EXPECT_EQ(g_clientState.m_earnedTitles, (std::vector<int> { 40 }));
    EXPECT_EQ(g_clientState.m_achievementSummary.totalScore, 1300);
}

TEST_F(AchievementNoticesTest, TitleChangeSetsTheOwnTitleAndItsCardOnlyOnSuccess)
{
    // The card shows the text this script function returns, not the number in the packet, so id 12
    // has to come out as "title 12".
    ScopedStateMainLua lua { g_clientState, "function GetTitleString(id) return 'title ' .. id end" };
    ASSERT_EQ(lua.Error(), "");
    host.existingWindows.insert(10);
    SNameCardRecord own;
    own.id = kActorWorldOwnId;
    own.name = "Me";
    mode->NameCards().SetCard(own);
    // A result byte other than 0 is a refusal: neither the title id nor window 10 is touched, even
    // though the packet still names title 12.
    EXPECT_TRUE(Run(ByteWriter().U16(0x0A2F).U8(1).I32(12).Data()).empty());
    EXPECT_EQ(g_clientState.m_ownTitleId, 0);

    EXPECT_EQ(Run(ByteWriter().U16(0x0A2F).U8(0).I32(12).Data()), (std::vector<std::string> { "window 10 msg 60" }));
    EXPECT_EQ(g_clientState.m_ownTitleId, 12);
    const CActorNameCard& card = mode->NameCards().GetCard(kActorWorldOwnId);
    EXPECT_EQ(card.titleName, "title 12");
    // The title is merged into the card already held; replacing the card with a fresh one would
    // lose the name.
    EXPECT_EQ(card.name, "Me");
}

// At map entry the own card holds only the name. The title notice stores it whole with the
// title, so it shows at once; a later name reply carries no title and leaves the own one, while
// another actor's card takes the reply as it comes.
TEST_F(AchievementNoticesTest, TitleChangeMakesTheOwnCardReadyAndANameReplyKeepsItsTitle)
{
    ScopedStateMainLua lua { g_clientState, "function GetTitleString(id) return 'title ' .. id end" };
    ASSERT_EQ(lua.Error(), "");
    CActorNameCardHolder& cards = mode->NameCards();
    // SetName stores just the name, without the full record that SetCard takes in the test above,
    // so readiness has to come from the title notice.
    cards.SetName(kActorWorldOwnId, "Me");
    Run(ByteWriter().U16(0x0A2F).U8(0).I32(12).Data());
    const CActorNameCard& own = cards.GetCard(kActorWorldOwnId);
    EXPECT_TRUE(own.ready);
    EXPECT_EQ(own.name, "Me");
    EXPECT_EQ(own.titleName, "title 12");
    EXPECT_EQ(cards.PendingCount(), 0u) << "a ready card is not asked for";

    SNameCardRecord other;
    other.id = kActorWorldMemberId;
    // A title is put on the other card beforehand so that its loss after the reply can be seen.
    // Starting from an empty one would prove nothing.
    other.titleName = "theirs";
    cards.SetCard(other);
    // A 102-byte reply: the packet id, the actor id and four text fields of 24 bytes each. The
    // party name is filled in so the test can tell that the reply reached the own card at all,
    // apart from the title it must leave alone.
    const auto nameReply = [](std::uint32_t id, const char* name) {
        ByteWriter packet;
        packet.U16(0x0195).U32(id).Fixed(name, 24).Fixed("Party", 24).Fixed("", 24).Fixed("", 24);
        return packet.Data();
    };
    Run(nameReply(kActorWorldOwnId, "Me"));
    Run(nameReply(kActorWorldMemberId, "Ann"));
    EXPECT_EQ(cards.GetCard(kActorWorldOwnId).partyName, "Party");
    EXPECT_EQ(cards.GetCard(kActorWorldOwnId).titleName, "title 12");
    EXPECT_EQ(cards.GetCard(kActorWorldMemberId).name, "Ann");
    EXPECT_EQ(cards.GetCard(kActorWorldMemberId).titleName, "");
}

// Both quest list layouts: the hunt records differ in size and in the width of the hunt id.
TEST_F(AchievementNoticesTest, QuestListsSkipHeldQuestsWithTheirHuntsAndNameEveryHunt)
{
    // Monster id 4010 is found in this table, so its hunt must be named from here and not with the
    // "x" sent in the packet.
    g_clientState.m_jobNamesAlt[4010] = "Job4010";
    for (const bool wide : { false, true }) {
        SCOPED_TRACE(wide);
        questRefreshes = 0;
        SGameDataHooks hooks;
        hooks.invalidateQuestDisplay = [] { ++questRefreshes; };
        SetGameDataHooks(hooks);
        // Each layout begins with an empty manager. Otherwise quests 11 and 12 from the first pass
        // would count as held in the second, and their hunts would be skipped.
        CRenewQuestMgr::DestroyInstance();
        ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
        SOngoingQuestInfo held;
        // The state starts at 1 because the packet sends 0 for quest 10; equal values would hide a
        // missing update.
        held.state = 1;
        held.huntCount = 1;
        g_RenewQuestMgr->AddOngoingQuest(10, held);

        // A hunt takes 48 bytes in the wide layout and 44 in the narrow one, the difference being
        // the 8-byte or 4-byte hunt id. The wide id does not fit in 32 bits and would be cut to 7;
        // the narrow one is negative, so losing its sign would show as well.
        const auto hunt = [&](ByteWriter& packet, std::uint32_t monster, const char* name) {
            if (wide) {
                packet.U64(0x100000007);
            } else {
                packet.I32(-7);
            }
            packet.U32(9).U32(monster).I16(1).I16(2).I16(3).I16(4).Fixed(name, 24);
        };
        // The part of a quest before its hunts is 15 bytes: id, flag, an unused 32-bit value, end
        // time and hunt count.
        const auto quest = [](ByteWriter& packet, std::uint32_t id, std::uint8_t active, std::int32_t end,
                               std::int16_t hunts) { packet.U32(id).U8(active).U32(0).I32(end).I16(hunts); };
        ByteWriter packet;
        // The count says five while four quests follow, so the reader has to stop by the bytes
        // left and not by the count.
        packet.U16(wide ? 0x0AFF : 0x09F8).U16(0).U32(5);
        // A held quest takes its flag; its two hunts are stepped over.
        quest(packet, 10, 0, 0, 2);
        // If these two hunts were not stepped over, quest 11 would be read from the middle of a
        // hunt.
        hunt(packet, 1002, "Held");
        hunt(packet, 1002, "Held");
        // Five hunts: three are kept, the step goes over all five.
        quest(packet, 11, 1, 1700000000, 5);
        hunt(packet, 1002, "Poring");
        hunt(packet, 4249, "Ignored");
        hunt(packet, 4010, "x");
        hunt(packet, 1003, "Fourth");
        hunt(packet, 1004, "Fifth");
        // No hunts and no end; a negative hunt count is none.
        quest(packet, 12, 1, 0, -3);
        // A record whose hunts the packet does not hold ends the list.
        quest(packet, 13, 1, 0, 2);
        // One hunt is present where two are announced. The quest must be dropped whole, not added
        // with a single hunt.
        hunt(packet, 1002, "Cut");
        Run(WithPacketLength(packet));
        // The hooks are put back before the ASSERT lines below, which can leave the test early.
        SetGameDataHooks({});

        EXPECT_EQ(g_RenewQuestMgr->OngoingQuests().size(), 3u);
        EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(10)->state, 0);
        const SOngoingQuestInfo* five = g_RenewQuestMgr->FindOngoingQuestInfo(11);
        ASSERT_NE(five, nullptr);
        EXPECT_EQ(five->huntCount, 3);
        // 1700000000 seconds from the start of 1970 is 22:13:20 on 14 November 2023 in UTC; the
        // seconds are not kept.
        EXPECT_EQ((std::array<int, 5> { five->endYear, five->endMonth, five->endDay, five->endHour, five->endMinute }),
            (std::array<int, 5> { 2023, 11, 14, 22, 13 }));
        EXPECT_EQ(std::string(five->huntMonsterNames[0].data()), "Poring");
        // Monster 4249 takes its name from message 3558, whatever name the packet sends with it.
        EXPECT_EQ(std::string(five->huntMonsterNames[1].data()), GetMsgString(3558));
        EXPECT_EQ(std::string(five->huntMonsterNames[2].data()), "Job4010");
        EXPECT_EQ(five->huntIds[0], wide ? 0x100000007 : -7);
        EXPECT_EQ(five->huntConditionFlags[0], 9u);
        EXPECT_EQ((std::array<int, 4> { five->huntMinLevels[0], five->huntMaxLevels[0], five->huntCounts[0],
                      five->huntGoals[0] }),
            (std::array<int, 4> { 1, 2, 3, 4 }));
        const SOngoingQuestInfo* none = g_RenewQuestMgr->FindOngoingQuestInfo(12);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->huntCount, 0);
        EXPECT_EQ(none->endHour, 0);
        // Slots without a hunt hold -1 rather than 0, so an absent limit or count cannot be taken
        // for a real zero.
        for (std::size_t slot = 0; slot < kQuestHuntSlots; ++slot) {
            EXPECT_EQ(none->huntMonsterIds[slot], kAnyHuntMonster);
            EXPECT_EQ((std::array<int, 4> { none->huntMinLevels[slot], none->huntMaxLevels[slot],
                          none->huntCounts[slot], none->huntGoals[slot] }),
                (std::array<int, 4> { -1, -1, -1, -1 }));
        }
        EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(13), nullptr);
        // The display is refreshed once for the packet, not once for each quest in it.
        EXPECT_EQ(questRefreshes, 1);
    }
}

// Quest lists at their longest, each naming new quests: the ongoing list takes new quests up to
// its bound and then only the states of the quests it holds.
TEST_F(AchievementNoticesTest, QuestListsFillTheOngoingListOnlyUpToItsBound)
{
    CRenewQuestMgr::DestroyInstance();
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    // The length field has 16 bits, so a packet ends at 65535 bytes. Less the 8 bytes in front and
    // at 15 bytes for a quest without hunts, 65527 / 15 leaves room for 4368 quests.
    const std::uint32_t perPacket = (0xFFFF - 8) / 15;
    for (std::uint32_t round = 0; round < 3; ++round) {
        ByteWriter packet;
        packet.U16(0x09F8).U16(0).U32(perPacket);
        for (std::uint32_t n = 0; n < perPacket; ++n) {
            // Quest 1 comes back in every packet with the round as its state.
            packet.U32(n == 0 ? 1 : round * perPacket + n + 1).U8(std::uint8_t(round)).U32(0).I32(0).I16(0);
        }
        Run(WithPacketLength(packet));
    }
    EXPECT_EQ(g_RenewQuestMgr->OngoingQuests().size(), kMaxOngoingQuests);
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(1)->state, 2) << "a listed quest still takes its state";
    // This is the first new id of the second packet: 4368 + 1 + 1 = 4370. Its absence shows that
    // the first packet alone has filled the list.
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(perPacket + 2), nullptr) << "no room for the later quests";
}

TEST_F(AchievementNoticesTest, AttendanceAndBaseResultsAnswerByTheirResult)
{
    host.existingWindows.insert(328);
    std::vector<std::intptr_t> days;
    host.onWindowMsg = [&](int id, int message, std::intptr_t value, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 328 && message == 34) {
            days.push_back(value);
        }
    };
    // Result 0 passes one value to window 328 with message 34; for a second field of 3 that value
    // is 31.
    Run(ByteWriter().U16(0x0AF0).I32(0).I32(3).Data());
    EXPECT_EQ(days, (std::vector<std::intptr_t> { 31 }));
    // Result 1 writes a chat line and closes the window. Result 2, like result 3 of the next
    // packet, is unknown and must do nothing at all.
    EXPECT_EQ(Run(ByteWriter().U16(0x0AF0).I32(1).I32(3).Data()),
        (std::vector<std::string> { "chat 0000FF kind 0 m3472", "delete 328" }));
    EXPECT_TRUE(Run(ByteWriter().U16(0x0AF0).I32(2).I32(3).Data()).empty());

    EXPECT_EQ(Run(ByteWriter().U16(0x0B2E).U16(1).Data()), (std::vector<std::string> { "chat 0000FF m1090" }));
    EXPECT_EQ(Run(ByteWriter().U16(0x0B2E).U16(2).Data()), (std::vector<std::string> { "chat 0000FF m3633" }));
    EXPECT_TRUE(Run(ByteWriter().U16(0x0B2E).U16(3).Data()).empty());
}

TEST_F(AchievementNoticesTest, EmblemVersionsGoToTheActorAndToTheGuildTable)
{
    ASSERT_TRUE(CGuildMgr::CreateInstance());
    Run(ByteWriter().U16(0x0B47).I32(77).I32(5).U32(kActorWorldStrangerId).Data());
    // actors[2] is the fixture's actor with the stranger's id, the one named at the end of the
    // packet.
    EXPECT_EQ(actors[2]->GetGuildId(), 77);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(77), 5);
    // Guild 0 only leaves the actor's guild; an actor not in view changes nothing else.
    Run(ByteWriter().U16(0x0B47).I32(0).I32(6).U32(kActorWorldStrangerId).Data());
    EXPECT_EQ(actors[2]->GetGuildId(), 0);
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(0), 0);
    // No actor has id 12345, yet the version is stored, since the guild table does not depend on
    // who is in view.
    Run(ByteWriter().U16(0x0B47).I32(78).I32(2).U32(12345).Data());
    EXPECT_EQ(g_GuildMgr->GetEmblemVersion(78), 2);
}

// The records stop taking new ids at their bound, while the ids they hold still change.
TEST_F(AchievementNoticesTest, AchievementRecordsTakeNoNewIdPastTheirBound)
{
    // One place is left free. Record 5 takes it, record 6 then finds the table full, and record
    // 1000, already held, is still updated, which also shows that a dropped record does not end
    // the reading.
    for (std::int32_t id = 1000; g_clientState.m_achievements.size() < kMaxAchievementRecords - 1; ++id) {
        g_clientState.m_achievements[id] = SAchievementRecord {};
    }
    ByteWriter packet;
    packet.U16(0x0A23).U16(0).U32(3).I32(0).I16(0).I32(0).I32(0);
    AchievementRecord(packet, 5, 0);
    AchievementRecord(packet, 6, 0);
    AchievementRecord(packet, 1000, 0);
    Run(WithPacketLength(packet));
    EXPECT_EQ(g_clientState.m_achievements.size(), kMaxAchievementRecords);
    EXPECT_EQ(g_clientState.GetAchievementInfo(5).progress.counts[0], 5);
    EXPECT_FALSE(g_clientState.m_achievements.contains(6)) << "a new id past the bound is dropped";
    EXPECT_EQ(g_clientState.GetAchievementInfo(1000).progress.counts[0], 1000) << "a kept id still changes";
}

// The two values of a base's change are guild ids, told apart from the own player's guild;
// the own character's id means nothing there.
TEST_F(AchievementNoticesTest, AgitIdsFollowTheChangesAndTheWholeList)
{
    constexpr std::int32_t kOwnGuild = 4100;
    // The hooks are process-wide, so they are saved here and set back once the changes are done.
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.ownPlayerGuildId = []() -> std::optional<int> { return kOwnGuild; };
    SetClientStateHooks(hooks);
    host.existingWindows.insert(60);
    // Sends one base id with two guild ids. With the own guild as the first value the base leaves
    // the list; with it as the second nothing happens; with neither, the base is added unless it
    // is already there.
    const auto change = [&](std::uint8_t id, std::int32_t a, std::int32_t b) {
        return Run(ByteWriter().U16(0x0B2B).U8(id).I32(a).I32(b).Data());
    };
    EXPECT_EQ(change(3, 1, 2), (std::vector<std::string> { "window 60 msg 60" }));
    change(4, 1, 2);
    // Base 4 is listed by now and must stay so: the own guild as the second value neither adds nor
    // removes.
    change(4, 1, kOwnGuild);
    change(5, 1, kOwnGuild);
    change(6, 1, kNoticeOwnCharId);
    EXPECT_EQ(g_GuildInfo.m_agitIds, (std::vector<int> { 3, 4, 6 })) << "the own guild on the other side adds nothing";
    change(3, kOwnGuild, 2);
    change(6, kNoticeOwnCharId, 2);
    EXPECT_EQ(g_GuildInfo.m_agitIds, (std::vector<int> { 4, 6 })) << "only the own guild's side takes a base away";
    SetClientStateHooks(saved);

    // The whole list replaces the old one, one byte for each base after the 4-byte head, and the
    // repeated 8 is kept once.
    Run(WithPacketLength(ByteWriter().U16(0x0B27).U16(0).U8(8).U8(9).U8(8)));
    EXPECT_EQ(g_GuildInfo.m_agitIds, (std::vector<int> { 8, 9 }));
    // A list with no entries is valid and clears what was held.
    Run(WithPacketLength(ByteWriter().U16(0x0B27).U16(0)));
    EXPECT_TRUE(g_GuildInfo.m_agitIds.empty());
}

TEST_F(AchievementNoticesTest, BaseInformationShowsItsBoxOnlyOverTheGuildWindow)
{
    // The name deliberately contains "%s". Used as a format, it would swallow one of the values
    // meant for the message.
    ScopedStateMainLua lua { g_clientState, "function get_agit_name(n) return 'Base%s' .. n end" };
    ASSERT_EQ(lua.Error(), "");
    LoadMessages({ { 3632, "%s %d/%d %d/%d" } });
    // The two values appear in reverse order in the box: 10 and 20 are sent, and "20/100 10/100"
    // is shown.
    const std::vector<std::uint8_t> info = ByteWriter().U16(0x0B2D).U8(3).I32(10).I32(20).Data();
    EXPECT_TRUE(Run(info).empty());
    host.existingWindows.insert(60);
    EXPECT_EQ(Run(info), (std::vector<std::string> { "box 메시지 250x130 Base%s3 20/100 10/100" }))
        << "the script's name is a value, never a format";
}

} // namespace
