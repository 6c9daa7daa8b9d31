/*
 * Checks how packets about walking, attacks, states, map marks, sides and names change the actors,
 * the minimap tables, the windows and the client's global values. The fixture replaces the world
 * with one holding two test actors, the own player and a walker, which store walk and attack
 * records and log other messages as text. A test builds a packet, passes it to Deliver or Run,
 * then compares the stored records, the log lines or the globals. Much of the state is global, so
 * SetUp and TearDown reset it, and later steps inside one test may build on earlier ones.
 */
#include "actor/actorrecords.h"
#include "actorworldpacketfixture.h"
#include "gamedata/serverlistlimits.h"
#include "net/packetlengthtable.h"
#include "support/bytewriter.h"
#include "support/ownunits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t kMoveWalkerId = 3100001;

// An actor that keeps the walk it is sent and logs every other message.
class CMoveTestActor final : public CGameActor {
public:
    // The log is held by reference and shared by both actors, so it must outlive them; its lines
    // do not say which actor wrote them.
    CMoveTestActor(std::uint32_t id, ActorCallLog& log)
        : m_log(log)
    {
        m_gid = static_cast<std::int32_t>(id);
    }
    // Reports true without doing any work, so an actor does not change by itself between packets.
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4) override
    {
        // For these messages v1 carries a pointer to a record. The record is copied because the
        // test looks at it after the call has returned, when the sender's own record may be gone.
        if (message == AMSG_MOVE) {
            move = *FromArg<const SActorMoveRecord>(v1);
        } else if (message == AMSG_ACTION) {
            action = *FromArg<const SAttackRecord>(v1);
        } else if (message == AMSG_SET_STATES) {
            const SActorStateInfo& info = *FromArg<const SActorStateInfo>(v1);
            // The text order is body state, option, health state, extra, which differs from the
            // packet, where the health state comes before the option.
            m_log.push_back("states " + std::to_string(info.bodyState) + " " + std::to_string(info.option) + " "
                + std::to_string(info.healthState) + " " + std::to_string(info.extra));
        } else {
            m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2) + " "
                + std::to_string(v3) + " " + std::to_string(v4));
        }
        return 0;
    }

    // Empty until a message arrives, so a test can tell "nothing was sent" from a record full of
    // zeros. Reset it before checking for a second message.
    std::optional<SActorMoveRecord> move;
    std::optional<SAttackRecord> action;

private:
    ActorCallLog& m_log;
};

// Puts the record's fields in one list so that a single comparison covers them and a failure
// prints them together.
std::vector<std::int32_t> MoveFields(const SActorMoveRecord& m)
{
    return { m.serverTime, m.fromX, m.fromY, m.fromSubX, m.fromSubY, m.toX, m.toY };
}

// The packed walk from (100, 200), sub-cell (3, 12), to (1023, 5).
ByteWriter& PackedWalk(ByteWriter& w)
{
    // 10 bits each: 100, 200, 1023, 5; then 4 bits each: 3, 12.
    return w.U8(0x19).U8(0x0C).U8(0x8F).U8(0xFC).U8(0x05).U8(0x3C);
}

