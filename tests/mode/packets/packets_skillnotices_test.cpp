/*
 * Delivers packets about gained and changed skills, skill messages, quest flags and entry queues,
 * then checks the client state, the chat and the calls that leave through hooks. Quest windows are
 * observed through two free functions that write into g_skillNoticeCalls, and queue replies
 * through a SkillNoticeQueueLog put in as the manager. The quest and queue tests each deliver a
 * packet before their manager exists, so that its absence is covered too. Skill lists and the flag
 * of skill 336 are global and go back in TearDown.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/renewquestmgr.h"
#include "gamedata/skillinfo.h"
#include "mode/game/entryqueuepackets.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One record for both hook functions, so the order between a display refresh and a window message
// can be checked.
std::vector<std::string> g_skillNoticeCalls;

// Keeps the window, the message and the first value; the other three values do not appear in the
// record.
bool SkillNoticeWindowMsg(int windowId, int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    g_skillNoticeCalls.push_back(
        "window " + std::to_string(windowId) + " msg " + std::to_string(message) + " " + std::to_string(v1));
    return true;
}

void SkillNoticeQuestDisplay()
{
    g_skillNoticeCalls.push_back("quest display");
}

// The entry-queue manager's side of the queue replies, as calls.
class SkillNoticeQueueLog final : public IEntryQueuePackets {
public:
    void OnApplyResult(std::uint8_t result, std::string_view queueName) override
    {
        Log("apply " + std::to_string(result) + " [" + std::string(queueName) + "]");
    }
    void OnWaiting(std::string_view queueName, std::int32_t place) override
    {
        Log("waiting [" + std::string(queueName) + "] " + std::to_string(place));
    }
    void OnCancelResult(std::uint8_t result) override { Log("cancel " + std::to_string(result)); }
    void OnNotice() override { Log("notice"); }
    void OnReplyResult(std::uint8_t result) override { Log("reply " + std::to_string(result)); }
    void OnReady(std::string_view firstName, std::string_view secondName) override
    {
        Log("ready [" + std::string(firstName) + "] [" + std::string(secondName) + "]");
    }
    void OnMove(std::uint8_t kind) override { Log("move " + std::to_string(kind)); }
    void OnReset() override { Log("reset"); }

    // The overrides all end here, so calls holds the replies in the order they arrived, whichever
    // method took them.
    void Log(std::string call) { calls.push_back(std::move(call)); }
    std::vector<std::string> calls;
};

class SkillNoticePacketsTest : public ActorWorldPacketFixture {
protected:
    void TearDown() override
    {
        g_clientState.m_skillInfoList.clear();
        g_clientState.m_homunSkillList.clear();
        g_clientState.m_mercSkillList.clear();
        g_clientState.m_play.skill336Learned = 0;
        ActorWorldPacketFixture::TearDown();
    }
    void Added(std::uint16_t skill, std::int16_t level)
    {
        Deliver(ByteWriter().U16(0x0111).U16(skill).U32(4).I16(level).I16(15).I16(2).Fixed("ignored", 24).U8(1).Data());
    }
    // Unlike Added, this packet carries no name field, and its type, SP cost and range differ from
    // those Added sends.
    void Changed(std::uint16_t skill, std::int16_t level)
    {
        Deliver(ByteWriter().U16(0x07E1).U16(skill).U32(2).I16(level).I16(20).I16(5).U8(1).Data());
    }
    static int LevelOf(const std::list<SSkillInfo>& list, int skill)
    {
        for (const SSkillInfo& entry : list) {
            if (entry.m_skillId == skill) {
                return entry.m_level;
            }
        }
        // Not a level these tests send, so a missing skill cannot pass for a stored one.
        return -1;
    }
};

// Skill 28 must leave the flag at 0 before 336 sets it, which shows that the flag hangs on the id
// and not on gaining a skill as such.
TEST_F(SkillNoticePacketsTest, AGainedSkillJoinsTheOwnListAndSkill336SetsItsFlag)
{
    Added(28, 3);
    EXPECT_EQ(LevelOf(g_clientState.m_skillInfoList, 28), 3);
    const SSkillInfo stored = g_clientState.GetSkillInfo(28);
    EXPECT_EQ(stored.m_valid, 1);
    EXPECT_EQ(stored.m_type, 4);
    EXPECT_EQ(stored.m_spCost, 15);
    EXPECT_EQ(stored.m_range, 2);
    // The name comes from the client's own table; the text "ignored" in the packet must not end up
    // here.
    EXPECT_EQ(stored.m_idName, GetSkillIdName(28));
    EXPECT_EQ(g_clientState.m_play.skill336Learned, 0);
    Added(336, 1);
    EXPECT_EQ(g_clientState.m_play.skill336Learned, 1);
}

// 8010 goes to the homunculus list, 8210 and 8410 both to the mercenary list. 8100 lies between
// those ranges and falls to the own list, like 28.
TEST_F(SkillNoticePacketsTest, AChangedSkillGoesToTheListOfItsIdRange)
{
    struct Case {
        std::uint16_t skill;
        const std::list<SSkillInfo>* list;
    };
    const Case cases[] = {
        { 8010, &g_clientState.m_homunSkillList },
        { 8210, &g_clientState.m_mercSkillList },
        { 8410, &g_clientState.m_mercSkillList },
        { 8100, &g_clientState.m_skillInfoList },
        { 28, &g_clientState.m_skillInfoList },
    };
    for (const Case& c : cases) {
        // Set again for each case, so that the 0 checked below can only come from this round's
        // packets.
        mode->skillUpPending = 1;
        Changed(c.skill, 2);
        // The second packet must update the entry the first one made: one entry with level 4, not
        // two.
        Changed(c.skill, 4);
        EXPECT_EQ(LevelOf(*c.list, c.skill), 4) << c.skill;
        EXPECT_EQ(std::count_if(c.list->begin(), c.list->end(),
                      [&c](const SSkillInfo& entry) { return entry.m_skillId == c.skill; }),
            1)
            << c.skill;
        EXPECT_EQ(mode->skillUpPending, 0);
    }
    // The totals 1, 2 and 2 add up to the five cases, so no skill was put into a second list as
    // well.
    EXPECT_EQ(g_clientState.m_homunSkillList.size(), 1u);
    EXPECT_EQ(g_clientState.m_mercSkillList.size(), 2u);
    EXPECT_EQ(g_clientState.m_skillInfoList.size(), 2u);
}

TEST_F(SkillNoticePacketsTest, ASkillMessageNamesTheSkillAndAnUnknownMessageNamesItsId)
{
    Deliver(ByteWriter().U16(0x07E6).U16(28).U32(159).Data());
    Deliver(ByteWriter().U16(0x07E6).U16(28).U32(99999).Data());
    // The id travels as an unsigned 32-bit number but is printed as a signed one, so 0xFFFFFFFF
    // reads as -1.
    Deliver(ByteWriter().U16(0x07E6).U16(28).U32(0xFFFFFFFF).Data());
    const std::string head = "chat FFCDCD kind 10 [" + GetSkillName(28) + "] ";
    EXPECT_EQ(
        Chat(), (std::vector<std::string> { head + GetMsgString(159), head + "NO MSG : 99999", head + "NO MSG : -1" }));
}

TEST_F(SkillNoticePacketsTest, AQuestFlagChangesAKnownQuestAndRefreshesTheQuestWindows)
{
    // Sent before the quest manager is created: the handler has to cope without one.
    Deliver(ByteWriter().U16(0x02B7).U32(7).U8(1).Data());
    ASSERT_TRUE(CRenewQuestMgr::CreateInstance());
    SGameDataHooks hooks = GameDataHooks();
    hooks.sendWindowMsg = &SkillNoticeWindowMsg;
    hooks.invalidateQuestDisplay = &SkillNoticeQuestDisplay;
    SetGameDataHooks(hooks);
    g_skillNoticeCalls.clear();
    // Makes quest 7 known with state 0, so the 1 read later must come from the packet.
    g_RenewQuestMgr->FindOrAddOngoingQuest(7)->state = 0;

    Deliver(ByteWriter().U16(0x02B7).U32(7).U8(1).Data());
    EXPECT_EQ(g_RenewQuestMgr->GetOngoingQuestInfo(7).state, 1);
    // Quest 8 is unknown and must not be added, yet the windows are refreshed all the same, which
    // gives the second pair of calls below.
    Deliver(ByteWriter().U16(0x02B7).U32(8).U8(1).Data());
    EXPECT_EQ(g_RenewQuestMgr->FindOngoingQuestInfo(8), nullptr);
    EXPECT_EQ(g_skillNoticeCalls,
        (std::vector<std::string> { "quest display", "window 321 msg 23 1", "quest display", "window 321 msg 23 1" }));

    // The hooks are taken out before the manager is destroyed, since both are global and would
    // carry over into other tests.
    hooks.sendWindowMsg = nullptr;
    hooks.invalidateQuestDisplay = nullptr;
    SetGameDataHooks(hooks);
    CRenewQuestMgr::DestroyInstance();
}

TEST_F(SkillNoticePacketsTest, EachQueueReplyReachesTheEntryQueueManagerWithItsFields)
{
    // Without a manager the replies are taken whole and dropped.
    Deliver(ByteWriter().U16(0x08D8).U8(1).Fixed("Arena", 24).Data());

    SkillNoticeQueueLog queue;
    SGameModeHooks hooks = GameModeHooks();
    hooks.entryQueue = &queue;
    SetGameModeHooks(hooks);
    const std::string longName(30, 'Q');
    Deliver(ByteWriter().U16(0x08D8).U8(9).Fixed("Arena", 24).Data());
    // The name fills its 24 bytes with no terminating zero. The reader has to stop at the field's
    // end: 24 letters arrive, and the 17 behind them is still read as the place.
    Deliver(ByteWriter().U16(0x08D9).Bytes(longName.substr(0, 24)).U32(17).Data());
    // The place is signed, so -1 must arrive as -1 and not as a huge number.
    Deliver(ByteWriter().U16(0x08D9).Fixed("Arena", 24).I32(-1).Data());
    Deliver(ByteWriter().U16(0x08DB).U8(2).Zeros(24).Data());
    Deliver(ByteWriter().U16(0x08DC).Zeros(24).Data());
    Deliver(ByteWriter().U16(0x08DE).U8(11).Zeros(24).Data());
    Deliver(ByteWriter().U16(0x08DF).Fixed("First", 24).Fixed("Second", 24).Data());
    Deliver(ByteWriter().U16(0x08E1).U8(1).Zeros(48).Data());
    Deliver(ByteWriter().U16(0x090E).Data());
    // The first "Arena" reply, result 1, is absent because no manager was there to take it. The
    // zero-filled fields sent with some replies have no counterpart in these calls.
    EXPECT_EQ(queue.calls,
        (std::vector<std::string> { "apply 9 [Arena]", "waiting [" + std::string(24, 'Q') + "] 17",
            "waiting [Arena] -1", "cancel 2", "notice", "reply 11", "ready [First] [Second]", "move 1", "reset" }));
}

} // namespace
