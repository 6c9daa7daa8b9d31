/*
 * Builds skill list, skill update, skill failure and auto-spell packets by hand, delivers them to
 * the fixture's game mode and checks what they leave in the global client state, the chat and the
 * windows. Window notices pass through the notifyWindow hook into g_skillListNotices, which SetUp
 * hooks up and empties before a test body runs. Since g_clientState outlives a test, TearDown
 * empties the lists and fields used here. The two level mark maps are not part of that, so the
 * tests that fill them clear them themselves.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/statustable.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Kept at namespace level because the hook function gets no context argument through which it
// could reach the test object.
std::vector<std::string> g_skillListNotices;

// Stores window and message as one string, so window 3 with message 5 becomes "3 5", and drops the
// third argument. Two refreshes therefore compare equal when they notify the same windows in the
// same order.
void SkillListRecordNotice(EStateWindow window, int message, int)
{
    g_skillListNotices.push_back(std::to_string(static_cast<int>(window)) + " " + std::to_string(message));
}

class SkillListPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, so the hooks copied next hold whatever it put there and
        // only notifyWindow changes.
        ActorWorldPacketFixture::SetUp();
        SClientStateHooks hooks = ClientStateHooks();
        hooks.notifyWindow = &SkillListRecordNotice;
        SetClientStateHooks(hooks);
        // Emptied last, so that nothing recorded during set-up counts in a test.
        g_skillListNotices.clear();
    }
    void TearDown() override
    {
        // The hooks are global, so the recorder is taken out again before the base tear-down, the
        // reverse of the order in SetUp.
        SClientStateHooks hooks = ClientStateHooks();
        hooks.notifyWindow = nullptr;
        SetClientStateHooks(hooks);
        g_clientState.m_skillInfoList.clear();
        g_clientState.m_homunSkillList.clear();
        g_clientState.m_mercSkillList.clear();
        g_clientState.m_cmdSkillFail = 0;
        g_clientState.m_own.m_stateValues = {};
        mode->emotionPending = 0;
        ActorWorldPacketFixture::TearDown();
    }
    // A skill list of these ids (level 3, SP cost 12, range 9); `length` overrides the
    // packet's length (and its size).
    static std::vector<std::uint8_t> List(std::uint16_t id, std::initializer_list<int> skills, std::size_t length = 0)
    {
        ByteWriter packet;
        // The header takes 4 bytes (id and length) and a record 2 + 4 + 2 + 2 + 2 + 24 + 1 = 37,
        // so two skills give 4 + 74 = 78.
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + 37 * skills.size()));
        for (const int skill : skills) {
            packet.U16(static_cast<std::uint16_t>(skill)).U32(1).I16(3).I16(12).I16(9).Fixed("ignored", 24).U8(1);
        }
        std::vector<std::uint8_t> bytes = packet.Data();
        // Zero keeps the natural length. Otherwise the bytes are cut, or padded with zeros, and
        // the length field at offsets 2 and 3 is rewritten low byte first, so that header and real
        // size still agree.
        if (length != 0) {
            bytes.resize(length);
            bytes[2] = static_cast<std::uint8_t>(length);
            bytes[3] = static_cast<std::uint8_t>(length >> 8);
        }
        return bytes;
    }
    // Keeps the order of the list, so comparisons with it check the order as well as the content.
    static std::vector<int> Ids(const std::list<SSkillInfo>& list)
    {
        std::vector<int> ids;
        for (const SSkillInfo& skill : list) {
            ids.push_back(skill.m_skillId);
        }
        return ids;
    }
    // The notices of one refresh of a list's windows.
    template <class Refresh> std::vector<std::string> OneRefresh(Refresh refresh)
    {
        // Emptied before and after the call: earlier notices must not mix into the result, and the
        // reference refresh must not count towards the packet delivered later.
        g_skillListNotices.clear();
        refresh();
        std::vector<std::string> notices = g_skillListNotices;
        g_skillListNotices.clear();
        return notices;
    }
    // Empties the host log first, so that Chat() afterwards holds this failure's lines alone. The
    // packet carries result before cause, while the parameters have cause first because result is
    // mostly left at 0, a failure.
    void Failure(std::uint16_t skill, std::int32_t value, std::uint8_t cause, std::uint8_t result = 0)
    {
        host.log.clear();
        Deliver(ByteWriter().U16(0x0110).U16(skill).I32(value).U32(501).U8(result).U8(cause).Data());
    }
    std::vector<std::uint32_t> OwnStatusIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const SOwnStatusEntry& entry : g_ownStatusList.Entries()) {
            ids.push_back(entry.id);
        }
        return ids;
    }
};

// Records a direct refresh as the reference and expects the packet to cause the same notices, so
// no window number is written down here and a second refresh would fail the comparison.
TEST_F(SkillListPacketsTest, AListReplacesItsListWithTheListedIdsAndRefreshesOnce)
{
    const std::vector<std::string> ownRefresh = OneRefresh([] { g_clientState.RefreshSkillWnds(); });
    const std::vector<std::string> homunRefresh = OneRefresh([] { g_clientState.RefreshHomunSkillWnd(); });
    // With an empty reference the comparison below would also hold for a packet that refreshes
    // nothing.
    ASSERT_FALSE(ownRefresh.empty());

    // An entry from before the packet, which must be gone afterwards because the list is replaced
    // and not extended.
    SSkillInfo old;
    old.m_skillId = 28;
    g_clientState.m_skillInfoList.push_back(old);
    // Eleven ids are sent and seven stay. 0, 5253, 7999 and 10000 are dropped, while 5252 and the
    // ids from 8000 to 8442 are kept in packet order.
    Deliver(List(0x010F, { 0, 5253, 7999, 5252, 8000, 8044, 8200, 8241, 8400, 8442, 10000 }));
    EXPECT_EQ(Ids(g_clientState.m_skillInfoList), (std::vector<int> { 5252, 8000, 8044, 8200, 8241, 8400, 8442 }));
    EXPECT_EQ(g_skillListNotices, ownRefresh);
    const SSkillInfo stored = g_clientState.m_skillInfoList.front();
    EXPECT_EQ(stored.m_valid, 1);
    EXPECT_EQ(stored.m_level, 3);
    EXPECT_EQ(stored.m_spCost, 12);
    EXPECT_EQ(stored.m_range, 9);
    EXPECT_EQ(stored.m_upgradable, 1);

    old.m_skillId = 8001;
    g_clientState.m_homunSkillList.push_back(old);
    // The own list's notices are still recorded at this point and would spoil the comparison with
    // homunRefresh.
    g_skillListNotices.clear();
    Deliver(List(0x0235, { 8002 }));
    EXPECT_EQ(Ids(g_clientState.m_homunSkillList), (std::vector<int> { 8002 }));
    EXPECT_EQ(g_skillListNotices, homunRefresh);
    // The second packet has its own list and must leave the seven own skills alone.
    EXPECT_EQ(Ids(g_clientState.m_skillInfoList).size(), 7u);
}

// A listed level of 3 is held against the mark's pair. Between the two numbers, as in { 1, 5 },
// the first rises to 3 and the skill is stored at 5. Equal to the first, { 3, 5 }, or reaching the
// second, { 2, 3 }, it ends the mark and 3 is stored. Below the first, { 4, 6 }, it leaves the
// mark unchanged and 3 is stored too.
TEST_F(SkillListPacketsTest, ALevelMarkOfTheSkillTreeRisesOrEndsWithEveryListedLevel)
{
    // Every listed skill comes at level 3.
    struct SMarkRow {
        std::uint16_t packet;
        int skill;
        std::pair<int, int> mark;
        int storedLevel;
        bool kept;
        // Read only for rows that keep their mark, so it stays empty in the others.
        std::pair<int, int> after;
    };
    const SMarkRow rows[] = {
        { 0x010F, 28, { 1, 5 }, 5, true, { 3, 5 } },
        { 0x010F, 28, { 3, 5 }, 3, false, {} },
        { 0x010F, 28, { 2, 3 }, 3, false, {} },
        { 0x010F, 28, { 4, 6 }, 3, true, { 4, 6 } },
        { 0x0235, 8002, { 1, 5 }, 5, true, { 3, 5 } },
    };
    for (const SMarkRow& row : rows) {
        SCOPED_TRACE(row.skill);
        // Both maps are assigned whole, so no mark of the previous row survives. The skill list
        // needs no such reset, because the packet replaces it.
        g_clientState.m_skillRangeMap = { { row.skill, row.mark } };
        g_clientState.m_skillRangeFlags = { { row.skill, 1 } };
        Deliver(List(row.packet, { row.skill }));
        const auto& list = row.packet == 0x010F ? g_clientState.m_skillInfoList : g_clientState.m_homunSkillList;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front().m_level, row.storedLevel);
        EXPECT_EQ(g_clientState.m_skillRangeMap.contains(row.skill), row.kept);
        EXPECT_EQ(g_clientState.m_skillRangeFlags.contains(row.skill), row.kept);
        if (row.kept) {
            EXPECT_EQ(g_clientState.m_skillRangeMap[row.skill], row.after);
        }
    }
    // TearDown does not touch these maps, and a mark left behind would change the levels stored by
    // later tests.
    g_clientState.m_skillRangeMap.clear();
    g_clientState.m_skillRangeFlags.clear();
}

// These packets concern one skill and still follow the rule of the lists: level 3 against { 2, 5 }
// stores 5 and moves the mark to { 3, 5 }, while against { 3, 5 } or { 1, 3 } the mark ends and 3
// is stored.
TEST_F(SkillListPacketsTest, ASingleSkillUpdateOrRaiseAnswerHoldsItsLevelAgainstTheMarkToo)
{
    // Both packets bring skill 28 at level 3.
    const std::vector<std::uint8_t> raiseAnswer = ByteWriter().U16(0x010E).U16(28).I16(3).I16(12).I16(9).U8(1).Data();
    const std::vector<std::uint8_t> update
        = ByteWriter().U16(0x07E1).U16(28).U32(1).I16(3).I16(12).I16(9).U8(1).Data();
    struct SUpdateRow {
        const std::vector<std::uint8_t>* packet;
        std::pair<int, int> mark;
        int storedLevel;
        bool kept;
    };
    const SUpdateRow rows[] = {
        { &raiseAnswer, { 2, 5 }, 5, true },
        { &raiseAnswer, { 3, 5 }, 3, false },
        { &update, { 1, 6 }, 6, true },
        { &update, { 1, 3 }, 3, false },
    };
    for (const SUpdateRow& row : rows) {
        SCOPED_TRACE(row.storedLevel);
        // Emptied so that the single entry found below was added by this packet.
        g_clientState.m_skillInfoList.clear();
        g_clientState.m_skillRangeMap = { { 28, row.mark } };
        g_clientState.m_skillRangeFlags = { { 28, 1 } };
        Deliver(*row.packet);
        ASSERT_EQ(g_clientState.m_skillInfoList.size(), 1u);
        EXPECT_EQ(g_clientState.m_skillInfoList.front().m_level, row.storedLevel);
        EXPECT_EQ(g_clientState.m_skillRangeMap.contains(28), row.kept);
        EXPECT_EQ(g_clientState.m_skillRangeFlags.contains(28), row.kept);
        if (row.kept) {
            EXPECT_EQ(g_clientState.m_skillRangeMap[28], std::make_pair(3, row.mark.second));
        }
    }
    g_clientState.m_skillRangeMap.clear();
    g_clientState.m_skillRangeFlags.clear();
}

TEST_F(SkillListPacketsTest, TheLengthCountsWholeRecordsOnly)
{
    Deliver(List(0x029D, { 8200, 8201 }, 78));
    EXPECT_EQ(Ids(g_clientState.m_mercSkillList), (std::vector<int> { 8200, 8201 }));
    // One byte short of two records: 77 - 4 = 73 bytes hold one whole record of 37, and the
    // remaining 36 are ignored.
    Deliver(List(0x029D, { 8200, 8201 }, 77));
    EXPECT_EQ(Ids(g_clientState.m_mercSkillList), (std::vector<int> { 8200 }));
    // A bare header is a valid list of no skills, and it empties what the packet before it stored.
    Deliver(List(0x029D, {}, 4));
    EXPECT_TRUE(g_clientState.m_mercSkillList.empty());
}

TEST_F(SkillListPacketsTest, AFailurePrintsTheLinesOfItsCause)
{
    struct Case {
        std::uint16_t skill;
        std::int32_t value;
        std::uint8_t cause;
        // The value given to m_cmdSkillFail. Some lines, such as the one for cause 10, appear only
        // when it is 1.
        int notices;
        std::vector<std::string> lines;
    };
    const auto msg = [](int id) { return std::string(GetMsgString(id)); };
    // Under cause 0, skill 1 picks its lines by value (7 prints two, 8 only the second of them)
    // and the other skills by their id. The rows of skill 5 go by cause, where the value may
    // choose between two texts: cause 73 prints 1560 for 0 but names skill 28 for 28. For cause 86
    // the value is itself the message id. An empty list means that nothing may be printed.
    const std::vector<Case> cases = {
        { 1, 0, 0, 0, { msg(159) } },
        { 1, 6, 0, 0, { msg(165) } },
        { 1, 7, 0, 0, { msg(383), msg(1304) } },
        { 1, 8, 0, 0, { msg(1304) } },
        { 1, 9, 0, 0, {} },
        { 27, 0, 0, 0, { msg(214) } },
        { 50, 0, 0, 0, { msg(205) } },
        { 52, 0, 0, 0, { msg(207) } },
        { 60, 0, 0, 0, {} },
        { 60, 0, 0, 1, { msg(204) } },
        { 5, 0, 4, 0, {} },
        { 5, 0, 4, 1, { FormatMsg(1460, GetSkillName(5)) } },
        { 5, 0, 10, 0, {} },
        { 5, 0, 10, 1, { msg(285) } },
        { 5, 0, 13, 0, { msg(1398) } },
        { 5, 0, 33, 0, { msg(1435) } },
        { 5, 0, 54, 0, { msg(1477) } },
        { 5, 0, 73, 0, { msg(1560) } },
        { 5, 28, 73, 0, { FormatMsg(1559, GetSkillName(28)) } },
        { 5, 0, 74, 0, { msg(1562) } },
        { 5, 4, 74, 0, { FormatMsg(1561, 4) } },
        { 5, 14, 78, 0, { msg(1692) } },
        { 5, 22, 78, 0, { msg(1994) } },
        { 5, 23, 78, 0, {} },
        { 5, 3, 85, 0, { FormatMsg(2553, 3) } },
        { 5, 0, 85, 0, { msg(2552) } },
        { 5, 500, 86, 0, { msg(500) } },
        { 5, 9000, 86, 0, { msg(9000) } },
        { 5, 7, 98, 0, { FormatMsg(3584, 7) } },
        { 5, 0, 38, 0, {} },
        { 5, 0, 77, 0, {} },
        { 5, 0, 100, 0, {} },
        { 5, 0, 255, 0, {} },
    };
    for (const Case& c : cases) {
        g_clientState.m_cmdSkillFail = c.notices;
        Failure(c.skill, c.value, c.cause);
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) {
            expected.push_back("chat 0000FF kind 10 " + line);
        }
        // An 8-bit value would go into the stream as a character, so an int copy is printed.
        const int cause = c.cause;
        EXPECT_EQ(Chat(), expected) << cause << " " << c.skill << " " << c.value << " " << c.notices;
        // Expected once for cause 0 even where no line is printed, as with value 9, and not at all
        // for other causes.
        EXPECT_EQ(host.Count("manager msg 3"), cause == 0 ? 1 : 0) << cause;
    }
}

// Result 1 releases the held motion but prints nothing and leaves emotionPending set; only the
// failure sent next clears it.
TEST_F(SkillListPacketsTest, AFailureFreesTheOwnMotionAndAUsedSkillPrintsNothing)
{
    player->m_motionHeld = 1;
    mode->emotionPending = 1;
    Failure(1, 1, 0, 1);
    EXPECT_EQ(player->m_motionHeld, 0);
    EXPECT_TRUE(Chat().empty());
    EXPECT_EQ(mode->emotionPending, 1);

    Failure(1, 1, 0);
    EXPECT_EQ(mode->emotionPending, 0);

    actorLog.clear();
    // Four messages with the consecutive numbers 735 to 738 must make up the whole actor log,
    // which is why it is emptied just before.
    Failure(2219, 0, 10);
    EXPECT_EQ(actorLog,
        (ActorCallLog { "msg 143 735 0 0 0", "msg 143 736 0 0 0", "msg 143 737 0 0 0", "msg 143 738 0 0 0" }));
}

TEST_F(SkillListPacketsTest, TheAutoSpellListAddsEachChosenSkillInOrder)
{
    // Seven empty slots of 4 bytes: without a skill to offer, the window is not even made.
    Deliver(ByteWriter().U16(0x01CD).Zeros(28).Data());
    EXPECT_TRUE(host.log.empty());

    // The host log shows window and message but not the value, so the values are collected
    // separately.
    std::vector<std::intptr_t> added;
    host.onWindowMsg
        = [&added](int, int, std::intptr_t value, std::intptr_t, std::intptr_t, std::intptr_t) { added.push_back(value); };
    // Zero slots are skipped wherever they stand. The window is made once and then gets 40, 12 and
    // 7 in packet order.
    Deliver(ByteWriter().U16(0x01CD).U32(0).U32(40).U32(0).U32(12).U32(0).U32(0).U32(7).Data());
    EXPECT_EQ(
        host.log, (std::vector<std::string> { "make 99", "window 99 msg 31", "window 99 msg 31", "window 99 msg 31" }));
    EXPECT_EQ(added, (std::vector<std::intptr_t> { 40, 12, 7 }));
}

// The first argument is the body state, the second the health bits. Bit 0 shows icon 883 and bit 8
// icon 891, while bit 4 shows none; body states 1 and 2 show 875 and 876.
TEST_F(SkillListPacketsTest, TheOwnStateIconsFollowTheHealthBitsAndTheBodyState)
{
    mode->UpdateOwnStateIcons(0, 0x0010);
    EXPECT_TRUE(OwnStatusIds().empty());

    mode->UpdateOwnStateIcons(0, 0x0101);
    EXPECT_EQ(OwnStatusIds(), (std::vector<std::uint32_t> { 883, 891 }));
    // Passing the bits again without bit 8 takes 891 away and leaves 883 in place.
    mode->UpdateOwnStateIcons(0, 0x0001);
    EXPECT_EQ(OwnStatusIds(), (std::vector<std::uint32_t> { 883 }));

    mode->UpdateOwnStateIcons(1, 0);
    EXPECT_EQ(OwnStatusIds(), (std::vector<std::uint32_t> { 875 }));
    // The test stores the previous body state by hand before asking for the next one; the old icon
    // must then give way to the new.
    g_clientState.m_own.m_stateValues[0] = 1;
    mode->UpdateOwnStateIcons(2, 0);
    EXPECT_EQ(OwnStatusIds(), (std::vector<std::uint32_t> { 876 }));
    g_clientState.m_own.m_stateValues[0] = 2;
    mode->UpdateOwnStateIcons(0, 0);
    EXPECT_TRUE(OwnStatusIds().empty());

    EXPECT_TRUE(IsUntrackedStatusId(40));
    EXPECT_TRUE(IsUntrackedStatusId(42));
    EXPECT_FALSE(IsUntrackedStatusId(41));
}

} // namespace