class ActorMovePacketsTest : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        // The own status and the own units are globals, so values left by another test would
        // change which branch a packet takes.
        g_clientState.m_own = SOwnStatusValues {};
        SetOwnUnits(-1, -1, -1, -1);
        // The factory must be in place before CreatePlayer, which builds the player through it.
        // The cast of Player() to the test type below relies on that.
        SetWorldObjectFactory(
            { [this] { return std::make_unique<CMoveTestActor>(kActorWorldOwnId, actorLog); }, {}, {} });
        auto world = std::make_unique<CWorld>();
        world->CreatePlayer();
        ownPlayer = static_cast<CMoveTestActor*>(world->Player());
        walker
            = static_cast<CMoveTestActor*>(world->AddActor(std::make_unique<CMoveTestActor>(kMoveWalkerId, actorLog)));
        // Ownership of the world moves to the mode. The two raw pointers stay valid because only
        // the owning pointer moves, not the world or its actors.
        mode->SetWorld(std::move(world));
        // Puts the login at the present moment, so ClockAge starts at 0 and any later value comes
        // from a packet.
        g_clientState.m_loginTime = static_cast<int>(clock.Ms32());
    }

    void TearDown() override
    {
        // Clears what the packets here write outside the fixture's own objects, before the base
        // class takes the rest down.
        g_clientState.m_own = SOwnStatusValues {};
        g_clientState.m_equipState = 0;
        SetOwnUnits(-1, -1, -1, -1);
        g_clientState.m_effectState = 0;
        g_clientState.m_mapName = {};
        host.existingWindows.clear();
        ActorWorldPacketFixture::TearDown();
    }
    // The host's and the actors' lines of one delivery.
    std::vector<std::string> Run(const std::vector<std::uint8_t>& packet)
    {
        // Both logs are emptied first, so the result belongs to this packet alone.
        host.log.clear();
        actorLog.clear();
        Deliver(packet);
        // Host lines are put before actor lines whatever the real order was. An expected list
        // therefore fixes the order within each log, but not between the two.
        std::vector<std::string> lines = host.log;
        lines.insert(lines.end(), actorLog.begin(), actorLog.end());
        return lines;
    }

    // How far the clock puts the login behind now.
    std::uint32_t ClockAge() { return clock.Ms32() - static_cast<std::uint32_t>(g_clientState.m_loginTime); }

    // Both actors are owned by the world handed to the mode; these pointers are for looking only.
    CMoveTestActor* ownPlayer = nullptr;
    CMoveTestActor* walker = nullptr;
};

TEST_F(ActorMovePacketsTest, WalksReachTheirActorAndBringTheClockInStep)
{
    // The order is that of MoveFields: tick, start cell, start sub-cell, target cell.
    const std::vector<std::int32_t> walk { 5000, 100, 200, 3, 12, 1023, 5 };
    ByteWriter own;
    // The own walk carries the tick before the packed cells and no actor id. The other actor's
    // packet further down has the id first and the tick last.
    own.U16(0x0087).U32(5000);
    Deliver(PackedWalk(own).Data());
    ASSERT_TRUE(ownPlayer->move);
    EXPECT_EQ(MoveFields(*ownPlayer->move), walk);
    // The login time is moved so that the clock's distance from it equals the server's tick, 5000.
    EXPECT_EQ(ClockAge(), 5000u);
    EXPECT_FALSE(walker->move);

    // Emptied so that the check after the next packet shows that the walker's walk did not reach
    // the player too.
    ownPlayer->move.reset();
    ByteWriter other;
    other.U16(0x0086).U32(kMoveWalkerId);
    Deliver(PackedWalk(other).U32(5000).Data());
    ASSERT_TRUE(walker->move);
    EXPECT_EQ(MoveFields(*walker->move), walk);
    EXPECT_FALSE(ownPlayer->move);

    // Out of view, and the own id as another actor's: only the clock follows the tick.
    walker->move.reset();
    for (const std::uint32_t id : { 3999999u, kActorWorldOwnId }) {
        ByteWriter away;
        away.U16(0x0086).U32(id);
        Deliver(PackedWalk(away).U32(9000).Data());
    }
    // Each of the two packets carries tick 9000, and the clock must follow although no actor was
    // moved.
    EXPECT_EQ(ClockAge(), 9000u);
    EXPECT_FALSE(walker->move);
    EXPECT_FALSE(ownPlayer->move);
    EXPECT_TRUE(actorLog.empty());
}

TEST_F(ActorMovePacketsTest, TheCompactActionIsAnAttackWithFixedMotionsThatPushesToItsCell)
{
    // Writes actor, target 77, tick, cell (51, 52), damage, hit count -4 and action type 10; just
    // the damage varies between the calls.
    const auto action = [](std::int16_t damage) {
        return ByteWriter()
            .U16(0x008B)
            .U32(kMoveWalkerId)
            .U32(77)
            .U32(123456)
            .I16(51)
            .I16(52)
            .I16(damage)
            .I16(-4)
            .U8(10)
            .Data();
    };
    // This pair pins the limit: damage of -30000 is dropped without any action, while -29999
    // passes through unchanged.
    Deliver(action(-30000));
    EXPECT_FALSE(walker->action);
    Deliver(action(-29999));
    ASSERT_TRUE(walker->action);
    const SAttackRecord& a = *walker->action;
    // The motions 432 and 288 are not in the packet and must be filled in by the handler, as must
    // the zero second damage and blue number. The wide integer type holds signed and unsigned
    // fields alike.
    EXPECT_EQ(std::vector<std::int64_t>({ a.damage, a.damage2, a.actionType, a.targetGid, a.startTick, a.hitCount,
                  a.cellX, a.cellY, a.attackSpeed, a.targetMotion, a.blueNumber }),
        std::vector<std::int64_t>({ -29999, 0, 10, 77, 123456, -4, 51, 52, 432, 288, 0 }));
}

