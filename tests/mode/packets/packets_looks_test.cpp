/*
 * Checks how look changes, status values, stat answers, position corrections, resurrections and
 * star-place notices act on the own character's state and on the actors in view. A test either
 * calls a handler on the game mode directly or pushes packet bytes through the connection, then
 * compares g_clientState, the actors' call log and the host's log with what it expects. The logs
 * grow with each call, so a step whose exact output matters starts by clearing the log.
 * g_clientState and its hooks are global: the fixture resets the fields it touches before and
 * after each test, and a test that sets a hook has to undo it itself.
 */
#include "actorworldpacketfixture.h"
#include "gamedata/formatmsg.h"
#include "state/clientstatehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

class LookPacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_bodyPalette = 0;
        g_clientState.m_job = 0;
        // The star-place test builds its expected text with this name, so the two must stay the
        // same.
        g_clientState.SetCharName("Me");
    }
    void TearDown() override
    {
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_bodyPalette = 0;
        g_clientState.m_job = 0;
        g_clientState.SetCharName("");
        ActorWorldPacketFixture::TearDown();
    }
};

// The look operations of a log, without the messages (a job change ends the actor's auras by
// message).
ActorCallLog LookCalls(const ActorCallLog& log)
{
    ActorCallLog calls;
    // With a start position of 0, rfind can match at the first character alone, so this is a
    // prefix test: a line with "msg " further in is kept.
    std::copy_if(log.begin(), log.end(), std::back_inserter(calls),
        [](const std::string& line) { return line.rfind("msg ", 0) != 0; });
    return calls;
}

TEST_F(LookPacketsTest, LookChangesSetTheOwnValuesAndCallTheActorsLookOperations)
{
    // Type 0 is the job. For the own id the handler writes the client state as well as the actor,
    // and the palette going from 0 to 1 shows that 4003 with a second value of 0 counts as a
    // transformation.
    mode->OnRecvLookChange(kActorWorldOwnId, 0, 4003, 0);
    EXPECT_EQ(g_clientState.m_bodyPalette, 1);
    EXPECT_EQ(g_clientState.m_job, 4003);
    EXPECT_EQ(LookCalls(actorLog),
        (ActorCallLog { "body 4003", "cloth colour 1", "rebuild head sprite", "rebuild head palette",
            "rebuild body palette" }));

    // The second value is the high half: 4003 with a second value of 1 is no transformation.
    g_clientState.m_bodyPalette = 0;
    actorLog.clear();
    mode->OnRecvLookChange(kActorWorldOwnId, 0, 4003, 1);
    EXPECT_EQ(g_clientState.m_bodyPalette, 0);
    EXPECT_EQ(LookCalls(actorLog).front(), "body 4003");
    EXPECT_EQ(LookCalls(actorLog).size(), 4u);

    struct Case {
        std::uint8_t type;
        std::int32_t value;
        std::int32_t second;
        ActorCallLog calls;
    };
    // These go to the stranger, and the whole log is compared, so a stray message would fail a
    // case too. The second weapon number is the sign of the first carried on: 0 for 1201 but -1
    // for -5, although the second value is 0 in both. Type 11 resets three head-gears and the robe
    // in one go, and type 8 calls nothing here.
    const Case cases[] = {
        { 2, 1201, 0, { "weapons 1201 0", "shield 0" } },
        { 2, -5, 0, { "weapons -5 -1", "shield 0" } },
        { 1, 7, 0, { "head 7", "rebuild head sprite", "rebuild head palette" } },
        { 4, 300, 0, { "headgear B 300" } },
        { 9, 3, 0, { "look 9 3" } },
        { 11, 0, 0, { "headgear A 0", "headgear B 0", "headgear C 0", "robe 0 0" } },
        { 12, 20, 0, { "robe 20 0" } },
        { 13, 2, 0, { "body style 2 1" } },
        { 8, 2, 0, {} },
    };
    for (const Case& c : cases) {
        actorLog.clear();
        mode->OnRecvLookChange(kActorWorldStrangerId, c.type, c.value, c.second);
        EXPECT_EQ(actorLog, c.calls) << int(c.type) << " " << c.value;
    }
    // A job that fights with two weapons passes the second value on.
    actors[2]->m_job = 12;
    actorLog.clear();
    mode->OnRecvLookChange(kActorWorldStrangerId, 2, 1201, 1202);
    // Compares the first line alone; what follows the weapon call is covered by the table above.
    EXPECT_EQ(actorLog.front(), "weapons 1201 1202");
}

