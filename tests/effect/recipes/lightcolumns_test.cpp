// The light column and chunk recipes: their end rules, the pulsing ring's lifetimes, the
// orbiting billboards' parameters, the stone line toward a target and the earth-spike grid.
#include "routinefixture.h"

#include "effect/recipes/chunks.h"
#include "effect/recipes/lightcolumns.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Checks when the light column and chunk recipes launch, how long their primitives last and what
// brings them to an end. Most tests set the frame through CallAt and look at the primitives of
// that one call, so state left on the effect, such as its duration, level or flag, carries over
// from call to call. The stone line toward a distant target runs through the stepped world
// instead, because there the effect's own end is what stops it.
class LightColumnsTest : public RoutineFixture { };

TEST_F(LightColumnsTest, GlassWallEndsExactlyWhenTheFrameReachesTheDuration)
{
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(30);
    // Frame 31 goes on again, so the end is a match on one frame and not a threshold. A caller
    // that skips frame 30 gets no end from this routine.
    for (const auto& [frame, goesOn] : { std::pair { 29, true }, std::pair { 30, false }, std::pair { 31, true } }) {
        effect.m_frameCount = frame;
        EXPECT_EQ(recipe::ProcessGlassWall(effect), goesOn) << frame;
    }
}

TEST_F(LightColumnsTest, OnlyTheFirstPulseRingLastsAsLongAsTheEffect)
{
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(500);
    std::vector<int> durations;
    std::vector<float> outer;
    for (int frame = 0; frame <= 50; ++frame) {
        for (const CEffectPrim* ring : CallAt(effect, frame, recipe::ProcessYellowRingPulse)) {
            durations.push_back(ring->m_duration);
            outer.push_back(ring->m_valueC);
        }
    }
    EXPECT_EQ(durations, (std::vector<int> { 500, 60, 60 }));
    EXPECT_EQ(outer, (std::vector<float> { 11, 10.5f, 10.5f }));
}

TEST_F(LightColumnsTest, KingsGraceOrbitsAQuarterTurnApartAndNeverStepsAClip)
{
    // A clip is loaded so that stepping it would be possible; three steps are few enough to play
    // out within the ten frames called below.
    WriteClip("kings.str", ClipOfSteps(3));
    CQenEffect& effect = FreshEffect();
    effect.LoadStrClip("kings.str");
    std::vector<float> angles;
    for (const CEffectPrim* board : CallAt(effect, 0, [](CQenEffect& e) { EXPECT_TRUE(recipe::ProcessKingsGrace(e)); })) {
        angles.push_back(board->m_part[0].params[6]);
        EXPECT_FLOAT_EQ(board->m_part[0].params[7], -8);
        EXPECT_EQ(board->m_renderFlags, 5);
    }
    EXPECT_EQ(angles, (std::vector<float> { 0, 90, 180, 270 }));
    for (int frame = 1; frame < 10; ++frame) {
        effect.m_frameCount = frame;
        EXPECT_TRUE(recipe::ProcessKingsGrace(effect));
    }
    EXPECT_EQ(effect.m_strPlayCount, 0);
}

TEST_F(LightColumnsTest, StoneLineStopsWhenTheEffectStandsAtItsTarget)
{
    ScopedEffectRandom random(std::vector<int>(1000, 0));
    CQenEffect& near = FreshEffect();
    // Two units from the target already counts as arrived: the first chunk still launches and the
    // rest of the 30 frames stay empty.
    near.m_launchVec = { kMasterPos[0] + 2, 0, kMasterPos[2] };
    int chunks = 0;
    for (int frame = 0; frame < 30; ++frame) {
        chunks += int(CallAt(near, frame, recipe::ProcessFrostDiverPath).size());
    }
    EXPECT_EQ(chunks, 1);
    EXPECT_EQ(near.m_pos, kMasterPos); // the routine never moves the effect
}

TEST_F(LightColumnsTest, StoneLineToAFarTargetIsBoundedByTheDuration)
{
    ScopedEffectRandom random(std::vector<int>(100000, 0));
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessFrostDiverPath(e);
        // The wrapper answers true whatever the routine does, leaving the duration as the limit.
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    effect->SetDuration(250);
    effect->m_launchVec = { kMasterPos[0], 0, kMasterPos[2] - 100 };
    EXPECT_EQ(StepUntilEnded(1000), 250);
    std::size_t chunks = 0;
    for (const SStepTrace& step : Trace()) {
        chunks += step.prims.size();
    }
    // 246 / 3 + 1 = 83.
    EXPECT_EQ(chunks, 83u); // frames 0, 3, ..., 246: the last step ends the effect
}

TEST_F(LightColumnsTest, EarthSpikeRaisesTheDurationOnceBeforeItsGrid)
{
    ScopedEffectRandom random(std::vector<int>(200, 0));
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(100);
    const auto spikes = CallAt(effect, 0, recipe::ProcessEarthSpike);
    ASSERT_EQ(spikes.size(), 25u);
    EXPECT_EQ(effect.GetDuration(), 150);
    EXPECT_EQ(spikes[0]->m_duration, 140);
    // Spacing is 5 from a corner at -10, so index 5 is the first spike of the second row, with x
    // back at -10 and z one step on.
    EXPECT_EQ(spikes[1]->m_baseOffset, (std::array<float, 3> { -5, 10, -10 })); // x varies first
    EXPECT_EQ(spikes[5]->m_baseOffset, (std::array<float, 3> { -10, 10, -5 }));
    EXPECT_TRUE(CallAt(effect, 1, recipe::ProcessEarthSpike).empty());
    EXPECT_EQ(effect.GetDuration(), 150);
}

TEST_F(LightColumnsTest, IceArrowsCountByLevelAndSplashBlueWhereOneLands)
{
    ScopedEffectRandom random(std::vector<int>(1000, 0));
    CQenEffect& effect = FreshEffect();
    effect.m_level = 3;
    std::vector<int> arrows;
    for (int frame = 0; frame <= 50; ++frame) {
        arrows.push_back(int(CallAt(effect, frame, recipe::ProcessIceArrows).size()));
    }
    // The routine rewrites m_level in place, from 3 to 30. The three arrows come ten frames apart,
    // on 12, 22 and 32.
    EXPECT_EQ(effect.m_level, 30);
    EXPECT_EQ(std::count(arrows.begin(), arrows.end(), 1), 3);
    EXPECT_EQ(arrows[12] + arrows[22] + arrows[32], 3);
    // Setting the flag by hand plays the part of a landing. Frame 51 lies after the last arrow, so
    // the splash is the only launch, and the routine clears the flag to avoid splashing again.
    effect.m_stateFlag = 1;
    const auto splash = CallAt(effect, 51, recipe::ProcessIceArrows);
    ASSERT_EQ(splash.size(), 1u);
    EXPECT_EQ(splash[0]->m_kind, 12);
    EXPECT_EQ(splash[0]->TextureAt(0)->Name(), "effect\\ring_blue.tga");
    EXPECT_EQ(effect.m_stateFlag, 0);
}

} // namespace
