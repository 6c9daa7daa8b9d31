/*
 * Checks how a state word sent for an actor becomes effect launches, stop messages, tint and
 * motion changes. Each case puts a recording actor into a world, marks some effects as running,
 * applies a word and compares the logged calls in exact order. Player-character jobs only start
 * effects from set bits, while other jobs also end the effects of cleared bits. The actor's
 * running effects carry over from one Apply to the next, so consecutive steps in a test build on
 * each other.
 */
#include "mode/game/actoreffectstate.h"
#include "recordinggameactor.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kEffectStateActorId = 5001;
constexpr int kEffectStatePcJob = 7;
constexpr int kEffectStateMonsterJob = 1002;

class ActorEffectStateTest : public ::testing::Test {
protected:
    // The world takes ownership of the actor, so the raw pointer is read before the move and the
    // returned reference is good only while the world keeps that actor.
    CRecordingGameActor& AddActor(int job, std::uint32_t id = kEffectStateActorId)
    {
        auto actor = std::make_unique<CRecordingGameActor>(log, id);
        actor->m_job = job;
        auto* raw = actor.get();
        world.AddActor(std::move(actor));
        return *raw;
    }
    // The calls of one step, the job state refresh left out.
    std::vector<std::string> Apply(std::uint32_t word, std::uint32_t option = 0x40)
    {
        // Clearing first keeps the calls of earlier steps out of the result. The default option
        // 0x40 is what suppresses the "update job state" entry.
        log.clear();
        ApplyActorEffectState(world, kEffectStateActorId, option, 90, word);
        return log;
    }

    // Declared before the steps and the world because both use it through the recorder and the
    // actors; members are destroyed in reverse order, so the log outlives them.
    ActorCallLog log;
    ScopedRecordingActorSteps steps { log };
    CWorld world;
};

using Calls = std::vector<std::string>;

TEST_F(ActorEffectStateTest, PlayerCharacterBitsStartTheirEffectsInTheWordOrderAndClearedBitsEndNothing)
{
    struct Case {
        const char* what;
        std::initializer_list<int> running;
        std::uint32_t word;
        Calls calls;
    };
    // The tint bits share effect 166, so 0x3 launches it once and sends only the message of the
    // first bit, 130. A tint bit also hides 0x4000, even when 166 already runs and nothing is
    // launched. For the 0x10 pair only 254 is checked: while it runs, 1132 is not launched
    // although it is missing.
    const Case cases[] = {
        { "0x1 and 0x2: only the first tint acts", {}, 0x3,
            { "launch 166", "effect 166 msg 44 65535 130" } },
        { "0x4 alone tints with 169", {}, 0x4, { "launch 166", "effect 166 msg 44 65535 169" } },
        { "166 running: no tint message, 0x4000 not looked at", { 166 }, 0x1 | 0x4000, {} },
        { "0x4000 without a tint bit", {}, 0x4000, { "launch 617" } },
        { "0x10 launches the ring only with the halo", {}, 0x10, { "launch 254", "launch 1132" } },
        { "0x10 with the halo running", { 254 }, 0x10, {} },
        { "0x1000 launches the wings and their spark", {}, 0x1000, { "launch 418", "launch 544" } },
        { "table order after the pairs", {}, 0x800 | 0x400 | 0x200 | 0x100 | 0x80 | 0x40 | 0x8 | 0x20000 | 0x10000,
            { "launch 203", "launch 586", "launch 655", "launch 474", "launch 382", "launch 368", "launch 394",
                "launch 396", "launch 375" } },
        { "ensure: a running effect is not launched again", { 203, 419 }, 0x8 | 0x2000 | 0x8000, { "launch 424" } },
        { "a cleared bit ends nothing", { 203, 254, 1132, 617 }, 0x0, {} },
    };
    for (const Case& c : cases) {
        // The cases reuse one actor id, so the previous actor and its running effects must go
        // first.
        world.ClearObjects();
        CRecordingGameActor& actor = AddActor(kEffectStatePcJob);
        for (const int id : c.running) {
            actor.Run(id);
        }
        EXPECT_EQ(Apply(c.word), c.calls) << c.what;
    }
}

TEST_F(ActorEffectStateTest, OtherJobsFollowEachBitBothWaysAndLeaveTrailsPerEndedEffect)
{
    CRecordingGameActor& actor = AddActor(kEffectStateMonsterJob);
    // Running 420 and 427 twice shows that ending repeats until no instance is left. Each ended
    // 420 leaves a 540 and the ended 655 leaves a 656, while 427, 254 and 1132 leave nothing.
    actor.Run(420);
    actor.Run(420);
    actor.Run(427);
    actor.Run(427);
    actor.Run(655);
    actor.Run(254);
    actor.Run(1132);
    EXPECT_EQ(Apply(0x8000),
        (Calls { "msg 109 420 0 0 0", "launch 540", "msg 109 420 0 0 0", "launch 540", "msg 109 427 0 0 0",
            "msg 109 427 0 0 0", "msg 109 254 0 0 0", "msg 109 1132 0 0 0", "msg 109 655 0 0 0", "launch 656",
            "launch 667" }));
    // The 667 launched by the previous step is still running, and it is ended here because 0x8000
    // is now clear.
    EXPECT_EQ(Apply(0x2 | 0x4 | 0x10 | 0x10000 | 0x800),
        (Calls { "launch 420", "launch 427", "launch 254", "launch 1132", "launch 655", "msg 109 667 0 0 0",
            "launch 375" }));
    // 0x1 and the other player-character bits mean nothing here.
    EXPECT_EQ(Apply(0x2 | 0x4 | 0x10 | 0x10000 | 0x800 | 0x8000 | 0x1 | 0x8 | 0x4000), (Calls { "launch 667" }));
}

