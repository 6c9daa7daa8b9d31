// The ring, cone, disc and pillar launchers' values by variant, and the effect-level changes
// some of them make.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/discswirls.h"
#include "effect/recipes/ringconelayers.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Checks the layer values that each launcher derives from its mode, step, grade, frame or the
// effect's duration, and the changes some make to the effect itself. Most cases use Single, which
// makes a new effect, sets its duration and returns the one primitive launched on frame 0. Tests
// that need several launches on one effect, or a look at the effect afterwards, use CallAt
// directly. Random draws are scripted to a constant where a test depends on them.
class RingConeLayersTest : public RoutineFixture {
protected:
    // The routine on frame 0 of a fresh effect of that duration; its one primitive.
    CEffectPrim& Single(const std::function<void(CQenEffect&)>& routine, int duration = 300)
    {
        CQenEffect& effect = FreshEffect();
        // Set before the call, because some modes compute their fade from the duration at launch.
        effect.SetDuration(duration);
        const std::vector<CEffectPrim*> made = CallAt(effect, 0, routine);
        // A fatal gtest assertion cannot be used in a function that returns a value. The count is
        // therefore only expected here, and at() throws if nothing was made.
        EXPECT_EQ(made.size(), 1u);
        return *made.at(0);
    }
};

constexpr const char* kRisingHalo = "effect\\alpha_center.tga";

// Mode 3 is launched for twelve steps on one effect, mode 0 for a single step on another.
TEST_F(RingConeLayersTest, RisingHalosTurnBySevenInMode3AndByTwentyTwoWithADelayInMode0)
{
    ScopedEffectRandom random(std::vector<int>(200, 11));
    CQenEffect& effect = FreshEffect();
    std::vector<CEffectPrim*> halos;
    for (int step = 0; step < 12; ++step) {
        const std::vector<CEffectPrim*> made
            = CallAt(effect, 0, [step](CQenEffect& e) { recipe::SpawnRisingHalos(e, kRisingHalo, step, 3); });
        // CallAt returns only the primitives of its own call, so they are gathered here in step
        // order for the index arithmetic below.
        halos.insert(halos.end(), made.begin(), made.end());
    }
    ASSERT_EQ(halos.size(), 12u);
    for (std::size_t s = 0; s < halos.size(); ++s) {
        for (std::size_t i = 0; i < 4; ++i) {
            const SPrimPart& layer = halos[s]->m_part[i];
            // The step turns the whole halo by 7 and the layer adds a quarter turn: step 11, layer
            // 3 stands at 77 + 270 = 347.
            EXPECT_EQ(layer.shortParam, 7 * int(s) + 90 * int(i));
            EXPECT_EQ(layer.age, 0);
            EXPECT_EQ(layer.state, 1);
            // The mode is passed on in this slot.
            EXPECT_EQ(layer.params[4], 3);
            EXPECT_EQ(layer.params[0], -12);
            EXPECT_EQ(layer.index, 11);
        }
    }
    EXPECT_EQ(halos.back()->m_part[0].shortParam, 77);

    const CEffectPrim& slow = Single([](CQenEffect& e) { recipe::SpawnRisingHalos(e, kRisingHalo, 2, 0); });
    for (std::size_t i = 0; i < 4; ++i) {
        // The delay is the same for all four layers: at step 2 each waits with an age of -24,
        // while the turn is 2 * 22 = 44 plus 90 per layer.
        EXPECT_EQ(slow.m_part[i].age, -24);
        EXPECT_EQ(slow.m_part[i].shortParam, 44 + 90 * int(i));
    }
}