TEST_F(ActorMovePacketsTest, StatesFacingsAndMarksReachTheirPlaces)
{
    // The walker and id 4000 become own units, so their hit point packets below must give no
    // lines.
    SetOwnUnits(-1, -1, static_cast<int>(kMoveWalkerId), 4000);
    // Windows 10 and 34 are marked as open, and the cases below expect messages to both of them.
    host.existingWindows = { 10, 34 };
    // The guild checks at the end of this test compare a packet's map name with this one.
    std::memcpy(g_clientState.m_mapName.data(), "prontera", 8);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> packet;
        std::vector<std::string> lines;
    };
    // Progress bars arrive in seconds and reach the actor in milliseconds: 3 becomes 3000, while
    // 0xFFFFFFFF would overflow and is held at 2147483647. The cases run in order on one world,
    // and the checks after the loop read what they leave behind.
    const Case cases[] = {
        { "facing", ByteWriter().U16(0x009C).U32(kMoveWalkerId).I16(-3).U8(4).Data(), { "msg 100 -3 0 0 0" } },
        { "emotion", ByteWriter().U16(0x00C0).U32(kActorWorldOwnId).U8(5).Data(), { "msg 21 5 0 0 0" } },
        { "own state, no cart", ByteWriter().U16(0x0119).U32(kActorWorldOwnId).I16(-1).I16(2).I16(3).U8(200).Data(),
            { "window 10 msg 60", "delete 40", "states -1 3 2 200" } },
        { "type-9 unit's hit points", ByteWriter().U16(0x0106).U32(kMoveWalkerId).I16(5).I16(9).Data(), {} },
        { "any own unit's hit points", ByteWriter().U16(0x080E).U32(4000).I32(5).I32(9).Data(), {} },
        { "a member's hit points", ByteWriter().U16(0x080E).U32(kActorWorldMemberId).I32(5).I32(9).Data(),
            { "window 34 msg 6", "listed 2000002 5 9" } },
        { "an actor's hit points", ByteWriter().U16(0x02E0).U32(kActorWorldStrangerId).Zeros(24).I16(-5).I16(9).Data(),
            {} },
        { "best player", ByteWriter().U16(0x010C).U32(kMoveWalkerId).Data(), { "msg 36 0 0 0 0" } },
        { "own progress bar", ByteWriter().U16(0x02F0).U32(1).U32(0xFFFFFFFF).Data(), { "msg 82 2147483647 0 0 0" } },
        { "own progress bar stops", ByteWriter().U16(0x02F2).Data(), { "msg 83 0 0 0 0" } },
        { "another's progress bar", ByteWriter().U16(0x09D1).U32(kMoveWalkerId).U32(0).U32(3).Data(),
            { "msg 82 3000 0 0 0" } },
        { "own party mark v2", ByteWriter().U16(0x02DF).U32(kActorWorldOwnId).Zeros(26).I16(1).I16(2).Data(), {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.packet), c.lines) << c.what;
    }
    // Body direction 4 gives 360, and 0 gives 180 further down, which fits 180 plus 45 degrees a
    // step. The angle is kept as 360 and not wrapped to 0.
    EXPECT_EQ(walker->m_dirAngle, 360.0f);
    // The own state packet set these: body state -1 and health state 2 are stored together, and
    // the option 3 goes to the effect state.
    EXPECT_EQ(g_clientState.m_own.m_stateValues, (std::array<int, 2> { -1, 2 }));
    EXPECT_EQ(g_clientState.m_effectState, 3);
    EXPECT_EQ(g_clientState.m_own.m_progressBarFlag, 1);

    // With a cart (the own status 673 started with value 1) the cart stays; body direction 0
    // faces 180 degrees.
    Run(ByteWriter().U16(0x0983).I16(673).U32(kActorWorldOwnId).U8(1).U32(0).U32(0).I32(1).I32(0).I32(0).Data());
    // Compared with the case in the table, the "delete 40" line is missing, which is how the test
    // sees that the cart stays.
    EXPECT_EQ(Run(ByteWriter().U16(0x0119).U32(kActorWorldOwnId).I16(0).I16(0).I16(0).U8(0).Data()),
        (std::vector<std::string> { "window 10 msg 60", "states 0 0 0 0" }));
    Run(ByteWriter().U16(0x009C).U32(kMoveWalkerId).I16(0).U8(0).Data());
    EXPECT_EQ(walker->m_dirAngle, 180.0f);

    // A guild member on this map is marked; on another it is not.
    Run(ByteWriter().U16(0x01EC).U32(0).U32(kMoveWalkerId).Fixed("prontera", 16).Data());
    EXPECT_EQ(walker->m_marked, 1);
    // The second packet must take the mark away again, not merely leave it unset, since the walker
    // was marked just before.
    Run(ByteWriter().U16(0x01EC).U32(0).U32(kMoveWalkerId).Fixed("geffen", 16).Data());
    EXPECT_EQ(walker->m_marked, 0);
}

