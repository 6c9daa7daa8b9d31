// Particle sprays: every routine's schedule, the storm gust's option, the blue pulse's loop
// and the spiral motes' end.
#include "effect/support/recipeharness.h"

#include "actor/actormsg.h"
#include "effect/recipes/particlesprays.h"
#include "effect/support/scopedeffectrandom.h"

#include <functional>
#include <map>
#include <vector>

namespace {

// Drives the particle routines frame by frame and checks when they launch, how many primitives of
// which kind, and how they change the effect itself. Run creates an effect under an empty recipe,
// calls the routine and then advances m_frameCount by one, so a routine that rewinds the count
// really starts over. The maps it returns are indexed by call, not by the effect's own frame, and
// Acting keeps just those with launches. The sound test instead installs the routine as the
// recipe, steps the world and reads the trace.
class ParticleSpraysTest : public RecipeHarness {
protected:
    using Call = std::function<void(CQenEffect&)>;
    // Calls the routine as the dispatch does on a fresh effect of that duration for `frames`
    // frames: per frame, the kinds launched (kind -> count).
    std::vector<std::map<int, int>> Run(const Call& routine, int duration, int frames, CQenEffect** out = nullptr)
    {
        ResetWorld();
        UseRecipe([](CQenEffect&) { return true; });
        CQenEffect* effect = Launch(kRoutineId);
        std::vector<std::map<int, int>> kinds;
        if (!effect) {
            ADD_FAILURE() << "no effect";
            return kinds;
        }
        effect->SetDuration(duration);
        for (int i = 0; i < frames; ++i) {
            // The list length before the call separates new primitives from old ones; the routine
            // must only append for this to hold.
            const std::size_t before = effect->m_primList.size();
            routine(*effect);
            kinds.emplace_back();
            for (std::size_t p = before; p < effect->m_primList.size(); ++p) {
                ++kinds.back()[effect->m_primList[p]->m_kind];
            }
            // Advanced from whatever value the routine left, not assigned from i; the looping
            // pulse depends on this.
            ++effect->m_frameCount;
            effect->m_wavesThisStep.clear();
        }
        if (out) {
            *out = effect;
        }
        return kinds;
    }
    static std::map<int, std::map<int, int>> Acting(const std::vector<std::map<int, int>>& kinds)
    {
        std::map<int, std::map<int, int>> acting;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (!kinds[i].empty()) {
                acting[int(i)] = kinds[i];
            }
        }
        return acting;
    }
};

TEST_F(ParticleSpraysTest, ScheduleOfEveryRoutine)
{
    // These schedules are too regular to write out, so they are built over the same 60 frames that
    // Run covers below.
    std::map<int, std::map<int, int>> yellow;
    std::map<int, std::map<int, int>> blue;
    std::map<int, std::map<int, int>> soul;
    std::map<int, std::map<int, int>> dust;
    for (int f = 0; f < 60; ++f) {
        if (f % 2 == 0) {
            yellow[f] = { { 7, 1 } };
            soul[f] = { { 16, 1 } };
        }
        if (f % 20 == 0) {
            yellow[f][12] = 1;
        }
        if (f % 10 == 0) {
            blue[f] = { { 7, 1 } };
        }
        if (f % 28 == 0) {
            // Frame 28 is no multiple of 10 and has no entry yet; the index operator creates it
            // with a count of 0 before the addition.
            blue[f][12] += 1;
        }
        if (f % 5 == 0) {
            dust[f] = { { 5, 1 } };
        }
    }
    // The first frame launches one more of kind 12 than the 28-frame rhythm gives. The loop test
    // below uses this pair to recognise the start of a run.
    blue[0][12] = 2;
    const struct {
        const char* name;
        Call routine;
        // Within 60 frames the storm gust reaches only its first pair, on frame 58; its later ones
        // are checked in the next test. Both dust routines share one schedule.
        std::map<int, std::map<int, int>> launches;
    } cases[] = {
        { "spiral motes", recipe::SpawnSpiralMotes,
            { { 0, { { 7, 1 } } }, { 10, { { 7, 1 } } }, { 20, { { 7, 1 } } }, { 30, { { 7, 1 } } }, { 40, { { 7, 1 } } },
                { 50, { { 7, 1 } } } } },
        { "steal sparks", recipe::SpawnStealSparks, { { 0, { { 6, 10 } } } } },
        { "storm gust", [](CQenEffect& e) { recipe::SpawnStormGustShards(e); }, { { 58, { { 9, 2 } } } } },
        { "flare burst", recipe::SpawnScreenFlareBurst, { { 0, { { 3, 20 } } } } },
        { "yellow ring motes", recipe::SpawnYellowRingMotes, yellow },
        { "blue ring pulse", recipe::SpawnBlueRingPulse, blue },
        { "soul change", [](CQenEffect& e) { recipe::SpawnSoulChangeSparks(e, 2); }, soul },
        { "dust", recipe::SpawnDustPuffs, dust },
        { "ground dust", recipe::SpawnGroundDustPuffs, dust },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEffectRandom random(std::vector<int>(5000, 7));
        EXPECT_EQ(Acting(Run(c.routine, 300, 60)), c.launches);
    }
}

