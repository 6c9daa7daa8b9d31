// Ground figures and heal rings: the magic squares' results and launches, the grand cross's
// quarter arcs, the halo's endless restart and the heal columns' sparkle schedules.
#include "routinefixture.h"

#include "effect/recipes/groundfigures.h"
#include "effect/recipes/healrings.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Calls the ground figure and heal ring routines on chosen frames and compares what they launch
// and play with written schedules. Run plays a routine over consecutive frames of one effect and
// reduces the result to counts per frame and kind plus the frame of each wave, which the heal
// column tests compare whole. The other tests call a routine directly and look into single
// primitives. Jumping the frame number works because the routines act on the frame they are given.
class GroundHealFiguresTest : public RoutineFixture {
protected:
    struct SRun {
        std::map<int, std::map<int, int>> kindsByFrame; // frame: kind -> count
        std::vector<std::pair<int, std::string>> waves; // frame, name
    };
    // Calls the routine on frames 0..frames-1 of one effect.
    SRun Run(const std::function<void(CQenEffect&)>& routine, int frames)
    {
        SRun run;
        WaveRecorder waves;
        CQenEffect& effect = FreshEffect();
        for (int frame = 0; frame < frames; ++frame) {
            // Emptied before each frame so that waves noted on an earlier frame cannot affect this
            // one.
            effect.m_wavesThisStep.clear();
            // The recorder gathers over the whole run; this mark separates the waves of the
            // current frame from the earlier ones.
            const std::size_t before = waves.waves.size();
            for (const CEffectPrim* prim : CallAt(effect, frame, routine)) {
                // The maps create a zero count on first use, so a frame without launches gets no
                // entry and the expected maps need not list silent frames.
                ++run.kindsByFrame[frame][prim->m_kind];
            }
            for (std::size_t i = before; i < waves.waves.size(); ++i) {
                run.waves.emplace_back(frame, waves.waves[i].name);
            }
        }
        return run;
    }
};

// The green square is called directly and not through CallAt, because its return value is under
// test too. With angle 0 it answers the clip's step, with any clip missing that is false.
TEST_F(GroundHealFiguresTest, MagicSquaresLaunchAndStepTheClipOncePerFrame)
{
    CQenEffect& effect = FreshEffect();
    // No clip: the step with angle 0 fails; angle 45 never steps and always answers true.
    for (int frame = 0; frame < 8; ++frame) {
        const std::size_t before = effect.m_primList.size();
        effect.m_frameCount = frame;
        EXPECT_FALSE(recipe::LaunchGreenMagicSquare(effect, 0));
        EXPECT_TRUE(recipe::LaunchGreenMagicSquare(effect, 45));
        // Both calls launch on frame 5, one primitive each, and on none of the other seven frames.
        EXPECT_EQ(effect.m_primList.size() - before, frame == 5 ? 2u : 0u) << frame;
    }
    // The angle 45 call comes second in the loop, so the last primitive in the list is its own.
    const CEffectPrim& turned = *effect.m_primList.back();
    EXPECT_EQ(turned.m_kind, 75);
    EXPECT_EQ(turned.TextureAt(0)->Name(), "effect\\magic_green.tga");
    EXPECT_FLOAT_EQ(turned.m_scale, 9);
    for (std::size_t k = 0; k < 4; ++k) {
        // The four parts stand a quarter turn apart: 45, 135, 225 and 315.
        EXPECT_EQ(turned.m_part[k].index, 45 + 90 * int(k));
        EXPECT_FLOAT_EQ(turned.m_part[k].size, 2);
    }

    // With a clip of three steps the angle-0 call answers the clip's step.
    WriteClip("square.str", ClipOfSteps(3));
    CQenEffect& clipped = FreshEffect();
    clipped.LoadStrClip("square.str");
    clipped.m_frameCount = 0;
    EXPECT_TRUE(recipe::LaunchGreenMagicSquare(clipped, 0));

    // The blue square launches on every call.
    CQenEffect& blue = FreshEffect();
    for (int frame = 0; frame < 3; ++frame) {
        const auto prims = CallAt(blue, frame, [](CQenEffect& e) { recipe::LaunchBlueMagicSquare(e, 45); });
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_FLOAT_EQ(prims[0]->m_part[0].size, 1.5f);
        EXPECT_FLOAT_EQ(prims[0]->m_scale, 4);
    }
}

