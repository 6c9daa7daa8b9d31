/*
 * Tests how an actor moves between action kinds and what its frame step then does: walking by
 * server time, sliding after a knockback, fading, dying and delivering queued messages. A test
 * writes fields straight into an actor, moves the fixture's clock by hand and calls ProcessState
 * or one method, so results follow from chosen times. Actors that need a world come from AddActor
 * and belong to it; the rest are plain locals. The path finder, client state and game data hooks
 * are globals shared with later tests, so a test's changes to them have to be put back.
 */
#include "actordoubles.h"

#include "actor/actormsg.h"
#include "actor/actorrandom.h"
#include "actor/actorrecords.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "support/asciiattr.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/pathfinder.h"

#include <cmath>

namespace {

class ActorActionTest : public ActorWorldFixture {
protected:
    void TearDown() override
    {
        // The maps handed to SetAttr are locals of the test bodies and are destroyed before this
        // runs, so the path finder must let go of its pointer before the next test searches a
        // path.
        g_PathFinder.SetAttr(nullptr);
        // The message queue test makes 77 the own account and leaves the reset to this line.
        g_clientState.m_accountId = 0;
        ActorWorldFixture::TearDown();
    }
};

TEST_F(ActorActionTest, RefusedActionsChangeNothing)
{
    // The fields up to timedSequence describe the actor before the call; kind is the action then
    // asked for.
    struct SCase {
        const char* what;
        int oldKind;
        int locked;
        bool timedSequence;
        int kind;
    };
    const SCase cases[] = {
        { "dead", 3, 0, false, 0 },
        { "locked", 0, 1, false, 1 },
        { "kind -1", 0, 0, false, -1 },
        { "kind 4 during a timed sequence", 0, 0, true, 4 },
        { "kind 7 while 6", 6, 0, false, 7 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        TestActor actor;
        actor.m_actionKind = c.oldKind;
        actor.m_actionLocked = c.locked;
        // Starts a sequence with its timed flag on, which is the only thing that sets this case
        // apart from an ordinary change to kind 4.
        if (c.timedSequence) {
            actor.SetProcessState(96, 1, 3, 96, 1, true, 1000, false);
        }
        // Marker values that no accepted action would leave behind. They are written after
        // SetProcessState so that its own changes cannot disturb them, and all must survive the
        // refused call.
        actor.m_actionStartTime = 5;
        actor.m_baseAction = 40;
        actor.SetAction(c.kind, 1);
        EXPECT_EQ(actor.m_actionKind, c.oldKind);
        EXPECT_EQ(actor.m_actionStartTime, 5u);
        EXPECT_EQ(actor.m_baseAction, 40);
    }
}

TEST_F(ActorActionTest, BookkeepingOfKinds)
{
    TestActor actor;
    actor.m_actionKind = 6;
    // The refusal of kind 7 while in 6 looks at the requested kind, not the stored one: 49 gets
    // through from kind 6 although it ends up stored as 7.
    actor.SetAction(49, 1);
    EXPECT_EQ(actor.m_actionKind, 7); // 49 is stored as 7
    EXPECT_EQ(actor.m_prevActionKind, 6);
    EXPECT_EQ(actor.m_actionStartTime, m_clock.Ms32());
    actor.SetAction(2, 1); // the old kind 7 is not remembered
    EXPECT_EQ(actor.m_prevActionKind, 6);
    actor.m_baseAction = 24;
    // The base action is set by hand first, so that a motion change by the out-of-range kind would
    // show.
    actor.SetAction(60, 1); // outside 0..51: no motion change, stored
    EXPECT_EQ(actor.m_baseAction, 24);
    EXPECT_EQ(actor.m_actionKind, 60);
}

// The same kind maps to different sprite actions depending on the layout: kind 2 starts at 80
// without a disguise and at 16 as job 1002, where kind 12 shares that 16. The bases are multiples
// of 8.
TEST_F(ActorActionTest, BaseActionsOfBothLayouts)
{
    struct SCase {
        int kind;
        int disguise;
        int base;
    };
    const SCase cases[] = {
        { 1, -1, 8 }, { 2, -1, 80 }, { 3, -1, 64 }, { 4, -1, 48 }, { 5, -1, 24 }, { 11, -1, 32 }, { 12, -1, 40 },
        { 45, -1, 96 }, { 0, 1002, 0 }, { 1, 1002, 8 }, { 3, 1002, 32 }, { 4, 1002, 24 }, { 2, 1002, 16 },
        { 12, 1002, 16 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TestActor actor;
        // Has to be set before SetAction, which picks the layout while it works out the base
        // action.
        actor.m_disguiseJobTop = c.disguise;
        actor.SetAction(c.kind, 1);
        EXPECT_EQ(actor.m_baseAction, c.base);
    }
}

TEST_F(ActorActionTest, TimedKindsStartTheirSequences)
{
    // Fixes the actors' random source, so that frames drawn at random cannot vary from run to run.
    SeedActorRandom(7);
    struct SCase {
        int kind;
        int job;
        bool steps;
        int period;
        std::array<std::uint8_t, 5> motions; // steps; for a range: first, last, end action, end frame
    };
    // Kind 26 stands here twice because its steps depend on the job: job 4049 plays 4, 5, 6, 7, 2
    // and job 0 plays 2, 3, 4, 4, 4. Kind 23 has equal first and last frames, so it holds frame 3
    // and then ends on frame 3 of action 96.
    const SCase cases[] = {
        { 16, 0, false, 10, { 1, 3, 0, 0, 0 } }, // swings 1-2-3-2-1 back to action 0
        { 26, 4049, true, 4, { 4, 5, 6, 7, 2 } },
        { 26, 0, true, 4, { 2, 3, 4, 4, 4 } },
        { 31, 0, true, 5, { 3, 5, 7, 8, 2 } },
        { 23, 0, false, 10, { 3, 3, 96, 3, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TestActor actor;
        actor.m_job = c.job;
        actor.SetAction(c.kind, 1);
        EXPECT_EQ(actor.m_seq.seqPeriod, c.period);
        EXPECT_TRUE(actor.m_seq.seqTimed);
        if (c.steps) {
            EXPECT_TRUE(actor.m_seq.stepSeqOn);
            EXPECT_EQ(actor.m_seq.stepMotions, c.motions);
        } else {
            EXPECT_TRUE(actor.m_seq.rangeSeqOn);
            EXPECT_EQ(actor.m_seq.seqMotion, c.motions[0]);
            EXPECT_EQ(actor.m_seq.seqLast, c.motions[1]);
            EXPECT_EQ(actor.m_seq.endAction, c.motions[2]);
            EXPECT_EQ(actor.m_seq.endMotion, c.motions[3]);
        }
    }
    // Kind 37 picks frame 2 or 3 by the seeded source, the same for the same seed.
    std::array<int, 2> frames {};
    for (int& frame : frames) {
        // Seeding inside the loop rewinds the source, so both rounds see the same first draw;
        // seeding once before the loop would let them differ.
        SeedActorRandom(11);
        TestActor actor;
        actor.SetAction(37, 1);
        frame = actor.m_seq.seqMotion;
        EXPECT_TRUE(frame == 2 || frame == 3);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

// Three launches fill made[0] to made[2], so what SetAction launches starts at made[3]. Two
// effects remaining means both 446 and also the earlier 445 were taken off before 445 and 411 were
// launched.
TEST_F(ActorActionTest, Kind19RestartsItsEffectsExceptForDoramJobs)
{
    auto* actor = AddActor();
    actor->LaunchEffect(446);
    actor->LaunchEffect(445);
    actor->LaunchEffect(446);
    actor->SetAction(19, 1);
    EXPECT_FALSE(actor->HasEffect(446));
    ASSERT_EQ(actor->m_effects.size(), 2u);
    EXPECT_EQ(made[3]->GetEffectId(), 445);
    EXPECT_EQ(made[4]->GetEffectId(), 411);

    auto* doram = AddActor();
    doram->m_job = 4218;
    doram->SetAction(19, 1);
    EXPECT_TRUE(doram->m_effects.empty());
}

// The walk goes from cell 1 to cell 4: three cells of 5 units give the 15 units of travel, and at
// 100 ms a cell they take 300 ms, which is what the 30 steps of 10 ms cover.
TEST_F(ActorActionTest, WalkInterpolatesByServerTimeAndStandsAtTheEnd)
{
    const auto attr = AsciiAttr({
        "..........",
        "..........",
    });
    g_PathFinder.SetAttr(attr.get());
    auto* actor = AddActor(5);
    actor->m_moveSpeed = 100;
    actor->SendMsg(nullptr, AMSG_SET_CELL, 1, 0, 0, 0);
    const std::uint32_t s = g_clientState.GetConnectionAge();
    // The record holds the server's start time, the start cell (1, 0) and the target cell (4, 0).
    SActorMoveRecord move { std::int32_t(s), 1, 0, 8, 8, 4, 0 };
    // Sets the actor's idea of server time to the start of the move, so that progress counts from
    // zero.
    actor->m_lastServerTime = s;
    actor->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    ASSERT_EQ(actor->m_actionKind, 1);
    // The logical cell jumps to the target as soon as the move arrives; only m_pos travels over
    // time.
    EXPECT_EQ(actor->m_cellX, 4);
    const float startX = actor->m_pos[0];
    for (int i = 0; i < 30; ++i) {
        m_clock.AdvanceMs(10);
        const float before = actor->m_pos[0];
        ASSERT_TRUE(actor->ProcessState());
        EXPECT_GE(actor->m_pos[0], before); // never thrown back or past the target
        EXPECT_LE(actor->m_pos[0], startX + 15.0f);
        if (actor->m_actionKind == 0) {
            break;
        }
    }
    EXPECT_FLOAT_EQ(actor->m_dirAngle, 90.0f); // facing +x
    // Goes well past the 300 ms, so the actor must stand exactly on the target even if the loop
    // stopped just short of it.
    m_clock.AdvanceMs(400);
    actor->ProcessState();
    EXPECT_EQ(actor->m_actionKind, 0);
    EXPECT_FLOAT_EQ(actor->m_pos[0], startX + 15.0f);
    // Arrival clears the input timer once; further steps while standing must not clear it again.
    EXPECT_EQ(m_host.inputTimerClears, 1);
}

TEST_F(ActorActionTest, AWalkerMadeLongAfterTheConnectionBeganStepsFromItsMaking)
{
    const auto attr = AsciiAttr({ ".........." });
    g_PathFinder.SetAttr(attr.get());
    // Has to come before AddActor. The new actor's server time is not set by hand here, so if it
    // started from zero the first step would see ten minutes pass and finish the walk at once.
    m_clock.AdvanceMs(600000);
    auto* actor = AddActor(5);
    actor->m_moveSpeed = 100;
    actor->SendMsg(nullptr, AMSG_SET_CELL, 1, 0, 0, 0);
    const std::uint32_t s = g_clientState.GetConnectionAge();
    SActorMoveRecord move { std::int32_t(s), 1, 0, 8, 8, 4, 0 };
    actor->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    const float startX = actor->m_pos[0];
    m_clock.AdvanceMs(10);
    ASSERT_TRUE(actor->ProcessState());
    // A tenth of the first cell (5 units at 100 ms a cell), not nearly all of it.
    EXPECT_GT(actor->m_pos[0], startX);
    EXPECT_LT(actor->m_pos[0], startX + 1.0f);
}

TEST_F(ActorActionTest, WalkEndingWithSitAfterWalkStartsTheSitPose)
{
    const auto attr = AsciiAttr({ "....." });
    g_PathFinder.SetAttr(attr.get());
    auto* actor = AddActor(5);
    actor->m_moveSpeed = 50;
    // Asks for the sit pose on arrival. The flag is used up when the walk ends, so a later walk
    // does not sit again.
    actor->m_sitAfterWalk = 1;
    const std::uint32_t s = g_clientState.GetConnectionAge();
    actor->m_lastServerTime = s;
    SActorMoveRecord move { std::int32_t(s), 0, 0, 8, 8, 1, 0 };
    actor->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
    // One cell at 50 ms is long over after this, so a single step both ends the walk and starts
    // the pose.
    m_clock.AdvanceMs(1000);
    actor->ProcessState();
    EXPECT_EQ(actor->m_sitAfterWalk, 0);
    EXPECT_TRUE(actor->m_seq.rangeSeqOn);
    EXPECT_EQ(actor->m_seq.seqAction, 96);
    EXPECT_EQ(actor->m_seq.seqMotion, 2);
}

TEST_F(ActorActionTest, PathThatEndedAlreadyIsPlannedAgainFromNow)
{
    const auto attr = AsciiAttr({ "......" });
    g_PathFinder.SetAttr(attr.get());
    TestActor actor;
    const std::uint32_t s = g_clientState.GetConnectionAge();
    // Five cells at 130 ms need 650 ms, so a walk begun 10000 ms ago is over. FindPath then moves
    // the start to now and plans at a faster pace, 130 * 10 / 13 = 100 ms a cell.
    ASSERT_TRUE(actor.FindPath(s - 10000, 0, 0, 8, 8, 5, 0, 130));
    EXPECT_EQ(actor.m_moveStartTime, s);
    // The same walk planned from now at 10/13 of 130 ms per cell.
    CPathInfo expected;
    ASSERT_TRUE(g_PathFinder.FindPath(s, 0, 0, 8, 8, 5, 0, 100, expected, actor.m_objectType));
    EXPECT_EQ(actor.m_path.GetArrivalTime(), expected.GetArrivalTime());
    EXPECT_FALSE(actor.FindPath(s, 0, 0, 8, 8, 90, 90, 130)); // off the map
}

TEST_F(ActorActionTest, KnockbackSlideReachesItsTarget)
{
    auto* actor = AddActor(5);
    actor->SendMsg(nullptr, AMSG_SET_CELL, 50, 50, 0, 0);
    actor->m_actionKind = 4;
    // The target is given as x and z, so its second number is compared with m_pos[2] below.
    actor->m_slideTarget = { 10, 5 };
    actor->m_lastStepTime = m_clock.Ms32();
    actor->m_actionStartTime = m_clock.Ms32();
    // 48 is the base action of kind 4 in the undisguised layout. The kind is written again
    // afterwards, so the slide is in force whatever this call did to it.
    actor->SetMotionDelay(48, 0, 1);
    actor->m_actionKind = 4;
    m_clock.AdvanceMs(5000); // a long frame
    actor->ProcessState();
    EXPECT_LE(std::abs(actor->m_pos[0]), 10.0f);
    // The end of the motion places the actor exactly on the target, however far the slide itself
    // had got.
    actor->m_motionDone = 1;
    actor->ProcessState();
    EXPECT_FLOAT_EQ(actor->m_pos[0], 10.0f);
    EXPECT_FLOAT_EQ(actor->m_pos[2], 5.0f);
}

TEST_F(ActorActionTest, VanishFadesAndEndsAcrossTheClockWrap)
{
    // The clock stands 256 ms before the 32-bit wrap, so the vanish time becomes 254. Alpha is
    // half the time left: 510 ms give 255, and 400 ms later the clock reads 144, leaving 110 ms
    // and alpha 55. A plain comparison of the two times would take the actor as expired at the
    // very first step.
    m_clock.SetMs(0xFFFFFF00u);
    TestActor actor;
    actor.m_vanishTime = m_clock.Ms32() + 510; // wraps past zero
    ASSERT_TRUE(actor.ProcessState());
    EXPECT_EQ(actor.m_tint >> 24, 255u);
    m_clock.AdvanceMs(400);
    ASSERT_TRUE(actor.ProcessState());
    EXPECT_EQ(actor.m_tint >> 24, 55u);
    m_clock.AdvanceMs(110);
    EXPECT_FALSE(actor.CheckVanish());
    EXPECT_FALSE(actor.ProcessState());
}

TEST_F(ActorActionTest, DeadMonsterWaitsForItsQueueThenLeavesACorpse)
{
    auto* monster = AddActor(5);
    monster->m_job = 1002;
    monster->SetAction(3, 1);
    monster->m_motionDone = 1;
    // A record due in 100 ms is still waiting when the death motion ends, and it must hold back
    // the monster's removal.
    monster->m_msgQueue.push_back({ 0, 999, 0, m_clock.Ms32() + 100, 0, {} });
    monster->ProcessMotion();
    monster->m_motionDone = 1;
    EXPECT_TRUE(monster->ProcessState() || monster->m_motionDone == 0);
    // With the queue empty and the motion done, nothing holds the monster any longer.
    monster->m_msgQueue.clear();
    monster->m_motionDone = 1;
    m_clock.AdvanceMs(10000);
    bool alive = true;
    // Stops at the first false, so an ended monster is not stepped again and the count of one
    // corpse stays meaningful.
    for (int i = 0; i < 5 && alive; ++i) {
        alive = monster->ProcessState();
        m_clock.AdvanceMs(1000);
    }
    EXPECT_FALSE(alive);
    EXPECT_EQ(m_host.corpses.size(), 1u);

    // A player character stays in the world when dead, so stepping it must go on answering true.
    auto* player = AddActor(6);
    player->m_job = 1;
    player->SetAction(3, 1);
    for (int i = 0; i < 5; ++i) {
        m_clock.AdvanceMs(1000);
        EXPECT_TRUE(player->ProcessState());
    }
}

TEST_F(ActorActionTest, QueuedMessagesAreDeliveredInOrderWithTheirChatLines)
{
    std::string table;
    // A text's id is its position in the file and '#' ends each text, so the entries before 1604
    // and 1607 have to be there as fillers.
    for (int id = 0; id < kMsgStringCount; ++id) {
        table += id == 1607 ? "%s hit %d" : id == 1604 ? "someone" : "m" + std::to_string(id);
        table += "#";
    }
    m_root.WriteFile("data/msgStringTable.txt", table);
    const SGameDataHooks saved = GameDataHooks();
    SGameDataHooks hooks = saved;
    hooks.serviceType = [] { return 1; }; // a service that reads its texts from the file
    SetGameDataHooks(hooks);
    LoadMsgStringTable();
    g_clientState.m_accountId = 77;
    // The sender's name is made of format directives on purpose: used as a format, it would read
    // arguments that were not passed.
    m_host.names = { { 77, "Me#tag" }, { 88, "%s%n" } };
    auto* monster = AddActor(5);
    monster->m_job = 1002;
    // Two records are due now and one in 50 ms. Both due ones are delivered, but only the one
    // carrying 12 writes a chat line; the one with 0 stays silent.
    monster->m_msgQueue.push_back({ 88, 901, 12, m_clock.Ms32(), 77, {} });
    monster->m_msgQueue.push_back({ 88, 902, 0, m_clock.Ms32(), 77, {} });
    monster->m_msgQueue.push_back({ 88, 903, 5, m_clock.Ms32() + 50, 77, {} });
    monster->DeliverQueuedMessages();
    EXPECT_EQ(monster->messages, (std::vector<int> { 901, 902 }));
    ASSERT_EQ(monster->m_msgQueue.size(), 1u);
    EXPECT_EQ(monster->m_msgQueue.front().msgId, 903);
    // One line for the record with a number: the name is data, never a format.
    const auto& lines = ActorChatRecorder::s_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "%s%n hit 12");
    EXPECT_EQ(lines[0].color, 0x0000FFFFu);
    EXPECT_EQ(lines[0].kind, 15);
    // The hooks go back first, because the reload asks them where the texts come from.
    SetGameDataHooks(saved);
    LoadMsgStringTable();
}

// A handler that queues another record while one is delivered.
class ActorRequeueing final : public RecordingActor {
public:
    // Clearing the queue destroys the very record being delivered, so DeliverQueuedMessages must
    // not read it from the queue after this call. The new record has time 0 and is due at once;
    // only message 901 queues one, so delivery comes to an end.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == 901) {
            m_msgQueue.clear();
            m_msgQueue.push_back({ 0, 904, 0, 0, 0, {} });
        }
        return RecordingActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
};

TEST_F(ActorActionTest, HandlersMayChangeTheQueueDuringDelivery)
{
    auto* actor = AddActor<ActorRequeueing>(5);
    actor->m_msgQueue.push_back({ 0, 901, 0, m_clock.Ms32(), 0, {} });
    actor->m_msgQueue.push_back({ 0, 902, 0, m_clock.Ms32(), 0, {} });
    actor->DeliverQueuedMessages();
    // The second call picks up the new record if the first left it, so the test does not fix which
    // of the two delivers it.
    actor->DeliverQueuedMessages();
    // The record the handler took out is never delivered; the one it queued is, once.
    EXPECT_EQ(actor->messages, (std::vector<int> { 901, 904 }));
    EXPECT_TRUE(actor->m_msgQueue.empty());
}

TEST_F(ActorActionTest, AddTintClampsAndHonoursTheLock)
{
    TestActor actor;
    actor.m_tint = 0x80F00010;
    // The arguments are alpha, red, green and blue. 128 + 200 and 240 + 100 stop at 255, 0 - 300
    // stops at 0, and 16 + 5 gives 0x15; no channel may carry into its neighbour.
    actor.AddTint(200, 100, -300, 5);
    EXPECT_EQ(actor.m_tint, 0xFFFF0015u);
    actor.m_tintLocked = 1;
    actor.AddTint(-255, 0, 0, 0);
    EXPECT_EQ(actor.m_tint, 0xFFFF0015u);
}

TEST_F(ActorActionTest, SimplifiedEffectsDropTheDrawingEffectsOnceTheBodyWasDrawn)
{
    TestActor actor;
    actor.m_renderFlags = 0x10;
    actor.RepeatStateEffects();
    EXPECT_EQ(actor.m_renderFlags, 0x10u); // full effects keep them
    g_clientState.m_cmdMinEffect = 1;
    // Dropping the flags also zeroes m_drawnOnce, and while that is zero the flags are left alone.
    // Flags set after this call therefore survive the next one.
    actor.RepeatStateEffects();
    EXPECT_EQ(actor.m_renderFlags, 0u);
    EXPECT_EQ(actor.m_drawnOnce, 0);
    actor.m_renderFlags = 0x10; // set again before the next draw
    actor.RepeatStateEffects();
    EXPECT_EQ(actor.m_renderFlags, 0x10u);
    g_clientState.m_cmdMinEffect = 0;
}

TEST_F(ActorActionTest, RangedAttackProjectileByDisplayJob)
{
    TestActor actor;
    const int jobs[] = { 1285, 6020, 1958, 1002 };
    for (const int job : jobs) {
        actor.m_job = job;
        actor.LaunchRangedAttackEffect(42, 28);
    }
    // Four launches leave three projectiles, so a job may have none at all. The list is in launch
    // order.
    ASSERT_EQ(m_host.projectiles.size(), 3u);
    EXPECT_EQ(m_host.projectiles[0].message, 0);
    EXPECT_EQ(m_host.projectiles[1].value3, 6020);
    EXPECT_EQ(m_host.projectiles[2].message, 1);
}

} // namespace