TEST_F(ActorEffectStateTest, AnEffectTheActorDoesNotEndStopsTheLoopAfterTheEffectsItListed)
{
    CRecordingGameActor& actor = AddActor(kEffectStateMonsterJob);
    // Stop messages are still logged but the effect stays listed, so only the limit on turns lets
    // the loop finish.
    actor.stopRemoves = false;
    actor.Run(420);
    actor.Run(655);
    const Calls calls = Apply(0x0);
    // Each loop turns at most once per effect listed when it starts: two for 420, then four
    // for 655 (its two trails of 540 listed meanwhile).
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "launch 540"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "msg 109 655 0 0 0"), 4);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "launch 656"), 4);
}

TEST_F(ActorEffectStateTest, TheActorsOwnHidingOptionEndsTheListedEffectsInsteadOfReadingTheWord)
{
    struct Case {
        int job;
        Calls calls;
    };
    const Case cases[] = {
        { kEffectStatePcJob,
            { "msg 109 203 0 0 0", "msg 109 254 0 0 0", "msg 109 1132 0 0 0", "msg 109 418 0 0 0",
                "msg 109 586 0 0 0" } },
        { kEffectStateMonsterJob,
            { "msg 109 203 0 0 0", "msg 109 254 0 0 0", "msg 109 1132 0 0 0", "msg 109 418 0 0 0" } },
    };
    for (const Case& c : cases) {
        world.ClearObjects();
        CRecordingGameActor& actor = AddActor(c.job);
        // The hiding bit is set on the actor itself, while Apply passes 0x40 as the option. The
        // stop messages go out even though none of these effects is running, and the full word
        // launches nothing; 586 is added for the player character only.
        actor.m_option = 0x2;
        EXPECT_EQ(Apply(0xFFFFFFFF), c.calls) << c.job;
    }
}

TEST_F(ActorEffectStateTest, LevelAndJobStateAreSetOnlyForActorsOfTheList)
{
    // Makes 77 the own account without placing it in the world, so the lookup below must fail for
    // it. The state is global and is reset at the end so that later tests do not see it.
    g_clientState.m_accountId = 77;
    CRecordingGameActor& actor = AddActor(kEffectStatePcJob);
    log.clear();
    ApplyActorEffectState(world, kEffectStateActorId, 0, 55, 0);
    EXPECT_EQ(actor.m_level, 55);
    EXPECT_EQ(log, (Calls { "update job state" }));

    // Option bit 6 keeps the job state; the level is stored all the same.
    log.clear();
    ApplyActorEffectState(world, kEffectStateActorId, 0x40, 56, 0);
    EXPECT_EQ(actor.m_level, 56);
    EXPECT_TRUE(log.empty());

    // An id that is not in the actor list (the own account among them) changes nothing.
    ApplyActorEffectState(world, 77, 0, 60, 0x8);
    ApplyActorEffectState(world, 9999, 0, 60, 0x8);
    EXPECT_EQ(actor.m_level, 56);
    EXPECT_TRUE(log.empty());
    g_clientState.m_accountId = 0;
}

TEST_F(ActorEffectStateTest, DarkeningTintsAndLocksTheColourAndFreezesMotionOrRunsTheProcessState)
{
    struct Case {
        int job;
        bool processState;
    };
    for (const Case c : { Case { 4038, true }, Case { kEffectStatePcJob, false }, Case { kEffectStateMonsterJob, false },
             Case { 15, true } }) {
        world.ClearObjects();
        CRecordingGameActor& actor = AddActor(c.job);
        // The alpha byte 0x80 has to survive while each colour channel drops from FF to 40, giving
        // 0x80404040.
        actor.m_tint = 0x80FFFFFF;
        Apply(0x20);
        EXPECT_EQ(actor.m_tint, 0x80404040u) << c.job;
        EXPECT_EQ(actor.m_tintLocked, 1) << c.job;
        // The two outcomes exclude each other: jobs 4038 and 15 get a running sequence and keep
        // moving, the others have their motion held.
        EXPECT_EQ(actor.m_motionHeld, c.processState ? 0 : 1) << c.job;
        EXPECT_EQ(actor.m_seq.rangeSeqOn != 0, c.processState) << c.job;
        if (c.processState) {
            EXPECT_EQ(actor.m_seq.seqAction, 96);
            EXPECT_NE(actor.m_seq.seqTimed, 0);
        }
    }
}

TEST_F(ActorEffectStateTest, ALaunchThatMakesNothingSendsNoTintMessage)
{
    // The tint message is sent to the effect just launched, so a launch that yields nothing leaves
    // no receiver and only the launch attempt is logged.
    steps.failingLaunches = { 166 };
    AddActor(kEffectStatePcJob);
    EXPECT_EQ(Apply(0x1), (Calls { "launch 166" }));
}

} // namespace