// A job change is the actor's own job, not only its drawn body: the actor keeps the base job
// of the value (a mounted job counts as its unmounted one) and drops the auras of the old job.
TEST_F(LookPacketsTest, AJobChangeOfEitherLookPacketChangesTheActorsJob)
{
    struct SCase {
        std::vector<std::uint8_t> packet;
        bool own;
        std::int32_t job;
    };
    // The value is a 32-bit field in 0x01D7 but a single byte in 0x00C3. A mounted value is
    // reduced before it is stored: 13 becomes 7 and 21 becomes 14, while 4008 stays as it is.
    const SCase cases[] = {
        { ByteWriter().U16(0x01D7).U32(kActorWorldStrangerId).U8(0).I32(13).I32(0).Data(), false, 7 },
        { ByteWriter().U16(0x01D7).U32(kActorWorldOwnId).U8(0).I32(4008).I32(0).Data(), true, 4008 },
        { ByteWriter().U16(0x00C3).U32(kActorWorldStrangerId).U8(0).U8(21).Data(), false, 14 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.job);
        // No case expects job 1, so a match below proves that this round's packet set the job.
        actors[2]->m_job = 1;
        player->m_job = 1;
        actorLog.clear();
        Deliver(c.packet);
        const CGameActor* changed = c.own ? static_cast<CGameActor*>(player) : actors[2];
        EXPECT_EQ(changed->m_job, c.job);
        // Searches the log instead of comparing it, since the look operations of the job change
        // are logged too and their order does not matter here.
        EXPECT_NE(std::find(actorLog.begin(), actorLog.end(), "msg 109 200 0 0 0"), actorLog.end())
            << "the old job's aura ends";
    }
}

TEST_F(LookPacketsTest, TheOneByteLookChangeUsesTheOlderOperations)
{
    // Starting from 1 makes the 0 below proof that the handler wrote the palette, not that it was
    // never set.
    g_clientState.m_bodyPalette = 1;
    mode->OnRecvLookChangeV1(kActorWorldOwnId, 0, 7);
    EXPECT_EQ(g_clientState.m_bodyPalette, 0);
    EXPECT_EQ(g_clientState.m_job, 7);
    actorLog.clear();
    mode->OnRecvLookChangeV1(kActorWorldOwnId, 2, 9);
    // Type 8 does nothing in the table of the four-value handler, but in this older form it sets
    // the shield and its own stored value.
    mode->OnRecvLookChangeV1(kActorWorldOwnId, 8, 4);
    EXPECT_EQ(actorLog, (ActorCallLog { "weapon only 9 0", "shield 4" }));
    EXPECT_EQ(g_clientState.m_own.m_lookType2[0], 9);
    EXPECT_EQ(g_clientState.m_own.m_lookType2Third, 4);
}

// The hook lambda captures nothing, so it reaches its record through this function-local static.
// The vector lives until the program ends, which is why a test has to clear it first.
std::vector<int>& SkillListNotices()
{
    static std::vector<int> notices;
    return notices;
}

// An own job change through either look packet goes through the client state's job change, so
// the skill window hears it; an own look change to the job the character has already does not.
TEST_F(LookPacketsTest, AnOwnJobChangeTellsTheSkillWindow)
{
    SkillListNotices().clear();
    // Starting from a copy of the current hooks leaves the others working while one is replaced.
    SClientStateHooks hooks = ClientStateHooks();
    hooks.notifyWindow = [](EStateWindow window, int message, int) {
        if (window == EStateWindow::SkillList) {
            SkillListNotices().push_back(message);
        }
    };
    SetClientStateHooks(hooks);
    Deliver(ByteWriter().U16(0x01D7).U32(kActorWorldOwnId).U8(0).I32(4001).I32(0).Data());
    EXPECT_EQ(g_clientState.m_job, 4001);
    // Job 4001 is already set, so this repeat gives no notice, while the change to 7 after it
    // does: three packets, two entries of 60.
    Deliver(ByteWriter().U16(0x01D7).U32(kActorWorldOwnId).U8(0).I32(4001).I32(0).Data());
    Deliver(ByteWriter().U16(0x00C3).U32(kActorWorldOwnId).U8(0).U8(7).Data());
    EXPECT_EQ(g_clientState.m_job, 7);
    EXPECT_EQ(SkillListNotices(), (std::vector<int> { 60, 60 }));
    hooks.notifyWindow = nullptr;
    SetClientStateHooks(hooks);
}