TEST_F(ParticleSpraysTest, StormGustDropsEightShardsUnlessEffectsAreSimplified)
{
    for (const int simplified : { 0, 1 }) {
        SCOPED_TRACE(simplified);
        // A client-wide setting, not part of the effect, so it has to be put back after the loop.
        g_clientState.m_cmdMinEffect = simplified;
        ScopedEffectRandom random(std::vector<int>(100, 3));
        const auto acting = Acting(Run([](CQenEffect& e) { recipe::SpawnStormGustShards(e); }, 300, 200));
        std::map<int, std::map<int, int>> expected;
        if (!simplified) {
            // Four pairs, 29 frames apart, make the eight shards. With simplified effects the map
            // stays empty and no frame may launch.
            expected = { { 58, { { 9, 2 } } }, { 87, { { 9, 2 } } }, { 116, { { 9, 2 } } }, { 145, { { 9, 2 } } } };
        }
        EXPECT_EQ(acting, expected);
    }
    g_clientState.m_cmdMinEffect = 0;
}

TEST_F(ParticleSpraysTest, BluePulseLoopsEvery145FramesHoldingItsTextures)
{
    ScopedEffectRandom random(std::vector<int>(5000, 7));
    CQenEffect* effect = nullptr;
    std::vector<int> glowFrames;
    int maxFrame = 0;
    const auto kinds = Run(
        [&](CQenEffect& e) {
            recipe::SpawnBlueRingPulse(e);
            // Read after the routine, so a rewind done inside the call is already visible.
            maxFrame = std::max(maxFrame, e.m_frameCount);
        },
        250, 400, &effect);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const auto it = kinds[i].find(12);
        // Two primitives of kind 12 on one frame occur only when a run begins, and i counts calls,
        // so the starts come out at 0, 145 and 290 although the effect's own frame goes back each
        // time.
        if (it != kinds[i].end() && it->second == 2) {
            glowFrames.push_back(int(i));
        }
    }
    EXPECT_EQ(glowFrames, (std::vector<int> { 0, 145, 290 }));
    EXPECT_LE(maxFrame, 145);
    ASSERT_NE(effect, nullptr);
    const CEffectPrim& glow = *effect->m_primList.at(0);
    ASSERT_NE(glow.TextureAt(0), nullptr);
    EXPECT_EQ(glow.TextureAt(0)->Name(), "effect\\alpha_down.tga");
    // After 400 calls, more than the duration of 250, the first glow must still hold its texture.
    EXPECT_GE(glow.TextureAt(0)->UseCount(), 1);
}

TEST_F(ParticleSpraysTest, SpiralMotesRewriteTheDurationAndZeroDurationsStayFinite)
{
    CQenEffect* effect = nullptr;
    Run(recipe::SpawnSpiralMotes, 9999, 11, &effect);
    ASSERT_NE(effect, nullptr);
    // Eleven calls end on frame 10, and the duration is then 500 less that frame, 490, whatever it
    // was at the start.
    EXPECT_EQ(effect->GetDuration(), 500 - 10);

    ScopedEffectRandom random(std::vector<int>(500, 7));
    CQenEffect* steal = nullptr;
    // A duration of 0 would make a value divided by it infinite or NaN, so both derived fields are
    // checked on each of the ten sparks.
    Run(recipe::SpawnStealSparks, 0, 1, &steal);
    ASSERT_NE(steal, nullptr);
    ASSERT_EQ(steal->m_primList.size(), 10u);
    for (const CEffectPrim* spark : steal->m_primList) {
        EXPECT_TRUE(std::isfinite(spark->m_accel));
        EXPECT_TRUE(std::isfinite(spark->m_floatParamA));
    }
}

TEST_F(ParticleSpraysTest, SoulChangeWaveByVariant)
{
    ScopedEffectRandom random(std::vector<int>(5000, 7));
    UseRecipe([](CQenEffect& e) {
        // The variant travels in m_level, since the installed recipe receives nothing but the
        // effect.
        recipe::SpawnSoulChangeSparks(e, e.m_level == 3 ? 3 : 0);
        return true;
    });
    for (const int variant : { 0, 3 }) {
        ResetWorld();
        // Taken after the reset and before the steps, so that index first is this effect's first
        // frame.
        const std::size_t first = Trace().size();
        CQenEffect* effect = Launch(kRoutineId);
        ASSERT_NE(effect, nullptr);
        effect->m_level = variant;
        Step(3);
        ASSERT_EQ(Trace()[first].waves.size(), 1u);
        EXPECT_EQ(Trace()[first].waves[0].name, variant == 3 ? "effect\\소울 체인지.wav" : "effect\\EF_IncAgility.wav");
        // The wave belongs to the first frame; the second must be silent.
        EXPECT_TRUE(Trace()[first + 1].waves.empty());
    }
}

} // namespace
