// The hit flashes: rings and sparks behind the master, lens flares on the screen.
#include "effect/support/recipeharness.h"

#include "effect/recipes/hitflashes.h"
#include "effect/support/scopedeffectrandom.h"

#include <string>
#include <vector>

namespace {

// Plays the hit effects through launched effects and real steps and reads the trace each step
// leaves: primitives, waves and messages. The trace keeps growing when the world is reset, so
// tests that launch several times remember its size first and count steps from there. Some tests
// launch an effect by its own id, others put a single recipe on kRoutineId with UseRecipe to set
// its arguments or counters. Random scripts are long, so that whole runs stay on known draws.
constexpr const char* kRingBlue = "effect\\ring_blue.tga";
constexpr const char* kLens1 = "effect\\lens1.tga";
constexpr const char* kLens2 = "effect\\lens2.tga";

class HitFlashesTest : public RecipeHarness {
protected:
    // The base has to be set up first. The snapshot's order is what the tests index by: 0 angle, 1
    // m_valueC, 2 to 4 the colours, 5 the duration; a new field belongs at the end.
    void SetUp() override
    {
        RecipeHarness::SetUp();
        snapshot = [](const CEffectPrim& p) {
            return std::vector<float> { p.m_angle, p.m_valueC, float(p.m_red), float(p.m_green), float(p.m_blue),
                float(p.m_duration) };
        };
    }