// A server naming ever new ids in the minimap's mark packets marks no more than the table's
// bound; the ids marked still move.
TEST_F(ActorMovePacketsTest, EachMarkTableStopsAtItsBound)
{
    // These three lambdas capture nothing, so they convert to the plain function pointer in Case.
    // The marks readers capture the fixture and need std::function.
    const auto partyMark
        = [](std::uint32_t id, std::int16_t x) { return ByteWriter().U16(0x0107).U32(id).I16(x).I16(1).Data(); };
    const auto guildMark
        = [](std::uint32_t id, std::int16_t x) { return ByteWriter().U16(0x01EB).U32(id).I16(x).I16(1).Data(); };
    const auto questMark = [](std::uint32_t id, std::int16_t x) {
        return ByteWriter().U16(0x0446).U32(id).U16(std::uint16_t(x)).U16(1).U16(0).U16(1).Data();
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> (*packet)(std::uint32_t id, std::int16_t x);
        std::function<std::map<std::uint32_t, std::int32_t>()> marks;
    };
    // Reduces a table to id and x, so that tables with different mark types can be compared in the
    // same way. Quest marks name their field cellX and need a reader of their own.
    const auto xs = [](const auto& table) {
        std::map<std::uint32_t, std::int32_t> marks;
        for (const auto& [id, mark] : table) {
            marks[id] = std::int32_t(mark.x);
        }
        return marks;
    };
    const auto questXs = [this] {
        std::map<std::uint32_t, std::int32_t> marks;
        for (const auto& [id, mark] : mode->QuestMarks()) {
            marks[id] = mark.cellX;
        }
        return marks;
    };
    const Case cases[] = {
        { "party", partyMark, [&] { return xs(mode->PartyMarks()); } },
        { "guild", guildMark, [&] { return xs(mode->OtherMarks()); } },
        { "quest", questMark, questXs },
    };
    constexpr std::uint32_t kFirstId = 5000000;
    for (const Case& c : cases) {
        // The loop includes the bound itself, so it sends one id more than the table may hold; the
        // last one must be refused.
        for (std::uint32_t n = 0; n <= kMaxMinimapMarks; ++n) {
            Run(c.packet(kFirstId + n, 3));
        }
        // Sent when the table is already full: a known id must still be updated, so its x goes
        // from 3 to 9.
        Run(c.packet(kFirstId, 9));
        const std::map<std::uint32_t, std::int32_t> marks = c.marks();
        // The three cases share one mode, so reaching the full bound each time also shows that the
        // tables do not use up each other's room.
        EXPECT_EQ(marks.size(), kMaxMinimapMarks) << c.what;
        EXPECT_FALSE(marks.contains(kFirstId + std::uint32_t(kMaxMinimapMarks))) << c.what;
        EXPECT_EQ(marks.at(kFirstId), 9) << c.what;
    }
}

