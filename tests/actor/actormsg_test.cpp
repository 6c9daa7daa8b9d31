/*
 * Sends messages straight to actors in a test world and checks what they leave behind: position,
 * facing, action, path and launched effects. Record messages get the address of a local record as
 * an integer argument, which the handler reads, and may write back, during the call. Tests that
 * need walkable ground build a map from text and hand it to the global path finder.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"

#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "support/asciiattr.h"
#include "world/pathfinder.h"

#include <climits>

namespace {

class ActorMsgTest : public ActorWorldFixture {
protected:
    void TearDown() override
    {
        // The maps are locals of the test bodies and already destroyed here, so the global path
        // finder must drop its raw pointer before the next test runs.
        g_PathFinder.SetAttr(nullptr);
        ActorWorldFixture::TearDown();
    }
};

TEST_F(ActorMsgTest, IdsWithoutACaseEndInTheEffectBaseAndDoNothing)
{
    auto* actor = AddActor();
    actor->m_pos = { 1, 2, 3 };
    for (const int id : { 200, -1, 25, int(AMSG_SPARE_49), INT_MAX }) {
        EXPECT_EQ(actor->SendMsg(nullptr, id, 1, 2, 3, 4), 0);
    }
    EXPECT_EQ(actor->m_pos, (std::array<float, 3> { 1, 2, 3 }));
    EXPECT_EQ(actor->m_actionKind, 0);
    // Records that are missing do nothing.
    for (const ActorMsg id : { AMSG_MOVE, AMSG_PLACE, AMSG_APPEAR, AMSG_PLACE_MOVING, AMSG_APPEAR_MOVING2 }) {
        // The first zero is the record address, so each handler has to test it before reading.
        actor->SendMsg(nullptr, id, 0, 0, 0, 0);
    }
    EXPECT_EQ(actor->m_pos, (std::array<float, 3> { 1, 2, 3 }));
}

TEST_F(ActorMsgTest, AppearFacingTintEffectAndRidingJob)
{
    struct SCase {
        std::int32_t dir;
        std::intptr_t kind;
        std::int32_t option;
        float angle;
        std::uint32_t alpha;
        bool effect344;
    };
    // The angle is 180 plus 45 per direction: 2 gives 270, and INT32_MAX leaves 7, which gives
    // 495, not wrapped below 360. Kind 1 starts at alpha 0x44, and kind 2 launches effect 344
    // unless bit 0x40 is set.
    const SCase cases[] = {
        { 0, 0, 0, 180, 0xFF, false },
        { 4, 1, 0, 360, 0x44, false },
        { INT32_MAX, 2, 0, 495, 0xFF, true }, // a hostile facing: reduced to 7
        { 2, 2, 0x40, 270, 0xFF, false }, // option bit 6: no effect 344
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dir);
        auto* actor = AddActor();
        SActorEntryRecord record;
        record.gid = 99;
        record.job = 7;
        record.option = c.option | 0x20; // riding
        record.dir = c.dir;
        record.cellX = 52;
        record.cellY = 50;
        made.clear();
        actor->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), c.kind, 0, 0);
        EXPECT_FLOAT_EQ(actor->m_dirAngle, c.angle);
        EXPECT_EQ(actor->m_tint >> 24, c.alpha);
        EXPECT_EQ(record.job, 13); // the riding job, written back
        EXPECT_EQ(actor->m_gid, 99);
        EXPECT_FLOAT_EQ(actor->m_pos[0], 12.5f);
        EXPECT_EQ(!made.empty() && made[0]->GetEffectId() == 344, c.effect344);
        // Angles of 360 and 495 are a full turn or more, yet the view direction has to stay within
        // 0 to 7.
        const int direction = actor->GetViewDirection(actor->m_dirAngle);
        EXPECT_GE(direction, 0);
        EXPECT_LE(direction, 7);
    }
}

TEST_F(ActorMsgTest, AppearDuringALoadedReplayLiesDead)
{
    // The global instance has to exist before its mode is set. It is put back to idle and
    // destroyed at the end, so that later tests see no loaded replay.
    CReplayMgr::CreateInstance();
    g_ReplayMgr->SetMode(CReplayMgr::kLoaded);
    auto* actor = AddActor();
    SActorEntryRecord record;
    record.job = 1002;
    record.replayStandState = 1;
    actor->SendMsg(nullptr, AMSG_APPEAR, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 3);
    g_ReplayMgr->SetMode(CReplayMgr::kIdle);
    CReplayMgr::DestroyInstance();
}

TEST_F(ActorMsgTest, MoveToCellSpeedAndDestination)
{
    const auto attr = AsciiAttr({
        "..........",
        "..........",
    });
    g_PathFinder.SetAttr(attr.get());
    auto* actor = AddActor();
    actor->SendMsg(nullptr, AMSG_SET_CELL, 1, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_MOVE_TO_CELL, 4, 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 1);
    EXPECT_EQ(actor->m_slideNoTurn, 1);
    // The default speed is 2 ms per cell, 55 for an actor that sits after its walk.
    auto planned = [&](std::int32_t speed) {
        CPathInfo path;
        // Plans the same walk from cell 1 to cell 4 with the actor's own start time, so that
        // arrival times can be compared exactly.
        g_PathFinder.FindPath(actor->m_moveStartTime, 1, 0, 8, 8, 4, 0, speed, path, actor->m_objectType);
        return path.GetArrivalTime();
    };
    EXPECT_EQ(actor->m_path.GetArrivalTime(), planned(2));

    auto* sitter = AddActor();
    sitter->m_sitAfterWalk = 1;
    sitter->SendMsg(nullptr, AMSG_SET_CELL, 1, 0, 0, 0);
    sitter->SendMsg(nullptr, AMSG_MOVE_TO_CELL, 4, 0, 0, 1);
    // The plan uses the first actor's start time, so this match needs both walks to begin at the
    // same clock time.
    EXPECT_EQ(sitter->m_path.GetArrivalTime(), planned(55));

    // No path: the destination fields still change, and the companion moves are cleared.
    actor->SendMsg(nullptr, AMSG_MOVE_TO_CELL, 80, 80, 0, 0);
    // Cell 80, 80 lies outside the map of ten by two cells.
    EXPECT_EQ(actor->m_cellX, 80);
    EXPECT_EQ(actor->m_actionKind, 0);
    EXPECT_EQ(m_host.companionMoveClears, 1);
}

TEST_F(ActorMsgTest, PlaceMovingWithoutAPathKeepsTheAction)
{
    auto* actor = AddActor();
    actor->SetAction(12, 1);
    SActorMovingEntryRecord record;
    record.fromX = record.toX = 3; // no map: no path
    actor->SendMsg(nullptr, AMSG_PLACE_MOVING2, ToArg(&record), 0, 0, 0);
    EXPECT_EQ(actor->m_actionKind, 12);
    actor->SendMsg(nullptr, AMSG_APPEAR_MOVING, ToArg(&record), 0, 0, 0);
    // The same record still gives no path, but this message resets the action that the one before
    // kept.
    EXPECT_EQ(actor->m_actionKind, 0);
}

TEST_F(ActorMsgTest, KnockbackHoldsFrameSevenAndSlides)
{
    const auto attr = AsciiAttr({ "........" });
    g_PathFinder.SetAttr(attr.get());
    auto* actor = AddActor();
    actor->m_job = 1;
    actor->m_effectGate = 1;
    actor->SendMsg(nullptr, AMSG_SET_CELL, 1, 0, 0, 0);
    actor->SendMsg(nullptr, AMSG_KNOCKBACK, 4, 0, 0, 0);
    EXPECT_EQ(actor->m_curMotion, 7);
    EXPECT_EQ(actor->m_motionHeld, 1);
    EXPECT_EQ(actor->m_cellX, 4);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made[0]->GetEffectId(), 166);
    EXPECT_EQ(made[0]->got[0].message, AMSG_EFFECT_VALUE);
    EXPECT_EQ(made[0]->got[0].value1, 0xFFFF);
}

} // namespace
