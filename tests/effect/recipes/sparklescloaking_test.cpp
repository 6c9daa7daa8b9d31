// Sparkles released on even frames, the cloaked master, the clip-only step and the two spell
// openers.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include "3dlib/trigtables.h"
#include "effect/recipes/sparklescloaking.h"

#include <cstddef>
#include <vector>

namespace {

// Checks the sparkle, cloaking and spell-opening recipes by calling each one directly on an effect
// whose frame counter the test sets by hand. Random draws are scripted, and waves are captured by
// a recorder, so primitives, tints and sounds can be compared exactly. The angle tables are filled
// before each test body runs. Several tests call a recipe again on a later frame to separate what
// happens on every call from what happens only on a launch frame.
class SparklesCloakingTest : public RecipeCallHarness {
protected:
    void SetUp() override
    {
        RecipeCallHarness::SetUp();
        BuildTrigTables();
    }
};

TEST_F(SparklesCloakingTest, SparklesLaunchOnEvenFramesAndAnchorOnEveryCall)
{
    ScopedEffectRandom random(std::vector<int>(40, 0));
    CQenEffect& effect = Effect(1);
    // Both starting values are ones the recipe must overwrite, so the checks below prove that the
    // call itself set the anchor and moved the effect to its master.
    effect.m_strAnchor = { -1, -1 };
    effect.m_pos = {};
    recipe::SpawnRisingSparkles(effect, 0);
    EXPECT_NE(effect.m_strAnchor, (std::array<float, 2> { -1, -1 }));
    EXPECT_EQ(effect.m_pos, kMasterPos);
    ASSERT_EQ(effect.m_primList.size(), 1u);
    const CEffectPrim& rising = *effect.m_primList[0];
    EXPECT_EQ(rising.m_kind, 16);
    EXPECT_EQ(rising.m_duration, 50);
    EXPECT_EQ(rising.m_fadeOutFrame, 30);
    EXPECT_FLOAT_EQ(rising.m_accel, 0.015f);
    EXPECT_FLOAT_EQ(rising.m_width, 3);
    EXPECT_FLOAT_EQ(rising.m_alphaMax, 200);
    EXPECT_FLOAT_EQ(rising.m_alphaSpeed, 10);
    EXPECT_NEAR(rising.m_baseOffset[1], -20, 1e-4f);
    // Random 0 for each channel: white.
    EXPECT_EQ(rising.m_red, 255);
    EXPECT_EQ(rising.m_blue, 255);
    EXPECT_EQ(rising.m_part[0].state, 0);
    ASSERT_NE(rising.TextureAt(0), nullptr);
    EXPECT_EQ(rising.TextureAt(0)->Name(), "effect\\ac_center2.tga");
    effect.m_frameCount = 1;
    // The anchor must be spoiled again here, because the value left by the frame 0 call would let
    // the later check pass even if the odd frame did nothing.
    effect.m_strAnchor = { -1, -1 };
    recipe::SpawnRisingSparkles(effect, 0);
    EXPECT_EQ(effect.m_primList.size(), 1u);
    EXPECT_NE(effect.m_strAnchor, (std::array<float, 2> { -1, -1 }));

    struct SCase {
        int variant;
        std::array<int, 3> color;
    };
    for (const SCase& c : { SCase { 2, { 77, 77, 255 } }, SCase { 1, { 255, 77, 77 } } }) {
        // 77 is the one non-zero value in the script. It shows up in two channels of each variant
        // while the third stays 255, which leaves variant 2 blue and variant 1 red.
        ScopedEffectRandom shade({ 0, 0, 0, 77 });
        CQenEffect& falling = Effect(10);
        recipe::SpawnFallingSparkles(falling, c.variant);
        ASSERT_EQ(falling.m_primList.size(), 1u);
        const CEffectPrim& prim = *falling.m_primList[0];
        EXPECT_EQ((std::array<int, 3> { prim.m_red, prim.m_green, prim.m_blue }), c.color);
        EXPECT_FLOAT_EQ(prim.m_accel, -0.015f);
        EXPECT_NEAR(prim.m_baseOffset[1], -5, 1e-4f);
    }
}

TEST_F(SparklesCloakingTest, CloakingDarkensTheMasterOnEveryCallWithTheWaveOnFrameZero)
{
    WaveRecorder waves;
    CQenEffect& effect = Effect(100);
    for (int frame = 0; frame < 3; ++frame) {
        // Without this reset to opaque white, frames 1 and 2 would pass on the tint left by frame
        // 0.
        master->m_tint = 0xFFFFFFFFu;
        effect.m_frameCount = frame;
        recipe::ProcessCloaking(effect);
        EXPECT_EQ(master->m_tint, 0x32000000u);
    }
    // Three calls, one wave: the sound does not repeat with the darkening.
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\assasin_cloaking.wav");
}

TEST_F(SparklesCloakingTest, TheClipOnlyStepIsFalseWithoutAClip)
{
    EXPECT_FALSE(recipe::ProcessStrLayerOnly(Effect(100)));
}

TEST_F(SparklesCloakingTest, SpellOpenersPlayTheSpellWaveAndHandOver)
{
    WaveRecorder waves;
    CQenEffect& rings = Effect(100);
    recipe::CastRingWave(rings);
    ASSERT_EQ(rings.m_primList.size(), 1u);
    EXPECT_EQ(rings.m_primList[0]->m_kind, 30);
    EXPECT_EQ(rings.m_primList[0]->m_scale, 7); // variant 15's tint
    EXPECT_EQ(rings.m_primList[0]->m_part[0].alpha, 180);
    ASSERT_NE(rings.m_primList[0]->TextureAt(0), nullptr);
    EXPECT_EQ(rings.m_primList[0]->TextureAt(0)->Name(), "effect\\ring_white.tga");
    ASSERT_EQ(waves.waves.size(), 1u);
    EXPECT_EQ(waves.waves[0].name, "effect\\EF_BeginSpell.wav");
    EXPECT_EQ(waves.waves[0].y, -100);

    ScopedEffectRandom random(std::vector<int>(100, 0));
    CQenEffect& cones = Effect(100);
    recipe::CastYellowFireCones(cones);
    EXPECT_FALSE(cones.m_primList.empty());
    ASSERT_EQ(waves.waves.size(), 2u);
    EXPECT_EQ(waves.waves[1].y, 0);
    rings.m_frameCount = 1;
    recipe::CastRingWave(rings);
    // The test does not fix how many primitives the cones need, so it takes the count after frame
    // 0 and only requires that frame 1 leaves it alone.
    const std::size_t cast = cones.m_primList.size();
    cones.m_frameCount = 1;
    recipe::CastYellowFireCones(cones);
    EXPECT_EQ(waves.waves.size(), 2u);
    EXPECT_EQ(rings.m_primList.size(), 1u);
    EXPECT_EQ(cones.m_primList.size(), cast);
}

} // namespace