    static std::vector<int> Kinds(const SStepTrace& step)
    {
        std::vector<int> kinds;
        for (const SPrimTrace& prim : step.prims) {
            kinds.push_back(prim.kind);
        }
        return kinds;
    }
    // Joins the names of all primitives of the step in launch order. One without textures adds
    // nothing, so a ring with four sparks gives a single name.
    static std::vector<std::string> Textures(const SStepTrace& step)
    {
        std::vector<std::string> names;
        for (const SPrimTrace& prim : step.prims) {
            names.insert(names.end(), prim.textures.begin(), prim.textures.end());
        }
        return names;
    }
};

// Each row is played for 50 steps: the first has to show the listed kinds, textures and wave, and
// the other 49 nothing at all.
TEST_F(HitFlashesTest, EveryRoutineOnItsRowActsOnFrameZero)
{
    struct SCase {
        int id;
        const char* wave; // empty: none
        std::vector<int> kinds;
        std::vector<std::string> textures;
    };
    const std::vector<int> ringAndSparks { 13, 5, 5, 6, 6 };
    const SCase cases[] = {
        { 0, "", ringAndSparks, { kRingBlue } },
        { 1, "effect\\EF_hit2.wav", std::vector<int>(8, 0), { kLens1, kLens2, kLens1, kLens2, kLens1, kLens2, kLens1, kLens2 } },
        { 2, "effect\\EF_hit3.wav", { 13, 13, 5, 5, 5, 5, 5, 5, 5, 5 }, { kLens2, kLens2 } },
        { 3, "effect\\EF_hit4.wav", { 13, 5, 5, 5, 5, 5 }, { kLens2 } },
        { 4, "effect\\EF_hit5.wav", { 0, 0 }, { kLens2, kLens2 } },
        { 5, "effect\\EF_hit6.wav", { 0, 0 }, { kLens2, kLens2 } },
        { 180, "", ringAndSparks, { kRingBlue } },
        { 81, "", { 13 }, { "effect\\ring_yellow.tga" } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        ResetWorld();
        ScopedEffectRandom random(std::vector<int>(5000, 7));
        // The trace still holds the earlier rows, so this row's first step is found by the size
        // before the launch.
        const std::size_t first = Trace().size();
        ASSERT_NE(Launch(c.id), nullptr);
        Step(50);
        const SStepTrace& step0 = Trace()[first];
        EXPECT_EQ(Kinds(step0), c.kinds);
        EXPECT_EQ(Textures(step0), c.textures);
        ASSERT_EQ(step0.waves.size(), std::string(c.wave).empty() ? 0u : 1u);
        if (!step0.waves.empty()) {
            EXPECT_EQ(step0.waves[0].name, c.wave);
            // Waves are placed relative to the player, hence the master's position less the
            // player's.
            EXPECT_FLOAT_EQ(step0.waves[0].x, kMasterPos[0] - kPlayerPos[0]);
            EXPECT_FLOAT_EQ(step0.waves[0].z, kMasterPos[2] - kPlayerPos[2]);
        }
        for (std::size_t i = first + 1; i < Trace().size(); ++i) {
            EXPECT_TRUE(Trace()[i].prims.empty() && Trace()[i].waves.empty()) << "step " << i - first;
        }
    }
}

TEST_F(HitFlashesTest, SimplifiedEffectsDropTheSparksOfTheRingOnly)
{
    // The setting is a global of the client and has to be in place before the step that launches.
    g_clientState.m_cmdMinEffect = 1;
    ScopedEffectRandom random(std::vector<int>(5000, 3));
    ASSERT_NE(Launch(0), nullptr);
    ASSERT_NE(Launch(180), nullptr);
    Step();
    // Both effects act in the same step. Effect 0 gives its ring alone, then effect 180 gives its
    // ring with all four sparks.
    EXPECT_EQ(Kinds(Trace().back()), (std::vector<int> { 13, 13, 5, 5, 6, 6 }));
}

TEST_F(HitFlashesTest, SparksSprayAroundTheBackAngle)
{
    master->m_dirAngle = 100.5f; // back angle 80
    // Kind 5 draws yaw, pitch, distance, speed, duration, scale; kind 6 also the rise.
    std::vector<int> script;
    // Builds the draws in the order the sparks consume them: six for each of the first two and
    // seven for the last two, 26 in all. One draw more or less in the recipe would shift the later
    // yaws.
    for (int spark = 0; spark < 4; ++spark) {
        // A different yaw draw per spark, 10 to 13, shows which spark took which draw.
        const int yawDraw = 10 + spark;
        script.insert(script.end(), { yawDraw, 50, 0, 0, 0 });
        if (spark >= 2) {
            script.push_back(0);
        }
        script.push_back(0);
    }
    // Pads with zeros so that draws beyond the 26 stay known.
    script.resize(5000, 0);
    ScopedEffectRandom random(script);
    ASSERT_NE(Launch(0), nullptr);
    Step();
    const auto& prims = Trace().back().prims;
    ASSERT_EQ(prims.size(), 5u);
    EXPECT_FLOAT_EQ(prims[0].fields[0], 80); // the ring faces the back angle
    // The first two sparks spread around the back angle: 10 + 80 - 40 = 50, then 51.
    EXPECT_FLOAT_EQ(prims[1].fields[0], 10 + 80 - 40);
    EXPECT_FLOAT_EQ(prims[2].fields[0], 11 + 80 - 40);
    // The last two are turned 180 further than the first: 12 + 80 + 140 = 232, then 233.
    EXPECT_FLOAT_EQ(prims[3].fields[0], 12 + 80 + 140);
    EXPECT_FLOAT_EQ(prims[4].fields[0], 13 + 80 + 140);
    EXPECT_FLOAT_EQ(prims[1].fields[5], 6); // r(24) + 6
}

TEST_F(HitFlashesTest, RepeatedRingsWidenEveryTwentyFramesWithSparksFromTheSecond)
{
    ScopedEffectRandom random(std::vector<int>(5000, 1));
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessRepeatedHitRings(e);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    // Set between the launch and the first step, so the routine sees it from frame 0.
    effect->m_repeatCount = 3;
    // Runs well past the third ring on step 40, so a fourth one would be caught.
    Step(100);
    std::vector<int> ringSteps;
    std::vector<float> outerRadii;
    std::vector<std::size_t> sparks;
    for (std::size_t i = 0; i < Trace().size(); ++i) {
        const auto& prims = Trace()[i].prims;
        if (prims.empty()) {
            continue;
        }
        ringSteps.push_back(int(i));
        EXPECT_EQ(prims[0].kind, 13);
        // fields[1] is m_valueC, the ring's outer radius, which grows by 2 per ring: 11, 13, 15.
        outerRadii.push_back(prims[0].fields[1]);
        // The ring is the first primitive of its step; the rest are sparks.
        sparks.push_back(prims.size() - 1);
    }
    EXPECT_EQ(ringSteps, (std::vector<int> { 0, 20, 40 }));
    EXPECT_EQ(outerRadii, (std::vector<float> { 11, 13, 15 }));
    EXPECT_EQ(sparks, (std::vector<std::size_t> { 0, 8, 8 }));
}

TEST_F(HitFlashesTest, RepeatCountsAtTheEndsOfTheirRange)
{
    ScopedEffectRandom random(std::vector<int>(20000, 1));
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessRepeatedHitRings(e);
        return true;
    });
    // The largest int must not break the schedule, although multiplying it by the 20-frame spacing
    // would overflow. Zero and a negative count give no rings.
    for (const auto& [count, rings] : { std::pair { 2147483647, 3u }, std::pair { 0, 0u }, std::pair { -5, 0u } }) {
        SCOPED_TRACE(count);
        ResetWorld();
        const std::size_t first = Trace().size();
        Launch(kRoutineId)->m_repeatCount = count;
        // 41 steps cover frames 0 to 40, just enough for rings on 0, 20 and 40.
        Step(41);
        std::size_t seen = 0;
        for (std::size_t i = first; i < Trace().size(); ++i) {
            seen += Trace()[i].prims.empty() ? 0 : 1;
        }
        EXPECT_EQ(seen, rings);
    }
}

