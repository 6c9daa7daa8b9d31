/*
 * Checks how an actor picks its animation frame, using a sprite file built in memory with known
 * frame counts, delays and events. SetMotionDelay starts an action and fixes its frame delay in
 * ticks of 24 ms; ProcessMotion then derives the current frame from the time since the action
 * started. The sequence modes are different: they advance by the number of ProcessMotion calls and
 * use the clock only to end. Frame sounds, the attack frame and the walk frame are tested by
 * setting the actor's fields directly.
 */
#include "actorfixture.h"

#include "actor/timereached.h"

#include "gamedata/replayflag.h"
#include "net/replaymgr.h"

#include <array>
#include <optional>

namespace {

// One action per entry, each of `frames` frames of one clip, with the delays given (0: none
// in the file) and frame events by index.
std::vector<std::uint8_t> MotionActions(
    const std::vector<int>& frames, const std::vector<float>& delays, const std::vector<int>& events = {})
{
    ActWriter writer(0x205);
    for (std::size_t a = 0; a < frames.size(); ++a) {
        std::vector<ActWriter::SMotion> motions(std::size_t(frames[a]));
        for (std::size_t m = 0; m < motions.size(); ++m) {
            motions[m].clips = { ActWriter::SClip {} };
            // Only action 0 carries events. The numbers index the names added below, so { 0, 1, 3,
            // 2 } puts z.wav, a.wav, b.wav and atk on frames 0 to 3.
            if (a == 0 && m < events.size()) {
                motions[m].eventId = events[m];
            }
        }
        writer.AddAction(motions);
        if (delays[a] > 0) {
            writer.SetDelay(a, delays[a]);
        }
    }
    for (const char* name : { "z.wav", "a.wav", "atk", "b.wav" }) {
        writer.AddEvent(name);
    }
    return writer.Build();
}

// The actor is held in an optional so that it can be built after the base set-up and destroyed
// before the base tear-down.
class MotionTest : public ActorFixture {
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        m_made.emplace();
        // Action 0: 4 frames (events z.wav, a.wav, b.wav, atk); 1: 3 frames, 0.5 ticks;
        // 2: 5 frames; 3: 1 frame; 4..7 (for the sequences) 4 frames.
        WriteSprite("motion.act",
            MotionActions({ 4, 3, 5, 1, 4, 4, 4, 4 }, { 0, 0.5f, 1, 0, 1, 1, 1, 1 }, { 0, 1, 3, 2 }));
        m_made->SetActName("motion.act");
        ASSERT_NE(m_made->GetActRes(), nullptr);
        SetActorHost(nullptr); // direction 0 whatever the facing
    }

    void TearDown() override
    {
        m_made.reset();
        ActorFixture::TearDown();
    }

    // Frames shown after the clock moves to `ms` after the action started.
    int FrameAt(std::uint32_t ms)
    {
        // The time is set from the action's start and not added up, so the calls in a test do not
        // build on each other.
        m_clock.SetMs(m_made->m_actionStartTime + ms);
        m_made->ProcessMotion();
        return m_made->m_curMotion;
    }

    std::optional<TestActor> m_made;
};

// Frame 1 begins at exactly 96 ms, and at 385 ms four frames have passed, which wraps to 0. A
// speed factor applies to one SetMotionDelay call: 4 * 2 = 8 ticks, after which it is back at 1
// and the next call gives 4 again.
TEST_F(MotionTest, PlainPlaybackFollowsTheClock)
{
    m_made->SetMotionDelay(0, 0, 0);
    EXPECT_FLOAT_EQ(m_made->m_frameDelay, 4.0f); // no delay in the file: 96 ms a frame
    EXPECT_EQ(FrameAt(95), 0);
    EXPECT_EQ(FrameAt(96), 1);
    EXPECT_EQ(FrameAt(4 * 96 + 1), 0); // looping
    m_made->SetMotionDelay(1, 0, 0);
    EXPECT_FLOAT_EQ(m_made->m_frameDelay, 1.0f); // half a tick is raised to one
    m_made->m_speedFactor = 2.0f;
    m_made->SetMotionDelay(0, 0, 0);
    EXPECT_FLOAT_EQ(m_made->m_frameDelay, 8.0f);
    EXPECT_FLOAT_EQ(m_made->m_speedFactor, 1.0f);
    m_made->SetMotionDelay(0, 0, 0);
    EXPECT_FLOAT_EQ(m_made->m_frameDelay, 4.0f);
}

