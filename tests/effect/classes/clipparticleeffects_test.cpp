// The effects made of clip particles: element balls, the drifting fallen angel, the lifting
// control, the rain storm and the triangle-shot arrow.
#include "effecttestscene.h"
#include "runningclip.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/classes/fallenangeleffect.h"
#include "effect/classes/holvanecontroleffect.h"
#include "effect/classes/severerainstorm.h"
#include "effect/classes/tetraballeffect.h"
#include "effect/classes/triangleshotarrow.h"

#include "effect/support/waverecorder.h"

#include <cmath>
#include <string>

namespace {

// Divisible by three, so that with three balls each phase falls on a whole frame.
constexpr int kBallFrames = 30;

class ClipParticleEffectsTest : public EffectTestScene {
protected:
    void TearDown() override
    {
        // Effects go first, while the scene they use still exists.
        mgr.RemoveAllEffects();
        EffectTestScene::TearDown();
    }
    template <class T> T* Make(int effectId, std::int32_t owner, std::array<float, 3> at = {}, std::int32_t target = 0)
    {
        return dynamic_cast<T*>(mgr.CreateEffect(owner, effectId, at[0], at[1], at[2], target));
    }
};

TEST_F(ClipParticleEffectsTest, BallsRunAtThePhaseOfTheirSlot)
{
    WriteClip("tetravortex\\tetra_ball_01_fire\\tetra_01_fire.str", RunningClip(kBallFrames));
    WriteClip("tetravortex\\tetra_ball_04_water\\tetra_04_water.str", RunningClip(kBallFrames));
    AddActor(5);
    auto* balls = Make<CTetraBallEffect>(1262, 5);
    ASSERT_NE(balls, nullptr);
    EXPECT_EQ(balls->GetBallCount(), 1);
    // Creating the effect again for the same owner returns the one that is already there, so no
    // second set of balls appears.
    EXPECT_EQ(Make<CTetraBallEffect>(1262, 5), balls) << "one per owner";
    // The id picks the element and the second argument the slot. Slots may stay empty: after these
    // calls 0, 2 and 4 are filled.
    balls->AddBall(1263, 2);
    balls->AddBall(1262, 4);
    ASSERT_EQ(balls->GetBallCount(), 3);
    // Slot i is advanced by i / 3 of the clip, slot 4 past its end into the next pass.
    const auto frameAfter = [](float fraction) {
        // A separate particle advanced by the same fraction gives the expected frame, so the test
        // need not repeat the rule for running past the clip's end. No effect owns it, so it is
        // freed by hand.
        CEZ2STRParticle* reference = AllocClipParticle({}, "tetravortex\\tetra_ball_01_fire\\tetra_01_fire.str", true);
        reference->SkipFraction(fraction);
        const int frame = reference->Frame();
        FreeParticle(reference);
        return frame;
    };
    EXPECT_EQ(balls->Ball(0)->Frame(), 0);
    // Slot 2 of three balls is two thirds into the clip: frame 20 of 30.
    EXPECT_EQ(balls->Ball(2)->Frame(), kBallFrames * 2 / 3);
    EXPECT_EQ(balls->Ball(4)->Frame(), frameAfter(4.0f / 3.0f));
    EXPECT_EQ(balls->Ball(2)->FileName(), "tetravortex\\tetra_ball_04_water\\tetra_04_water.str");

    balls->RemoveBall(2);
    EXPECT_EQ(balls->GetBallCount(), 2);
    EXPECT_EQ(balls->Ball(0)->Frame(), 0);
    // The phases are worked out again from the new count: with two balls left, slot 4 is advanced
    // by 4 / 2 = 2 whole clips.
    EXPECT_EQ(balls->Ball(4)->Frame(), frameAfter(2.0f));
    balls->RemoveBall(2);
    EXPECT_EQ(balls->GetBallCount(), 2) << "an empty slot changes nothing";
    balls->AddBall(1262, 7);
    balls->AddBall(999, 1);
    EXPECT_EQ(balls->GetBallCount(), 2) << "no such slot, no such element";

    // A new effect's ball goes to the slot its status names.
    mgr.RemoveAllEffects();
    auto* fresh = Make<CTetraBallEffect>(1263, 5);
    // The new ball starts in slot 0, which has to be empty after the move.
    fresh->MoveBallToSlot(3);
    EXPECT_EQ(fresh->Ball(0), nullptr);
    EXPECT_NE(fresh->Ball(3), nullptr);
    EXPECT_EQ(fresh->GetBallCount(), 1);
}

TEST_F(ClipParticleEffectsTest, TheFallenAngelDriftsRestartsAndMoves)
{
    WriteClip("RL_fallen_angel\\Penne.str", RunningClip(50));
    SceneActor* owner = AddActor(5, { 0, 0, 0 });
    auto* angel = Make<CFallenAngelEffect>(1140, 5);
    ASSERT_NE(angel, nullptr);
    ASSERT_NE(angel->Particle(), nullptr);
    Step();
    EXPECT_EQ(angel->Particle()->m_pos, (std::array<float, 3> {})) << "on its anchor it does not move";
    owner->m_pos = { -10, 0, 0 };
    Step(10);
    // The anchor stayed at 0 while the owner moved to -10, so the anchor lies on the +x side and
    // ten steps add 0.9. The tolerance allows for the rounding of repeated float additions.
    EXPECT_NEAR(angel->Particle()->m_pos[0], 0.9f, 1e-4) << "0.09 a step toward the anchor's side";
    EXPECT_GT(angel->Particle()->Frame(), 0);

    angel->Init();
    EXPECT_EQ(angel->Particle()->Frame(), 0) << "a second Init restarts";
    // The new anchor is the owner's present position, not the one from creation.
    EXPECT_EQ(angel->Anchor(), (std::array<float, 3> { -10, 0, 0 })) << "and re-anchors";

    host.cameraDistance = 280;
    host.minCameraDistance = 200;
    angel->MoveTo(30, -4, 40);
    // The camera is 280 - 200 = 80 units beyond its minimum, which adds 80 * 0.0625 = 5 to the
    // fixed 10. The landing height is -4 + 10 + 5 = 11, exact in float, so the positions can be
    // compared for equality.
    const std::array<float, 3> landing { 30, -4 + 10 + 80 * 0.0625f, 40 };
    EXPECT_EQ(angel->m_pos, landing);
    EXPECT_EQ(angel->Particle()->m_pos, landing);
}

TEST_F(ClipParticleEffectsTest, TheControlLiftsItsOwnerToTwentyAndPutsItBack)
{
    // Has to exist before the control is made, or the sound of its creation could be missed.
    WaveRecorder waves;
    SceneActor* owner = AddActor(5, { 20, 0, 0 });
    auto* control = Make<CHolvaneControlEffect>(1201, 5);
    ASSERT_NE(control, nullptr);
    Step(39);
    // The lift is 0.5 units a step, upwards being negative: 39 steps give 19.5 and the fortieth
    // reaches the limit of 20.
    EXPECT_FLOAT_EQ(owner->m_pos[1], -19.5f);
    Step();
    EXPECT_FLOAT_EQ(owner->m_pos[1], -20);
    Step(10);
    EXPECT_FLOAT_EQ(owner->m_pos[1], -20) << "held at the limit";
    mgr.RemoveEffect(control);
    // The flush carries out the queued deletion, after which the owner must be back at its
    // starting height.
    mgr.FlushDeleteList();
    EXPECT_FLOAT_EQ(owner->m_pos[1], 0);
    // One sound for the whole life, not one a step, placed at the owner's x.
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\t_공격력.wav");
    EXPECT_FLOAT_EQ(waves.waves[0].x, 20);
}

TEST_F(ClipParticleEffectsTest, RainDropsLandWithin25UnitsOfTheCentre)
{
    WriteClip("new_severerainstorm\\new_severerainstorm\\new_severerainstorm.str", RunningClip(10));
    auto* storm = Make<CSevereRainStorm>(1276, 0, { 10, 0, 20 });
    ASSERT_NE(storm, nullptr);
    float farthest = 0;
    std::size_t most = 0;
    // Taken now because the storm pointer is not valid after its last step.
    const std::uint64_t serial = storm->m_serial;
    for (int step = 0; step < 241; ++step) {
        Step();
        for (const CEZ2STRParticle* drop : storm->Drops()) {
            // The centre of the rain lies 10 units further along z than the effect, at (10, 30).
            // The distance is measured on each axis by itself, so the allowed area is a square,
            // not a circle.
            farthest = std::max({ farthest, std::fabs(drop->m_pos[0] - 10), std::fabs(drop->m_pos[2] - 30) });
        }
        most = std::max(most, storm->Drops().size());
    }
    EXPECT_LE(farthest, 25.0f);
    // Guards against drops that all land near the centre, which the upper bound alone would
    // accept.
    EXPECT_GT(farthest, 10.0f);
    // The count matches one drop at every third counter from 0 to 240: 240 / 3 + 1 = 81.
    EXPECT_EQ(storm->Spawned(), 81);
    // A ten-frame clip lasts about 12 steps, so with a new drop every third step about four are
    // alive at once.
    EXPECT_LE(most, 5u) << "ended drops go back to the pool";
    EXPECT_NE(mgr.Resolve(serial), nullptr);
    Step();
    EXPECT_EQ(mgr.Resolve(serial), nullptr);
}

TEST_F(ClipParticleEffectsTest, TheArrowWaitsItsDelayThenFliesToItsTarget)
{
    WriteClip("new_triangleshot\\new_triangleshot_arrow\\new_triangleshot_arrow.str", RunningClip(10));
    AddActor(6, { 20, 0, 0 });
    auto* arrow = Make<CTriangleShotArrow>(1324, 0, {}, 6);
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->SpeedFactor(), 2) << "a 20-unit shot moves 5 units a step";
    EXPECT_FLOAT_EQ(arrow->StepVector()[0], 5);
    EXPECT_FLOAT_EQ(arrow->m_pos[0], 4) << "the arrow starts 4 units along its path";
    // The same flight along +x turns the cannon's shell clip to 270, so the two clips do not share
    // one rotation offset.
    EXPECT_FLOAT_EQ(arrow->Particle()->m_clipRotation, 360);
    arrow->SetStartDelay(100);
    // With 16 ms a step, the seventh step still finds 100 - 6 * 16 = 4 ms left and holds the
    // arrow.
    Step(7);
    EXPECT_EQ(arrow->Counter(), 0) << "100 ms hold seven steps";
    const std::uint64_t serial = arrow->m_serial;
    // Counter 0..4 are flown; the life check after the fifth move ends it.
    EXPECT_EQ(StepsLived(serial), 6);

    // Without a target actor it ends at once; with its target on the start point it shows one
    // step where it is.
    const std::uint64_t lost = Make<CTriangleShotArrow>(1324, 0, {}, 77)->m_serial;
    // The actor stands exactly on the arrow's start, so the direction has no length and the step
    // has to come out as zero.
    AddActor(7, { 0, 10, 0 });
    auto* onTheSpot = Make<CTriangleShotArrow>(1324, 0, { 0, 10, 0 }, 7);
    EXPECT_EQ(onTheSpot->StepVector(), (std::array<float, 3> {}));
    const std::uint64_t spot = onTheSpot->m_serial;
    // This step ages the second arrow too, so only one more is needed to end it.
    EXPECT_EQ(StepsLived(lost), 1);
    EXPECT_NE(mgr.Resolve(spot), nullptr);
    Step();
    EXPECT_EQ(mgr.Resolve(spot), nullptr);
}

} // namespace