// Modes 10 and 11 follow the same fade rule; mode 1 has fixed values per layer.
TEST_F(RingConeLayersTest, LayeredVeilsFollowTheDurationInModes10And11)
{
    const struct {
        int mode;
        int duration;
        // Expected fade start: 90 before the end for a duration of 9999, which is 9909. For 40000
        // the result is held at 30000 instead of reaching 39910.
        int fade;
    } cases[] = { { 10, 9999, 9909 }, { 11, 9999, 9909 }, { 10, 40000, 30000 }, { 11, 40000, 30000 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SCOPED_TRACE(c.duration);
        const CEffectPrim& veil = Single(
            [&c](CQenEffect& e) { recipe::SpawnLayeredVeil(e, "effect\\ring_blue.tga", std::int8_t(c.mode)); },
            c.duration);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(veil.m_part[i].yaw, c.fade) << "layer " << i;
            EXPECT_EQ(veil.m_part[i].state, 1);
        }
    }
    // Mode 1: inner layers at 32 and 2385, outer ones 26.6 above each other from 26.6.
    const CEffectPrim& veil = Single([](CQenEffect& e) { recipe::SpawnLayeredVeil(e, "effect\\alpha_down.tga", 1); });
    EXPECT_EQ(veil.m_part[1].alpha, 32);
    EXPECT_EQ(veil.m_part[1].yaw, 2385);
    EXPECT_FLOAT_EQ(veil.m_part[1].params[0], 14.4f);
    EXPECT_FLOAT_EQ(veil.m_part[1].params[1], 14.4f);
    EXPECT_EQ(veil.m_part[1].size, 21);
    // Layer 3 stands at three times the spacing: 3 * 26.6 = 79.8.
    EXPECT_FLOAT_EQ(veil.m_part[3].param, 79.8f);
    EXPECT_FLOAT_EQ(veil.m_part[3].params[0], 14.8f);
    EXPECT_FLOAT_EQ(veil.m_part[3].params[3], 26.6f);
    EXPECT_EQ(veil.m_part[3].yaw, 2415);
}

TEST_F(RingConeLayersTest, PulsingHalosStandTwoHigherEachFrameBeforeTheirRandomStep)
{
    // Each layer draws its start and alpha; then one change per layer (r % 21 = 5: 0.5).
    ScopedEffectRandom random(std::vector<int>(200, 5));
    // The same effect is used for all four frames, and each of them must make exactly one halo.
    CQenEffect& effect = FreshEffect();
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<CEffectPrim*> made
            = CallAt(effect, frame, [](CQenEffect& e) { recipe::SpawnPulsingHalo(e, "effect\\ring_blue.tga", 0); });
        ASSERT_EQ(made.size(), 1u);
        // Height after the random step. On frame 3 it is 2 * 3 + 0.5 = 6.5.
        const float base = 2.0f * float(frame) + 0.5f;
        EXPECT_FLOAT_EQ(made[0]->m_part[0].quad.p[1][0], base);
        // The quad has the random step in it while param holds the height before it, so on frame 3
        // they read 6.5 and 6.0.
        EXPECT_FLOAT_EQ(made[0]->m_part[0].param, base - 0.5f);
        EXPECT_FLOAT_EQ(made[0]->m_part[1].param, base + 0.5f + 0.5f);
        EXPECT_EQ(made[0]->m_part[3].size, 18);
    }
}

