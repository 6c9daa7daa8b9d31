// Line streaks, the directed beam, the sphere gather and the ray fans.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/streaksrays.h"

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// The tests call the recipe routines directly on an effect and then read the primitives it holds.
// No world step runs in between, so the parts still have the values the routine gave them at
// launch.
class StreaksRaysTest : public RecipeCallHarness {
protected:
    void SetUp() override
    {
        RecipeCallHarness::SetUp();
        BuildTrigTables();
    }
    // An effect whose target lies straight ahead of the master in +z: heading 90.
    CQenEffect& AimedEffect()
    {
        // 200 is the duration that the launched primitives are later expected to have taken over
        // from the effect.
        CQenEffect& effect = Effect(200);
        // The target is 100 from the master along z. The aimed routines turn this into a part's
        // param of 100 and a shortParam of 90, the heading.
        effect.m_launchVec = { kMasterPos[0], 0, kMasterPos[2] + 100 };
        return effect;
    }
    // Runs the routine on frames 0..frames-1; the primitives launched on each.
    static std::vector<std::vector<CEffectPrim*>> PerFrame(
        CQenEffect& effect, int frames, const std::function<void(CQenEffect&)>& routine)
    {
        // The routines append to m_primList, so whatever lies beyond the size taken before a call
        // was launched by that call. This holds because nothing leaves the list while the world
        // stands still.
        std::vector<std::vector<CEffectPrim*>> launched;
        for (int frame = 0; frame < frames; ++frame) {
            effect.m_frameCount = frame;
            const std::size_t before = effect.m_primList.size();
            routine(effect);
            launched.emplace_back(effect.m_primList.begin() + std::ptrdiff_t(before), effect.m_primList.end());
        }
        return launched;
    }
};

TEST_F(StreaksRaysTest, EachRoutineLaunchesItsKindAndTextureOnItsFramesOnly)
{
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        // The counts show how a fan is spread over time: a ray routine launches on three frames,
        // and with four parts to a primitive that makes twelve rays. The pairs launch two
        // primitives on each of two frames.
        std::vector<std::size_t> perFrame; // primitives launched on frames 0..4
        int kind;
        std::string texture;
        int renderFlags;
    };
    const std::string shock = "effect\\shockwave_c.bmp";
    const SCase cases[] = {
        { "line", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 1); }, { 1, 0, 0, 0, 0 }, 56, "effect\\line3.tga",
            5 },
        { "line yellow", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 10); }, { 1, 0, 0, 0, 0 }, 56,
            "effect\\line3y.tga", 5 },
        { "impact", [](CQenEffect& e) { recipe::SpawnImpactStreaks(e, 11, "effect\\throw.bmp"); }, { 1, 0, 0, 0, 0 },
            56, "effect\\throw.bmp", 513 },
        { "yellow", [](CQenEffect& e) { recipe::SpawnYellowLineStreaks(e, 0); }, { 1, 0, 0, 0, 0 }, 56,
            "effect\\line3y.tga", 513 },
        { "beam", [](CQenEffect& e) { recipe::SpawnDirectedBeam(e, 2, "effect\\line3.tga"); }, { 1, 0, 0, 0, 0 }, 154,
            "effect\\line3.tga", 5 },
        { "sphere", [](CQenEffect& e) { recipe::SpawnSphereGather(e, "effect\\alpha_center.tga", 1); },
            { 1, 0, 0, 0, 0 }, 159, "effect\\alpha_center.tga", 5 },
        { "tall", [&](CQenEffect& e) { recipe::SpawnShockRaysTall(e, shock); }, { 1, 1, 1, 0, 0 }, 163, shock, 5 },
        { "wide", [&](CQenEffect& e) { recipe::SpawnShockRaysWide(e, shock); }, { 1, 1, 1, 0, 0 }, 164, shock, 5 },
        { "flat", [&](CQenEffect& e) { recipe::SpawnShockRaysFlat(e, shock); }, { 1, 1, 1, 0, 0 }, 165, shock, 5 },
        { "centre", [](CQenEffect& e) { recipe::SpawnCentreRays(e, "effect\\alpha_center.tga"); }, { 1, 1, 1, 0, 0 },
            162, "effect\\alpha_center.tga", 5 },
        { "pairs", [&](CQenEffect& e) { recipe::SpawnShockRayPairs(e, shock); }, { 2, 2, 0, 0, 0 }, 166, shock, 5 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The routines take their random values from this list, so that a run is repeatable. It is
        // filled anew for each case.
        ScopedEffectRandom random(std::vector<int>(200, 3));
        CQenEffect& effect = AimedEffect();
        // The position is cleared first, so that finding the master's position afterwards proves
        // that the routine wrote it.
        effect.m_pos = {};
        const auto launched = PerFrame(effect, 5, c.routine);
        // The effect follows the master on every call.
        EXPECT_EQ(effect.m_pos, kMasterPos);
        for (std::size_t frame = 0; frame < launched.size(); ++frame) {
            SCOPED_TRACE(frame);
            ASSERT_EQ(launched[frame].size(), c.perFrame[frame]);
            for (const CEffectPrim* prim : launched[frame]) {
                EXPECT_EQ(prim->m_kind, c.kind);
                EXPECT_EQ(prim->m_renderFlags, c.renderFlags);
                EXPECT_EQ(prim->m_duration, 200);
                ASSERT_EQ(prim->m_frameCount, 1);
                EXPECT_EQ(prim->TextureAt(0)->Name(), c.texture);
            }
        }
    }
}