TEST_F(MotionTest, ReplayPlaybackScalesTheDelay)
{
    ASSERT_TRUE(CReplayMgr::CreateInstance());
    g_ReplayMgr->SetSpeed(2.0f); // factor 0.8
    g_ReplayPlaying = true;
    m_made->SetMotionDelay(0, 0, 0);
    // The delays are kept in locals so that the replay state can be taken down before they are
    // compared.
    const float fileDelay = m_made->m_frameDelay;
    m_made->SetFrameDelay(2.0f);
    const float setDelay = m_made->m_frameDelay;
    g_ReplayPlaying = false;
    CReplayMgr::DestroyInstance();
    // Once for the file's delay and once more with the speed factor.
    EXPECT_FLOAT_EQ(fileDelay, 4.0f * 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(setDelay, 1.6f);
}

TEST_F(MotionTest, PlayOnceHoldsTheLastFrameAfterItsPasses)
{
    m_made->SetMotionDelay(2, 0, 1); // 5 frames of 24 ms
    // One pass takes 5 * 24 = 120 ms. With two passes asked for, the last frame is already held
    // from 120 ms on, but the motion counts as done only at 240 ms.
    m_made->m_onceLoops = 2.0f;
    EXPECT_EQ(FrameAt(48), 2);
    EXPECT_EQ(FrameAt(5 * 24), 4);
    EXPECT_EQ(m_made->m_motionDone, 0);
    EXPECT_EQ(FrameAt(10 * 24), 4);
    EXPECT_EQ(m_made->m_motionDone, 1);
    EXPECT_EQ(FrameAt(11 * 24), 4);
    // A frame count far past 32 bits is taken modulo in 64 bits.
    m_made->SetMotionDelay(0, 0, 0);
    // 1000 ms at this delay is about 4.2e10 frames, more than 32 bits can count, and the resulting
    // frame must still not be negative.
    m_made->m_frameDelay = 1e-9f;
    EXPECT_GE(FrameAt(1000), 0);
}

// The file has actions 0 to 7, so 8 lies past its end. Type 7 keeps the action it had, while type
// 4 takes the number over and gets an attack motion of -1.
TEST_F(MotionTest, ObjectTypeSevenIgnoresActionsPastTheFile)
{
    m_made->m_objectType = 7;
    m_made->SetMotionDelay(2, 0, 0);
    m_made->SetMotionDelay(8, 0, 0);
    EXPECT_EQ(m_made->m_baseAction, 2);
    m_made->m_objectType = 4;
    m_made->SetMotionDelay(8, 0, 0);
    EXPECT_EQ(m_made->m_baseAction, 8);
    EXPECT_EQ(m_made->m_attackMotion, -1.0f);
}

// The clock stands still here, as the frame moves on after every ten calls. The range 1 to 3 is
// played back and forth, with each end shown once per turn: 1, 2, 3, 2 and then 1 again.
TEST_F(MotionTest, LoopingRangeSequenceSwingsBetweenItsEnds)
{
    m_made->SetProcessState(4, 1, 3, 0, 0, true, 100000, true);
    std::vector<int> shown;
    for (int block = 0; block < 8; ++block) {
        for (int call = 0; call < 10; ++call) {
            m_made->ProcessMotion();
            if (call == 0) {
                shown.push_back(m_made->m_curMotion);
            }
            EXPECT_EQ(m_made->m_curMotion, shown.back());
        }
    }
    EXPECT_EQ(shown, (std::vector<int> { 1, 2, 3, 2, 1, 2, 3, 2 }));
    EXPECT_EQ(m_made->m_baseAction, 4);
}

// The end time is 0xFFFFFF00 + 0x200, which wraps to 0x100. A plain comparison would call the
// sequence finished at the start; it must still be running at 0xFF and end at 0x100 with play mode
// 1.
TEST_F(MotionTest, StepSequenceEndsAtItsTimeAcrossTheClockWrap)
{
    m_clock.SetMs(0xFFFFFF00u);
    m_made->SetSeqPeriod(1);
    m_made->SetStepSequence({ 4, 5, 6, 7, 7 }, { 0, 1, 2, 3, 3 }, true, 0x200, false);
    m_made->ProcessMotion();
    EXPECT_EQ(m_made->m_baseAction, 4);
    m_made->ProcessMotion();
    EXPECT_EQ(m_made->m_baseAction, 5);
    EXPECT_EQ(m_made->m_curMotion, 1);
    m_clock.SetMs(0xFF);
    m_made->ProcessMotion();
    EXPECT_EQ(m_made->m_motionDone, 0);
    m_clock.SetMs(0x100);
    m_made->ProcessMotion();
    EXPECT_EQ(m_made->m_motionDone, 1);
    EXPECT_EQ(m_made->m_playMode, 1);
    // A duration that ends exactly at 0 still counts as timed.
    m_clock.SetMs(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x10 wraps to exactly 0, so the stored end time has to be moved off that value
    // to remain a timed one.
    m_made->SetStepSequence({ 4, 5, 6, 7, 7 }, { 0, 1, 2, 3, 3 }, true, 0x10, false);
    EXPECT_NE(m_made->m_seq.seqEndTime, 0u);
}

TEST_F(MotionTest, UntimedStepSequenceStaysOnItsFirstStepAndPeriodZeroSteps)
{
    m_made->SetSeqPeriod(1);
    m_made->SetStepSequence({ 4, 5, 6, 7, 7 }, { 2, 1, 2, 3, 3 }, false, 0, false);
    for (int i = 0; i < 5; ++i) {
        m_made->ProcessMotion();
    }
    EXPECT_EQ(m_made->m_baseAction, 4);
    EXPECT_EQ(m_made->m_curMotion, 2);
    m_made->SetStepSequence({ 4, 5, 6, 7, 7 }, { 0, 1, 2, 3, 3 }, true, 100000, false);
    // Counting as 1, the period moves a step on each call, so three calls show actions 4, 5 and 6.
    m_made->SetSeqPeriod(256); // cut to 0: counts as 1
    for (int i = 0; i < 3; ++i) {
        m_made->ProcessMotion();
    }
    EXPECT_EQ(m_made->m_baseAction, 6);
}

// PlayFrameSounds covers the frames after the last one it handled up to the current one, so frames
// skipped by a slow update are still heard. A second call without a frame change adds nothing.
TEST_F(MotionTest, FrameSoundsPlayEverySkippedFrameAndWrapTailThenHead)
{
    m_made->SetMotionDelay(0, 0, 0);
    m_made->m_curMotion = 3;
    m_made->PlayFrameSounds(); // frames 1 to 3: a.wav, b.wav, atk (not a sound)
    EXPECT_EQ(m_made->sounds, (std::vector<std::string> { "a.wav", "b.wav" }));
    m_made->sounds.clear();
    m_made->PlayFrameSounds();
    EXPECT_TRUE(m_made->sounds.empty());
    m_made->m_curMotion = 1;
    m_made->PlayFrameSounds(); // wrapped: nothing after frame 3, then frames 0 and 1
    EXPECT_EQ(m_made->sounds, (std::vector<std::string> { "z.wav", "a.wav" }));
}

TEST_F(MotionTest, AttackFrameAndWalkFrame)
{
    struct SCase {
        int action;
        int attackFrame;
    };
    // Action 0 has its atk event on frame 3. The others are given no events and get the frame two
    // before their count, but not below 0: 5 frames give 3, 3 give 1 and 1 gives 0.
    for (const auto& c : { SCase { 0, 3 }, SCase { 2, 3 }, SCase { 3, 0 }, SCase { 1, 1 } }) {
        m_made->m_curAction = c.action;
        EXPECT_EQ(m_made->GetAttackMotion(), c.attackFrame) << c.action;
    }
    m_made->m_curAction = 0;
    m_made->m_frameDelay = 1.0f;
    // The whole frames wrap in the 4 frames of the action: 14 modulo 4 is 2.
    m_made->m_walkedDistance = 10.0f; // 14.8 frames
    m_made->UpdateWalkFrame();
    EXPECT_EQ(m_made->m_curMotion, 2);
}

} // namespace