TEST_F(RingConeLayersTest, BeamsMoveTheLaunchVectorAndRaisedLaunchesLastOneFrame)
{
    CQenEffect& effect = FreshEffect();
    // An arbitrary starting value that the beams must overwrite.
    effect.m_launchVec = { 1, 2, 3 };
    CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnRisingBeams(e, "effect\\alpha_upper.tga", 0); });
    // The vector is rebuilt from the master's position, 40 higher; up is towards smaller y.
    EXPECT_EQ(effect.m_launchVec, (std::array<float, 3> { kMasterPos[0], kMasterPos[1] - 40, kMasterPos[2] }));
    ScopedEffectRandom random(std::vector<int>(20, 3));
    // Runs on the same effect on purpose, since the arc takes its place from the launch vector the
    // beams have just moved.
    CallAt(effect, 0, [](CQenEffect& e) { recipe::SpawnTargetArc(e, "effect\\emp shock.tga"); });
    // The arc stands at the new point.
    EXPECT_EQ(effect.m_curPrim->m_part[0].quad.p[0], effect.m_launchVec);

    const struct {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        int frame;
        // How far the launch lifts the effect's position above the master.
        float rise;
    } raised[] = {
        { "shockwave", [](CQenEffect& e) { recipe::SpawnShockwaveCross(e, 30); }, 0, 9 },
        { "pillar", [](CQenEffect& e) { recipe::SpawnLightPillar(e, 3); }, 0, 9 },
        { "flat disc", [](CQenEffect& e) { recipe::SpawnFlatDisc(e, "effect\\white02.bmp"); }, 100, 10 },
    };
    for (const auto& r : raised) {
        SCOPED_TRACE(r.name);
        CQenEffect& raisedEffect = FreshEffect();
        EXPECT_EQ(CallAt(raisedEffect, r.frame, r.routine).size(), 1u);
        // The lift is visible only on the launch frame. The call one frame later must put the
        // position back on the master, so lifts do not add up.
        EXPECT_FLOAT_EQ(raisedEffect.m_pos[1], kMasterPos[1] - r.rise);
        CallAt(raisedEffect, r.frame + 1, r.routine);
        EXPECT_EQ(raisedEffect.m_pos, kMasterPos);
    }
}

TEST_F(RingConeLayersTest, PillarHeightsFollowTheGradeAndGlowDiscsTheSimplifiedOption)
{
    // Height does not grow with the grade: 10 gives 40, 1 gives 130 and 0 gives 65. Grade 0 is
    // also the one listed with its flag off.
    const struct {
        int grade;
        float height;
        int flag;
    } grades[] = { { 10, 40, 1 }, { 1, 130, 1 }, { 0, 65, 0 } };
    for (const auto& g : grades) {
        SCOPED_TRACE(g.grade);
        const CEffectPrim& pillar = Single([&g](CQenEffect& e) { recipe::SpawnLightPillar(e, std::uint8_t(g.grade)); });
        EXPECT_EQ(pillar.m_part[0].param, g.height);
        EXPECT_EQ(pillar.m_part[0].bytes[0], g.flag);
        EXPECT_EQ(pillar.m_renderFlags, 0x205);
        // Fatal, because the next line reads the second texture.
        ASSERT_EQ(pillar.m_frameCount, 2);
        EXPECT_EQ(pillar.TextureAt(1)->Name(), "effect\\white02.bmp");
        EXPECT_EQ(pillar.m_part[1].state, 0);
    }
    ScopedEffectRandom random(std::vector<int>(20, 4));
    for (const int simplified : { 1, 0 }) {
        // A global that the launcher sees during the call, so it has to be set before Single runs.
        // The simplified option shrinks the disc from 50 to 10 and leaves the other checked values
        // alone.
        g_clientState.m_cmdMinEffect = simplified;
        const CEffectPrim& disc = Single([](CQenEffect& e) { recipe::SpawnGlowDisc(e, "effect\\ring_red.tga", 0); });
        EXPECT_EQ(disc.m_part[0].size, simplified ? 10 : 50);
        EXPECT_EQ(disc.m_part[0].yaw, 864);
        EXPECT_EQ(disc.m_part[0].params[0], 5);
    }
    // Leaves the global switched off for whatever runs after this test.
    g_clientState.m_cmdMinEffect = 0;
    // A swirl variant that the list does not name takes the default look.
    const CEffectPrim& swirl = Single([](CQenEffect& e) { recipe::SpawnVariantSwirl(e, "effect\\twirl.bmp", 5); });
    EXPECT_EQ(swirl.m_part[0].param, 7);
    EXPECT_EQ(swirl.m_part[0].alpha, 100);
    // Although the look is the default one, the variant number 5 is still stored as the scale.
    EXPECT_EQ(swirl.m_scale, 5);
}

} // namespace