TEST_F(StreaksRaysTest, StreakLayersTakeTheirSideAndValuesAndAimAtTheTarget)
{
    // The last digit of the variant picks the side: 0 gives an offset of -17, 1 gives 17, and 2
    // leaves it at 0. Variants 10 and 11 of SpawnLineStreaks keep the same two sides, but their
    // radius, length, flag and speed stay 0.
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        float offset;
        float radius, length;
        int flag;
        float speed;
    };
    // Every random draw is 2.
    const SCase cases[] = {
        { "line left", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 0); }, -17, 0.5f, 22, 32, 1.7f },
        { "line right", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 1); }, 17, 0.5f, 22, 32, 1.7f },
        { "line yellow left", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 10); }, -17, 0, 0, 0, 0 },
        { "line yellow right", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 11); }, 17, 0, 0, 0, 0 },
        { "impact", [](CQenEffect& e) { recipe::SpawnImpactStreaks(e, 10, "effect\\throw.bmp"); }, -17, 0.7f, 42, 12,
            1.2f },
        { "yellow", [](CQenEffect& e) { recipe::SpawnYellowLineStreaks(e, 1); }, 17, 0.5f, 22, 2, 1.7f },
        { "other side digit", [](CQenEffect& e) { recipe::SpawnLineStreaks(e, 2); }, 0, 0.5f, 22, 32, 1.7f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(40, 2));
        CQenEffect& effect = AimedEffect();
        c.routine(effect);
        ASSERT_EQ(effect.m_primList.size(), 1u);
        // The same values are expected of each part, since each random draw is the same. With
        // differing draws the parts could differ.
        for (const SPrimPart& part : effect.m_primList[0]->m_part) {
            EXPECT_EQ(part.state, 1);
            EXPECT_EQ(part.age, 0);
            EXPECT_EQ(part.alpha, 0);
            // Distance and heading come from AimedEffect: 100 along z, and 90 degrees for straight
            // ahead in +z.
            EXPECT_EQ(part.param, 100);
            EXPECT_EQ(part.shortParam, 90);
            EXPECT_FLOAT_EQ(part.params[0], c.offset);
            // This value is 2 in the yellow cases as well, although their other values stay 0.
            EXPECT_EQ(part.params[1], 2);
            EXPECT_FLOAT_EQ(part.size, c.radius);
            EXPECT_FLOAT_EQ(part.params[2], c.length);
            EXPECT_EQ(part.bytes[0], c.flag);
            EXPECT_FLOAT_EQ(part.params[3], c.speed);
        }
    }
}

TEST_F(StreaksRaysTest, DirectedBeamLightsOnlyItsFirstPartAimedAtTheTarget)
{
    CQenEffect& effect = AimedEffect();
    recipe::SpawnDirectedBeam(effect, 2, "effect\\line3.tga");
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const CEffectPrim& beam = *effect.m_primList[0];
    const SPrimPart& part = beam.m_part[0];
    EXPECT_EQ(part.state, 1);
    EXPECT_EQ(part.param, 100);
    EXPECT_EQ(part.params[0], 50);
    EXPECT_EQ(part.size, 5);
    EXPECT_EQ(part.params[2], 80);
    EXPECT_EQ(part.shortParam, 90);
    EXPECT_EQ(part.alpha, 0);
    // The variant passed to the routine is handed on in this byte.
    EXPECT_EQ(part.bytes[0], 2);
    // The other parts must stay at state 0, or the primitive would hold more than one beam.
    for (std::size_t i = 1; i < beam.m_part.size(); ++i) {
        EXPECT_EQ(beam.m_part[i].state, 0);
    }
}

TEST_F(StreaksRaysTest, SphereGatherStartsOnTheSphereLessFiveAndUpToAHundredFramesLate)
{
    // Per part: the delay, the tilt, the start angle.
    ScopedEffectRandom random({ 100, 0, 0, 0, 90, 0, 37, 45, 300, 250, 359, 200 });
    CQenEffect& effect = Effect(100);
    recipe::SpawnSphereGather(effect, "effect\\alpha_center.tga", 3);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const auto& parts = effect.m_primList[0]->m_part;
    const std::array<int, 4> delays { 100, 0, 37, 250 };
    const std::array<int, 4> tilts { 0, 90, 45, 359 };
    const std::array<int, 4> starts { 0, 0, 300, 200 };
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        const SPrimPart& part = parts[i];
        EXPECT_EQ(part.state, 1);
        // The delay is the draw modulo 101, stored as a negative age, so a part starts between 0
        // and 100 frames late. The draw of 250 gives 250 - 2 * 101 = 48 and thus an age of -48,
        // while 100 stays 100.
        EXPECT_EQ(part.age, -(delays[i] % 101));
        EXPECT_EQ(part.shortParam, tilts[i]);
        EXPECT_EQ(part.index, starts[i]);
        EXPECT_EQ(part.param, 4);
        EXPECT_EQ(part.params[0], -5);
        EXPECT_EQ(part.params[1], 0.5f);
        EXPECT_EQ(part.bytes[2], 3);
        const auto& p = part.quad.p[0];
        // The start point lies 70 from the centre (0, -5, 0), whatever the angles are. The y term
        // adds 5 to take the centre's height out again.
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + (p[1] + 5) * (p[1] + 5) + p[2] * p[2]), 70, 1e-3);
    }
    // Tilt 90 puts the start point at the top of the sphere, tilt 0 and start 0 in front.
    EXPECT_NEAR(parts[1].quad.p[0][2], 70, 1e-3);
    // With both angles 0 the point lies on the x axis at the height of the centre: 70 in x and -5
    // in y.
    EXPECT_NEAR(parts[0].quad.p[0][0], 70, 1e-3);
    EXPECT_NEAR(parts[0].quad.p[0][1], -5, 1e-3);
}

