/*
 * Checks that walk packets reach the right actor with their fields decoded and that their server
 * tick sets the connection age. SetUp builds a world of the own player and one walker, both of a
 * type that keeps the last walk it was sent and logs other messages. The test delivers one packed
 * walk under two packet ids and compares the record each actor kept.
 */
#include "actor/actorrecords.h"
#include "actorworldpacketfixture.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

constexpr std::uint32_t kMoveWalkerId = 3100001;

// An actor that keeps the walk it is sent and logs every other message.
class CMoveTestActor final : public CGameActor {
public:
    CMoveTestActor(std::uint32_t id, ActorCallLog& log) : m_log(log) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t v4) override
    {
        if (message == AMSG_MOVE) {
            // Copied, since v1 only points to the sender's record and the test reads the walk
            // after the delivery has ended.
            move = *FromArg<const SActorMoveRecord>(v1);
        } else {
            m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2)
                + " " + std::to_string(v3) + " " + std::to_string(v4));
        }
        return 0;
    }

    // Empty until a walk arrives; the test resets it to tell a new walk from an earlier one.
    std::optional<SActorMoveRecord> move;

private:
    ActorCallLog& m_log;
};

std::vector<std::int32_t> MoveFields(const SActorMoveRecord& m)
{
    // The sub-cells come before the destination here, though the packet packs them last; `walk` in
    // the test follows this order.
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
        // The factory must be in place before CreatePlayer, because the cast of world->Player()
        // below relies on the type it makes.
        SetWorldObjectFactory({ [this] { return std::make_unique<CMoveTestActor>(kActorWorldOwnId, actorLog); }, {}, {} });
        auto world = std::make_unique<CWorld>();
        world->CreatePlayer();
        ownPlayer = static_cast<CMoveTestActor*>(world->Player());
        walker = static_cast<CMoveTestActor*>(
            world->AddActor(std::make_unique<CMoveTestActor>(kMoveWalkerId, actorLog)));
        // The mode takes over the world; ownPlayer and walker are plain pointers to actors that
        // the world keeps.
        mode->SetWorld(std::move(world));
        // Login is put at the test clock's present reading, so the ages expected below, 5000 and
        // 9000, are simply the ticks of the packets.
        g_clientState.m_loginTime = static_cast<int>(clock.Ms32());
    }

    CMoveTestActor* ownPlayer = nullptr;
    CMoveTestActor* walker = nullptr;
};

TEST_F(ActorMovePacketsTest, WalksReachTheirActorAndBringTheClockInStep)
{
    const std::vector<std::int32_t> walk { 5000, 100, 200, 3, 12, 1023, 5 };
    ByteWriter own;
    // The own walk has its tick before the packed bytes; the other actor's packet has the actor id
    // there and its tick at the end.
    own.U16(0x0087).U32(5000);
    Deliver(PackedWalk(own).Data());
    // ASSERT stops the test here, as the next line would read an empty optional.
    ASSERT_TRUE(ownPlayer->move);
    EXPECT_EQ(MoveFields(*ownPlayer->move), walk);
    EXPECT_EQ(g_clientState.GetConnectionAge(), 5000u);
    EXPECT_FALSE(walker->move);

    ownPlayer->move.reset();
    ByteWriter other;
    other.U16(0x0086).U32(kMoveWalkerId);
    Deliver(PackedWalk(other).U32(5000).Data());
    ASSERT_TRUE(walker->move);
    EXPECT_EQ(MoveFields(*walker->move), walk);
    EXPECT_FALSE(ownPlayer->move);

    // Out of view, and the own id as another actor's: only the clock follows the tick.
    walker->move.reset();
    // The first id belongs to no actor in the world.
    for (const std::uint32_t id : { 3999999u, kActorWorldOwnId }) {
        ByteWriter away;
        away.U16(0x0086).U32(id);
        Deliver(PackedWalk(away).U32(9000).Data());
    }
    EXPECT_EQ(g_clientState.GetConnectionAge(), 9000u);
    EXPECT_FALSE(walker->move);
    EXPECT_FALSE(ownPlayer->move);
    EXPECT_TRUE(actorLog.empty());
}

} // namespace