TEST_F(GroundHealFiguresTest, GrandCrossQuarterArcsAndTheRingPair)
{
    WaveRecorder waves;
    CQenEffect& effect = FreshEffect();
    const auto cross = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchGrandCrossRings(e, 0, 1); });
    const auto pair = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchGroundRingPair(e, 1); });
    ASSERT_EQ(cross.size(), 1u);
    ASSERT_EQ(pair.size(), 1u);
    EXPECT_EQ(cross[0]->m_kind, 34);
    EXPECT_EQ(cross[0]->TextureAt(0)->Name(), "effect\\ring_black.tga");
    EXPECT_FLOAT_EQ(cross[0]->m_scale, 12);
    // Per part: the two corner bytes and the start angle. With a spin of 90 each, the starts 180,
    // 90, 0 and 270 close the full circle.
    const std::array<std::array<int, 3>, 4> arcs { { { 23, 23, 180 }, { 23, 233, 90 }, { 233, 233, 0 }, { 233, 23, 270 } } };
    for (std::size_t k = 0; k < 4; ++k) {
        const SPrimPart& part = cross[0]->m_part[k];
        EXPECT_EQ((std::array<int, 3> { part.bytes[0], part.bytes[1], part.index }), arcs[k]) << k;
        EXPECT_EQ(part.spin, 90);
        EXPECT_FLOAT_EQ(part.size, 120);
        EXPECT_EQ(part.bytes[4], 1);
    }
    // Counted after both routines have run, so the one wave is the cross's and the ring pair adds
    // none.
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\cru_grand cross.wav");
    EXPECT_EQ(pair[0]->m_kind, 37);
    EXPECT_EQ(pair[0]->m_part[1].index, 90);
    EXPECT_EQ(pair[0]->m_part[2].state, 0);
    // The cross launches on frame 0 alone; the same effect gives nothing on the next frame.
    EXPECT_TRUE(CallAt(effect, 1, [](CQenEffect& e) { recipe::LaunchGrandCrossRings(e, 0, 1); }).empty());
}

TEST_F(GroundHealFiguresTest, HaloRestartsAfterTheEndlessWrap)
{
    CQenEffect& effect = FreshEffect();
    const auto routine = [](CQenEffect& e) { recipe::LaunchRestartingHalo(e, "effect\\emp shock.tga", 3); };
    const auto first = CallAt(effect, 0, routine);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->m_renderFlags, 13);
    EXPECT_FLOAT_EQ(first[0]->m_scale, 18);
    EXPECT_FLOAT_EQ(first[0]->m_part[0].param, 24);
    EXPECT_EQ(first[0]->m_part[1].shortParam, 180);
    EXPECT_TRUE(CallAt(effect, 500, routine).empty());
    // 99999998 is one below the duration of 99999999, the last frame before the effect would end.
    // The halo launches again there and sets the counter to 0, so the end is not reached.
    EXPECT_EQ(CallAt(effect, 99999998, routine).size(), 1u);
    EXPECT_EQ(effect.m_frameCount, 0);
    EXPECT_EQ(effect.GetDuration(), 99999999);
}