TEST_F(HitFlashesTest, FlaresTurnBluishWithTheFlagAndOnlyAnchorAfterFrameZero)
{
    ScopedEffectRandom random(std::vector<int>(5000, 2));
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessHitFlares(e, 1);
        return true;
    });
    ASSERT_NE(Launch(kRoutineId), nullptr);
    Step();
    ASSERT_EQ(Trace().back().prims.size(), 8u);
    for (const SPrimTrace& flare : Trace().back().prims) {
        EXPECT_EQ(flare.fields[2], 120);
        EXPECT_EQ(flare.fields[3], 120);
        EXPECT_EQ(flare.fields[4], 255);
        EXPECT_EQ(flare.fields[5], 12); // r(20) + 10
    }
    ResetWorld();
    CQenEffect* late = Launch(kRoutineId);
    late->m_frameCount = 5;
    // Cleared so that the match below proves the anchor was written in this step.
    late->m_strAnchor = {};
    Step();
    EXPECT_TRUE(Trace().back().prims.empty());
    EXPECT_TRUE(Trace().back().waves.empty());
    D3DTLVERTEX projected;
    // The expected point is the master's position projected through the same view the effect uses.
    g_Renderer->ProjectVertex(kMasterPos.data(), view.ViewMatrix(), projected);
    EXPECT_FLOAT_EQ(late->m_strAnchor[0], projected.x);
    EXPECT_FLOAT_EQ(late->m_strAnchor[1], projected.y);
}

TEST_F(HitFlashesTest, SignalRowsShakeAndFlareOnTheirFrames)
{
    ScopedEffectRandom random(std::vector<int>(5000, 4));
    // Written before the launch so the effect can load it. Its 20 steps outlast the 12 played
    // here.
    WriteClip("sui_explosion.str", ClipOfSteps(20));
    ASSERT_NE(Launch(183), nullptr);
    Step(12);
    EXPECT_EQ(Trace()[0].prims.size(), 8u);
    std::vector<int> shakes;
    // Starts at 0 because this effect is the first in the trace; the second half, after the reset,
    // counts from its own mark.
    for (std::size_t i = 0; i < Trace().size(); ++i) {
        for (const auto& sent : Trace()[i].messages) {
            EXPECT_EQ(sent.message, GMSG_VIEW_SHAKE);
            EXPECT_EQ(sent.value1, 1);
            shakes.push_back(int(i));
        }
    }
    EXPECT_EQ(shakes, (std::vector<int> { 3, 7, 9 }));

    ResetWorld();
    const std::size_t first = Trace().size();
    ASSERT_NE(Launch(401), nullptr);
    Step(70);
    std::vector<int> napalm;
    for (std::size_t i = first; i < Trace().size(); ++i) {
        EXPECT_TRUE(Trace()[i].prims.empty());
        for (const auto& wave : Trace()[i].waves) {
            EXPECT_EQ(wave.name, "effect\\EF_NapalmBeat.wav");
            napalm.push_back(int(i - first));
        }
    }
    // Five waves ten steps apart, beginning on step 20, with no primitive in the 70 steps played.
    EXPECT_EQ(napalm, (std::vector<int> { 20, 30, 40, 50, 60 }));
}

} // namespace