TEST_F(LookPacketsTest, StatusInformationStoresEveryValueAndRedrawsTheStatusWindowOnce)
{
    // The host takes a window as open when its id is in this set.
    host.existingWindows.insert(CGameMode::kStatusWnd);
    // The 44 bytes are the id (0 to 1), the status points (2 to 3), six pairs of stat and raise
    // cost (4 to 15) and fourteen 16-bit values (16 to 43), low byte first.
    std::vector<std::uint8_t> packet(44, 0);
    packet[0] = 0xBD;
    packet[2] = 0x2C; // 300 status points
    packet[3] = 0x01;
    for (int i = 0; i < 6; ++i) {
        packet[4 + 2 * i] = std::uint8_t(10 + i);
        packet[5 + 2 * i] = std::uint8_t(2 + i);
    }
    for (int k = 0; k < 14; ++k) {
        // Slot k holds the parameter numbered 41 + k. Slot 12, with the value 112, is therefore
        // parameter 53, which the client state keeps first, and slot 0, with 100, is parameter 41,
        // kept second.
        packet[16 + 2 * k] = std::uint8_t(100 + k);
    }
    ASSERT_TRUE(host.connection.InjectReceived(packet));
    mode->ProcessPackets();
    const SOwnStatusValues& own = g_clientState.m_own;
    EXPECT_EQ(own.m_param9, 300);
    EXPECT_EQ(own.m_baseStats, (std::array<int, 6> { 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ(own.m_baseStatCosts, (std::array<int, 6> { 2, 3, 4, 5, 6, 7 }));
    // Kept in the order 53, 41, 47, 54, 45, 46, 42, 43, 44, 48, 49, 50, 52, 51.
    EXPECT_EQ(own.m_combatParams,
        (std::array<int, 14> { 112, 100, 106, 113, 104, 105, 101, 102, 103, 107, 108, 109, 111, 110 }));
    EXPECT_EQ(host.Count("window 11 msg 35"), 1);
}

TEST_F(LookPacketsTest, StatRaiseAnswersAndBonuses)
{
    mode->statRaiseWait = 1;
    // A result of 0 is a refusal: it ends the wait but stores nothing, so the 50 never reaches
    // slot 0, the place of stat 13.
    mode->OnRecvStatRaiseResult(13, 0, 50);
    EXPECT_EQ(mode->statRaiseWait, 0);
    EXPECT_EQ(g_clientState.m_own.m_baseStats[0], 0);
    EXPECT_TRUE(host.log.empty());

    mode->OnRecvStatRaiseResult(55, 1, 8);
    EXPECT_EQ(g_clientState.m_own.m_param55, 8);
    EXPECT_NE(host.Find("make 49"), -1);
    // Parameter 47 is the third in the kept order of the combat values, hence index 2.
    mode->OnRecvStatRaiseResult(47, 1, 9);
    EXPECT_EQ(g_clientState.m_own.m_combatParams[2], 9);

    mode->OnRecvStatBonus(18, 40, 7);
    // Stats 13 to 18 map to slots 0 to 5. 19 would be slot 6, past the end of the array, and must
    // change nothing; comparing the whole bonus array shows that.
    mode->OnRecvStatBonus(19, 40, 7);
    EXPECT_EQ(g_clientState.m_own.m_baseStats[5], 40);
    EXPECT_EQ(g_clientState.m_own.m_statBonuses, (std::array<int, 6> { 0, 0, 0, 0, 0, 7 }));
}

TEST_F(LookPacketsTest, CellCorrectionsAndResurrectionReachTheActors)
{
    Deliver({ 0xCD, 0x08, 0x84, 0x84, 0x1E, 0x00, 0x0A, 0x00, 0x0B, 0x00 });
    // Coordinates are signed 16-bit values, so FF FF arrives as -1. The two packets also differ in
    // the third message value, 1 for 0x08CD and 0 for 0x0088.
    Deliver({ 0x88, 0x00, 0x81, 0x84, 0x1E, 0x00, 0xFF, 0xFF, 0x02, 0x00 });
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 19 10 11 1 0", "msg 19 -1 2 0 0" }));

    // The target is not in view: the own actor still goes back for it.
    actorLog.clear();
    mode->OnRecvTargetOutOfRange(999, 5, 6, 7, 8, 3);
    EXPECT_EQ(g_clientState.m_own.m_attackRange, 3);
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 61 7 8 0 0", "msg 60 999 0 0 0" }));

    actorLog.clear();
    mode->playerDead = 1;
    mode->npcDialogOpen = 1;
    mode->OnRecvResurrection(kActorWorldOwnId);
    mode->OnRecvResurrection(kActorWorldMemberId);
    // The lines carry no actor id, so two equal lines stand for the two actors.
    EXPECT_EQ(actorLog, (ActorCallLog { "msg 98 0 0 0 0", "msg 98 0 0 0 0" }));
    EXPECT_EQ(mode->playerDead, 0);
    EXPECT_EQ(mode->npcDialogOpen, 0);
}

TEST_F(LookPacketsTest, AResurrectedPartyMemberIsAliveAgainInThePartyWindows)
{
    static int s_rebuilds = 0;
    // The initializer of a static runs once per process, so a repeated run of the test needs this
    // reset.
    s_rebuilds = 0;
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.rebuildMemberWindows = [] { ++s_rebuilds; };
    SetClientStateHooks(hooks);
    g_clientState.SetPartyMemberState(static_cast<int>(kActorWorldMemberId), 1);
    const auto resurrect = [this](std::uint32_t id) { Deliver(ByteWriter().U16(0x0148).U32(id).U16(0).Data()); };
    resurrect(kActorWorldMemberId);
    EXPECT_EQ(g_clientState.GetPartyMemberByAid(static_cast<int>(kActorWorldMemberId)).m_state, 0);
    EXPECT_EQ(s_rebuilds, 1);
    // The stranger is not in the party, so the count has to stay at 1.
    resurrect(kActorWorldStrangerId);
    EXPECT_EQ(s_rebuilds, 1) << "no member, no refresh";
    SetClientStateHooks(saved);
}

TEST_F(LookPacketsTest, StarPlaceNoticesFillTheBalloonAndMarkTheOwnActor)
{
    // Kind 10 without a name uses the job's name, and the packet's bytes stay as they came.
    std::vector<std::uint8_t> packet(32, 0);
    // Bytes 2 to 25 are the empty name, 26 to 29 the job number 7, 30 the place and 31 the kind.
    packet[0] = 0x0E;
    packet[1] = 0x02;
    packet[26] = 7;
    packet[30] = 1;
    packet[31] = 10;
    const std::vector<std::uint8_t> sent = packet;
    ASSERT_TRUE(host.connection.InjectReceived(packet));
    mode->ProcessPackets();
    EXPECT_EQ(packet, sent);
    // Built with the same functions the handler relies on, so the check does not depend on the
    // wording in the message table.
    const std::string jobText = FormatMsg(844, "Me", g_clientState.GetJobName(7, g_clientState.m_sex));
    EXPECT_EQ(host.Count("notice 0 FFC8C8 " + jobText + " /  (size 14)"), 1);
    EXPECT_TRUE(actorLog.empty());

    mode->OnRecvStarPlaceNotice("", 123, 0, 40);
    EXPECT_EQ(host.Count("notice 77 FFC8C8 Target HP : 123 /  (size 14)"), 1) << "the same balloon again";
    EXPECT_TRUE(actorLog.empty());

    mode->OnRecvStarPlaceNotice("Sun", 0, 0, 1);
    EXPECT_EQ(actorLog, (ActorCallLog { "launch 543" }));
    // A place above 2 builds no text but still marks the actor.
    const std::size_t lines = host.log.size();
    mode->OnRecvStarPlaceNotice("Sun", 0, 3, 11);
    EXPECT_EQ(host.log.size(), lines);
    EXPECT_EQ(actorLog.back(), "launch 543");
}

} // namespace