TEST_F(ActorMovePacketsTest, SidesFontsAndNamesFollowTheOwnValues)
{
    // The 24 zeros fill the space between the id and the side value, which brings the packet to
    // its fixed 32 bytes.
    const auto side = [](std::uint32_t aid, std::uint8_t value) {
        return ByteWriter().U16(0x02DD).U32(aid).Zeros(24).U8(value).U8(0).Data();
    };
    // The own side has to be set first, because a word window depends on whether another actor's
    // side differs from it.
    Run(side(kActorWorldOwnId, 2));
    EXPECT_EQ(g_clientState.m_own.m_sideValue, 2);
    EXPECT_TRUE(host.madeWindows.empty());
    Run(side(kMoveWalkerId, 1));
    ASSERT_EQ(host.madeWindows.size(), 1u) << "the word window of the other side";
    // The serial is kept now because the window is expected to be deleted by that number, and the
    // actor's own copy is 0 by then.
    const std::uint32_t word = host.madeWindows[0]->GetSerial();
    EXPECT_EQ(walker->m_wordWnd, word);
    EXPECT_EQ(walker->Team(), 1);
    // The walker joins the own side 2, so its window is deleted and no new one is made; the count
    // stays at 1.
    EXPECT_EQ(Run(side(kMoveWalkerId, 2)), std::vector<std::string> { "delete serial " + std::to_string(word) });
    EXPECT_EQ(walker->m_wordWnd, 0u);
    EXPECT_EQ(host.madeWindows.size(), 1u);

    // For the own character just the low byte is kept, 0x34 out of 0x1234. For another actor the
    // whole 16-bit value is stored.
    Run(ByteWriter().U16(0x02EF).U32(kActorWorldOwnId).U16(0x1234).Data());
    Run(ByteWriter().U16(0x02EF).U32(kMoveWalkerId).U16(0xABCD).Data());
    EXPECT_EQ(g_clientState.m_own.m_nameFont, 0x34);
    EXPECT_EQ(static_cast<std::uint16_t>(walker->m_chatColor), 0xABCD) << "the colour of its balloon and signs";

    // A name of the whole 24 bytes is kept whole; the own pet's name is kept too.
    g_clientState.m_petAid = static_cast<int>(kMoveWalkerId);
    // The name fills its field with no terminating zero, so the reader has to stop at 24 bytes by
    // itself.
    Run(ByteWriter().U16(0x0095).U32(kMoveWalkerId).Bytes("ABCDEFGHIJKLMNOPQRSTUVWX").Data());
    EXPECT_EQ(mode->GetActorName(kMoveWalkerId), "ABCDEFGHIJKLMNOPQRSTUVWX");
    EXPECT_EQ(g_clientState.m_petInfo.name.Get(), "ABCDEFGHIJKLMNOPQRSTUVWX");
    // The shared TearDown does not reset the pet values, so this test puts them back itself.
    g_clientState.m_petAid = 0;
    g_clientState.m_petInfo = SPetInfo {};
}

TEST(ActorMovePacketLengthsTest, TheHandledIdsHaveTheirLengths)
{
    // Lengths include the 2-byte packet id. For 0x0086 that is 2 for the packet id, 4 for the
    // actor, 6 for the packed walk and 4 for the tick, 16 in all; 0x0087 has no actor id and takes
    // 12.
    const std::pair<std::uint16_t, int> kLengths[] = { { 0x0086, 16 }, { 0x0087, 12 }, { 0x008B, 23 }, { 0x0095, 30 },
        { 0x009C, 9 }, { 0x00A1, 6 }, { 0x00C0, 7 }, { 0x0106, 10 }, { 0x0107, 10 }, { 0x010C, 6 }, { 0x0119, 13 },
        { 0x0120, 6 }, { 0x01EB, 10 }, { 0x01EC, 26 }, { 0x01FF, 10 }, { 0x02DD, 32 }, { 0x02DF, 36 }, { 0x02E0, 34 },
        { 0x02EF, 8 }, { 0x02F0, 10 }, { 0x02F2, 2 }, { 0x080E, 14 }, { 0x09D1, 14 }, { 0x0A0E, 14 } };
    for (const auto& [packetId, length] : kLengths) {
        EXPECT_EQ(CPacketLengthTable::GetInfo(packetId), (SPacketInfo { 1, length })) << packetId;
    }
}

} // namespace