TEST_F(StreaksRaysTest, RayFansTurnFromPartToPartAcrossTheirFrames)
{
    struct SCase {
        const char* name;
        std::function<void(CQenEffect&)> routine;
        int turn;
        // Heights and alphas are indexed by the primitive's place within its frame. The pairs
        // launch two, the first with height 6 and alpha 205, the second with 10.5 and 255.
        std::vector<float> heights; // per primitive of a frame
        std::vector<int> alphas;
        float radius;
    };
    const std::string shock = "effect\\shockwave_c.bmp";
    const SCase cases[] = {
        { "tall", [&](CQenEffect& e) { recipe::SpawnShockRaysTall(e, shock); }, 30, { 50 }, { 255 }, 0 },
        { "wide", [&](CQenEffect& e) { recipe::SpawnShockRaysWide(e, shock); }, 30, { 100 }, { 255 }, 15 },
        { "flat", [&](CQenEffect& e) { recipe::SpawnShockRaysFlat(e, shock); }, 30, { 0 }, { 0 }, 15 },
        { "centre", [&](CQenEffect& e) { recipe::SpawnCentreRays(e, shock); }, 30, { 100 }, { 255 }, 0 },
        { "pairs", [&](CQenEffect& e) { recipe::SpawnShockRayPairs(e, shock); }, 45, { 6, 10.5f }, { 205, 255 }, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = Effect(100);
        // Four frames are run although the fans are complete after three at most, so that a launch
        // too many would show up in the collected angles.
        const auto launched = PerFrame(effect, 4, c.routine);
        std::multiset<int> tilts;
        for (std::size_t frame = 0; frame < launched.size(); ++frame) {
            for (std::size_t k = 0; k < launched[frame].size(); ++k) {
                const auto& parts = launched[frame][k]->m_part;
                for (std::size_t i = 0; i < parts.size(); ++i) {
                    const SPrimPart& part = parts[i];
                    EXPECT_EQ(part.state, 1);
                    // The angle goes on from frame to frame with four parts to each. Part 3 of
                    // frame 2 in a 30-degree fan is ray 4 * 2 + 3 = 11, at 330 degrees. Both
                    // primitives of a pair take the same angles.
                    EXPECT_EQ(part.shortParam, c.turn * int(4 * frame + i));
                    EXPECT_EQ(part.param, c.heights[k]);
                    EXPECT_EQ(part.alpha, c.alphas[k]);
                    EXPECT_EQ(part.size, c.radius);
                    EXPECT_EQ(part.index, 0);
                    EXPECT_EQ(part.params[0], -5);
                    tilts.insert(part.shortParam);
                }
            }
        }
        // Twelve rays 30 degrees apart, or eight directions 45 apart, each twice.
        std::multiset<int> expected;
        // Comparing the whole multiset also catches missing launches, which the loops above would
        // pass over in silence. For the pairs it holds 360 / 45 = 8 angles, each twice.
        for (int k = 0; k < 360 / c.turn; ++k) {
            for (std::size_t n = 0; n < c.heights.size(); ++n) {
                expected.insert(c.turn * k);
            }
        }
        EXPECT_EQ(tilts, expected);
    }
}

TEST_F(StreaksRaysTest, RayPairsHandOverTheirFaintAndBrightRows)
{
    CQenEffect& effect = Effect(100);
    recipe::SpawnShockRayPairs(effect, "effect\\shockwave_c.bmp");
    ASSERT_EQ(effect.m_primList.size(), 2u);
    // The faint primitive is launched first and the bright one second. Part 3 is the last of each,
    // so the check also shows that the values reach the end of the row.
    const SPrimPart& faint = effect.m_primList[0]->m_part[3];
    const SPrimPart& bright = effect.m_primList[1]->m_part[3];
    EXPECT_FLOAT_EQ(faint.params[2], 0.01f);
    EXPECT_EQ(faint.params[3], 0);
    EXPECT_FLOAT_EQ(bright.params[2], 0.015f);
    EXPECT_EQ(bright.params[3], 1.0f);
}

} // namespace