TEST_F(GroundHealFiguresTest, HealColumnsAndTheirSparkleSchedules)
{
    // Enough equal draws for the launches of the four runs; the schedules come from frame numbers,
    // not from draws.
    ScopedEffectRandom random(std::vector<int>(2000, 7));
    const std::string heal = "_heal_effect.wav";
    // Variant 2: column A alone, silent.
    SRun only = Run([](CQenEffect& e) { recipe::LaunchHealRingsWithSparkles(e, "effect\\ring_blue.tga", 2); }, 60);
    // Comparing the whole map also proves the other 59 frames empty. Kind 60 is a column, kind 59
    // a sparkle.
    EXPECT_EQ(only.kindsByFrame, (std::map<int, std::map<int, int>> { { 0, { { 60, 1 } } } }));
    EXPECT_TRUE(only.waves.empty());

    // Variant 1: two columns, sparkles every 6th frame and larger ones on 2, 11, ... 47.
    SRun full = Run([](CQenEffect& e) { recipe::LaunchHealRingsWithSparkles(e, "effect\\ring_white.tga", 1); }, 60);
    // The second column follows one frame after the first.
    std::map<int, std::map<int, int>> expected { { 0, { { 60, 1 } } }, { 1, { { 60, 1 } } } };
    for (int frame = 6; frame <= 48; frame += 6) {
        ++expected[frame][59];
    }
    // Gives 2, 11, 20, 29, 38 and 47. None is a multiple of 3, so these never share a frame with
    // the sparkles on every 6th.
    for (int frame = 2; frame <= 47; frame += 9) {
        ++expected[frame][59];
    }
    EXPECT_EQ(full.kindsByFrame, expected);
    // One wave for the whole run: the second column on frame 1 is silent.
    EXPECT_EQ(full.waves, (std::vector<std::pair<int, std::string>> { { 0, heal } }));

    // The pair: variant 1's last sparkle on 24, variant 0's on 48; both play the heal wave.
    for (const auto& [variant, last] : { std::pair { 1, 24 }, std::pair { 0, 48 } }) {
        SRun pair = Run([v = variant](CQenEffect& e) {
            recipe::LaunchHealRingPairWithSparkles(e, "effect\\alpha_down.tga", std::uint8_t(v));
        }, 60);
        std::map<int, std::map<int, int>> pairExpected { { 0, { { 60, 1 } } } };
        // Four sparkles for variant 1, on 6, 12, 18 and 24, and eight for variant 0, up to 48.
        for (int frame = 6; frame <= last; frame += 6) {
            pairExpected[frame][59] = 1;
        }
        EXPECT_EQ(pair.kindsByFrame, pairExpected) << variant;
        EXPECT_EQ(pair.waves, (std::vector<std::pair<int, std::string>> { { 0, heal } })) << variant;
    }
}

TEST_F(GroundHealFiguresTest, SparklePointsRiseFromAroundTheEffect)
{
    // Per point: size, x, z, rise.
    ScopedEffectRandom random(std::vector<int>(16, 12));
    CQenEffect& effect = FreshEffect();
    // Starting at frame 6 skips the columns of the first frames, so the sparkle is the one
    // primitive launched.
    const auto prims = CallAt(effect, 6, [](CQenEffect& e) { recipe::LaunchHealRingsWithSparkles(e, "r.tga", 0); });
    ASSERT_EQ(prims.size(), 1u);
    const CEffectPrim& sparkle = *prims[0];
    EXPECT_EQ(sparkle.m_frameCount, 2);
    EXPECT_EQ(sparkle.TextureAt(1)->Name(), "effect\\pok3.tga");
    for (const SPrimPart& part : sparkle.m_part) {
        EXPECT_EQ(part.state, 1);
        // Sixteen draws of 12 serve four points. For each, the size is 2.2, x and z are moved by
        // 6, and the rise is 0.4 + 0.12 = 0.52.
        EXPECT_FLOAT_EQ(part.param, 2.0f + 0.1f * 2);
        EXPECT_FLOAT_EQ(part.quad.p[0][0], kMasterPos[0] + 6);
        EXPECT_FLOAT_EQ(part.quad.p[0][2], kMasterPos[2] + 6);
        EXPECT_FLOAT_EQ(part.params[2], 0.4f + 0.01f * 12);
        EXPECT_EQ(part.bytes[1], 1);
        EXPECT_EQ(part.bytes[2], 11);
    }
    // The shower: every 4th frame, two points for variant 2.
    ScopedEffectRandom more(std::vector<int>(400, 1));
    CQenEffect& shower = FreshEffect();
    for (int frame = 0; frame < 12; ++frame) {
        const auto launched = CallAt(shower, frame, [](CQenEffect& e) { recipe::LaunchSparkleShower(e, 2); });
        // Launches fall on frames 0, 4 and 8 of the twelve.
        ASSERT_EQ(launched.size(), frame % 4 == 0 ? 1u : 0u) << frame;
        if (!launched.empty()) {
            EXPECT_EQ(launched[0]->m_part[1].state, 1);
            // Variant 2 fills two parts, so the third has to stay off.
            EXPECT_EQ(launched[0]->m_part[2].state, 0);
            EXPECT_FLOAT_EQ(launched[0]->m_part[0].quad.p[0][1], kMasterPos[1] - 6);
        }
    }
}

} // namespace
