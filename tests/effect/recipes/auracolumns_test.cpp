// Aura columns: the column's settings, and the tinted aura's schedule from tint to end.
#include "effect/support/recipecall.h"

#include "appmode/modemsg.h"
#include "effect/recipes/auracolumns.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

// Checks the aura routines in two ways. A single column is launched directly and its fields are
// read from the effect's primitive list; whole schedules are installed with UseRecipe, launched
// and stepped, and then read back from the trace, which keeps the new primitives, messages, waves
// and master tint for each step. The snapshot function chooses which primitive fields the trace
// stores, so it must be set before launching.
class AuraColumnsTest : public RecipeCallHarness { };

TEST_F(AuraColumnsTest, ColumnIsAFadingCylinderThatGrowsEverFaster)
{
    CQenEffect& effect = Effect(100);
    // The two arguments come back as the height speed (1.0) and the duration (50).
    recipe::LaunchAuraColumn(effect, 1.0f, 50);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const CEffectPrim& prim = *effect.m_primList[0];
    EXPECT_EQ(prim.m_kind, 13);
    EXPECT_EQ(prim.m_duration, 50);
    EXPECT_FLOAT_EQ(prim.m_valueB, 4.5f);
    EXPECT_FLOAT_EQ(prim.m_valueC, 4.5f);
    EXPECT_FLOAT_EQ(prim.m_height, 10);
    EXPECT_FLOAT_EQ(prim.m_heightSpeed, 1.0f);
    EXPECT_FLOAT_EQ(prim.m_heightAccel, 0.01f);
    EXPECT_FLOAT_EQ(prim.m_alpha, 0);
    EXPECT_FLOAT_EQ(prim.m_alphaMax, 90);
    // At 4.5 per frame the alpha needs 20 frames to climb from 0 to its limit of 90; the fade-out
    // starts at frame 40, ten before the end.
    EXPECT_FLOAT_EQ(prim.m_alphaSpeed, 4.5f);
    EXPECT_EQ(prim.m_fadeOutFrame, 40);
    ASSERT_NE(prim.TextureAt(0), nullptr);
    EXPECT_EQ(prim.TextureAt(0)->Name(), "effect\\alpha_down.tga");
}

TEST_F(AuraColumnsTest, RedAuraTintsShakesSparksAndEndsOnFrame151)
{
    // The order of this list is the order of the expected values further down: colour, duration,
    // greatest alpha, fade-out frame, state of the first part.
    snapshot = [](const CEffectPrim& p) {
        return std::vector<float> { float(p.m_red), float(p.m_green), float(p.m_blue), float(p.m_duration),
            p.m_alphaMax, float(p.m_fadeOutFrame), float(p.m_part[0].state) };
    };
    std::vector<bool> results;
    // Each return value is stored before it is handed on, so the vector tells both how often the
    // recipe ran and when it asked to stop.
    UseRecipe([&results](CQenEffect& e) {
        results.push_back(recipe::ProcessTintedAuraRed(e));
        return results.back();
    });
    ScopedEffectRandom random(std::vector<int>(200, 3));
    ASSERT_NE(Launch(kRoutineId), nullptr);
    Step(160);
    // Of the 160 steps only 152 reach the recipe: frames 0 to 150 return true, frame 151 returns
    // false, and no call follows.
    ASSERT_EQ(results.size(), 152u);
    EXPECT_FALSE(results[151]);
    EXPECT_TRUE(results[150]);

    std::vector<int> sparkFrames;
    for (int frame = 0; frame < int(Trace().size()); ++frame) {
        const SStepTrace& step = Trace()[std::size_t(frame)];
        for (const SPrimTrace& prim : step.prims) {
            // Kind 16 are the sparks; the column of kind 13 launched on frame 0 is passed over
            // here and checked after the loop.
            if (prim.kind == 16) {
                sparkFrames.push_back(frame);
                EXPECT_EQ(prim.fields, (std::vector<float> { 240, 0, 0, 40, 180, 20, 0 }));
                EXPECT_EQ(prim.textures, (std::vector<std::string> { "effect\\ac_center2.tga" }));
            }
        }
        const bool shake = frame == 18;
        // Checked on every step, so a shake or sound on a frame other than 18 fails as well. The
        // assertion is fatal because the first entry is indexed next.
        ASSERT_EQ(step.messages.size(), shake ? 1u : 0u) << frame;
        ASSERT_EQ(step.waves.size(), shake ? 1u : 0u) << frame;
        if (shake) {
            EXPECT_EQ(step.messages[0].message, GMSG_VIEW_SHAKE);
            EXPECT_EQ(step.messages[0].value1, 1);
            EXPECT_EQ(step.waves[0].name, "effect\\ac_concentration.wav");
            EXPECT_EQ(step.waves[0].x, 0);
            EXPECT_EQ(step.waves[0].z, 0);
        }
    }
    std::vector<int> expected;
    // From 16 to 108 in steps of 4 there are (108 - 16) / 4 + 1 = 24 sparks.
    for (int frame = 16; frame <= 108; frame += 4) {
        expected.push_back(frame);
    }
    EXPECT_EQ(sparkFrames.size(), 24u);
    EXPECT_EQ(sparkFrames, expected);
    EXPECT_EQ(Trace()[0].prims.size(), 1u);
    EXPECT_EQ(Trace()[0].prims[0].kind, 13);
    EXPECT_EQ(Trace()[0].masterTint & 0xFFFFFF, 0xFA7878u);
    // Read after the effect has ended, so the aura must not leave the master's tint locked.
    EXPECT_EQ(master->m_tintLocked, 0);
    // Four draws per spark, 96 in all; nothing else in the aura may draw.
    EXPECT_EQ(random.Draws(), 24u * 4u);
}

TEST_F(AuraColumnsTest, ConcentrationColumnsStartOnTheirFrame)
{
    struct SCase {
        bool (*routine)(CQenEffect&);
        int frame;
        int duration;
    };
    const SCase cases[] = { { recipe::ProcessConcentrationColumn, 30, 30 }, { recipe::ProcessConcentrationTall, 0, 50 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.frame);
        ResetWorld();
        snapshot = [](const CEffectPrim& p) { return std::vector<float> { float(p.m_duration), p.m_heightSpeed }; };
        // The routine's own result is dropped and true returned, so the effect keeps running and
        // frames after the launch are covered too.
        UseRecipe([&c](CQenEffect& e) {
            c.routine(e);
            return true;
        });
        // The trace goes on growing across the cases, so each one remembers where its own steps
        // begin and counts frames from there.
        const std::size_t first = Trace().size();
        ASSERT_NE(Launch(kRoutineId), nullptr);
        Step(40);
        std::vector<int> acting;
        for (std::size_t i = first; i < Trace().size(); ++i) {
            if (!Trace()[i].prims.empty()) {
                acting.push_back(int(i - first));
                EXPECT_EQ(Trace()[i].waves.size(), 1u);
            }
        }
        // Exactly one acting frame within the 40 steps; a repeat or a late start would change the
        // list.
        EXPECT_EQ(acting, (std::vector<int> { c.frame }));
    }
}

} // namespace
