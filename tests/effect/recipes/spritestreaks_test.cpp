// Effect sprites and rising streaks: the ghosts' rise by frame, the petals' waves, the white
// fountain's pre-advanced streaks and the shards' lowered effect.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/risingstreaks.h"
#include "effect/recipes/singlesprites.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/waverecorder.h"

#include <vector>

namespace {

class SpriteStreaksTest : public RoutineFixture { };

TEST_F(SpriteStreaksTest, GhostsAndBatsRiseLessEachFrameAndVariantTwoStartsHigh)
{
    // Variants 0 and 1 must give the same results; variant 2 differs in its first rise and in the
    // byte checked below.
    for (const int variant : { 0, 1, 2 }) {
        SCOPED_TRACE(variant);
        CQenEffect& effect = FreshEffect();
        std::vector<float> rises;
        // Twelve frames are called but ten rises are expected, so the test also covers frames that
        // launch nothing.
        for (int frame = 0; frame < 12; ++frame) {
            for (const CEffectPrim* sprite :
                CallAt(effect, frame, [variant](CQenEffect& e) { recipe::LaunchGhostBatSprites(e, std::int8_t(variant)); })) {
                rises.push_back(sprite->m_part[0].params[1]);
                EXPECT_EQ(sprite->m_part[0].bytes[0], variant == 2 ? 2 : 1);
                EXPECT_EQ(sprite->m_renderFlags & 0x200, 0x200);
            }
        }
        // The rise drops by 3 from one sprite to the next, from 30 down to 3. Variant 2 replaces
        // only the first value with 250 and then continues with 27 like the others.
        const std::vector<float> expected { variant == 2 ? 250.0f : 30.0f, 27, 24, 21, 18, 15, 12, 9, 6, 3 };
        EXPECT_EQ(rises, expected);
    }
}

TEST_F(SpriteStreaksTest, SakuraPetalsPlayFourArrowWavesEachWithItsOwnNumber)
{
    // Per frame 12..15 the wave's draw comes first, then the petal's nine.
    std::vector<int> script;
    // Lays out the draws in the order the recipe takes them: eight for each of 20 frames, plus one
    // in front on four of them, 164 in all. Changing the order of draws in the recipe means
    // changing it here too.
    for (int frame = 0; frame < 20; ++frame) {
        if (frame >= 12 && frame <= 15) {
            // The drawn number picks the wave, counted from zero: frames 12 to 15 give 0, 1, 2, 0
            // and so the names ending in 1, 2, 3, 1.
            script.push_back(frame % 3);
        }
        script.insert(script.end(), { 0, 0, 0, 0, 0, 0, 0, 0 });
    }
    ScopedEffectRandom random(script);
    WaveRecorder waves;
    CQenEffect& effect = FreshEffect();
    std::size_t petals = 0;
    for (int frame = 0; frame < 25; ++frame) {
        // Each pass stands for one step, but the recipe is called directly, so the effect's
        // per-step wave list is emptied by hand.
        effect.m_wavesThisStep.clear();
        petals += CallAt(effect, frame, recipe::LaunchSakuraPetals).size();
    }
    // The loop runs 25 frames for 20 petals, which leaves five frames without any.
    EXPECT_EQ(petals, 20u);
    std::vector<std::string> names;
    for (const WaveRecorder::SWave& wave : waves.waves) {
        names.push_back(wave.name);
    }
    EXPECT_EQ(names, (std::vector<std::string> { "effect\\EF_FireArrow1.wav", "effect\\EF_FireArrow2.wav",
                         "effect\\EF_FireArrow3.wav", "effect\\EF_FireArrow1.wav" }));
    // Every scripted number must be used and no more, so an extra or missing draw shows up even if
    // petals and waves still match.
    EXPECT_EQ(random.Draws(), script.size());
}

TEST_F(SpriteStreaksTest, WhiteStreaksOfVariantOneArePreAdvancedTenSteps)
{
    ScopedEffectRandom random(std::vector<int>(200, 0));
    CQenEffect& effect = FreshEffect();
    const std::vector<CEffectPrim*> made = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWhiteStreaks(e, 1); });
    ASSERT_EQ(made.size(), 1u);
    for (const SPrimPart& streak : made[0]->m_part) {
        // The plain variant below has 0 here. Reaching 60 after ten steps means 6 a step, and the
        // next entries, 54 and 48, lie one and two such steps behind.
        EXPECT_EQ(streak.params[0], 60);
        EXPECT_EQ(streak.params[1], 60);
        EXPECT_EQ(streak.params[2], 54);
        EXPECT_EQ(streak.params[3], 48);
        EXPECT_EQ(streak.params[4], 0);
        EXPECT_EQ(streak.quad.p[0], kMasterPos);
        EXPECT_EQ(streak.yaw, 1);
    }
    // Any other variant launches once, on frame 0, without the advance.
    const std::vector<CEffectPrim*> plain = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWhiteStreaks(e, 0); });
    // The same effect is used again at frame 0, so one primitive here means CallAt leaves out the
    // one made by the earlier call.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0]->m_part[0].params[0], 0);
    EXPECT_EQ(plain[0]->m_part[0].quad.p[1][1], 5);
}

TEST_F(SpriteStreaksTest, SegmentStreaksSwitchOnOnlyTheirCountAndShardsLowerTheEffect)
{
    ScopedEffectRandom random(std::vector<int>(200, 3));
    CQenEffect& effect = FreshEffect();
    // A zero or negative count still launches a primitive, but with all four parts off. A count of
    // 2 switches on parts 0 and 1 and leaves 2 and 3 off.
    for (const int count : { 0, -2, 2 }) {
        SCOPED_TRACE(count);
        // The returned vector is gone after this line, but the reference is to the primitive it
        // pointed at, so it can be used below. With no primitive, at(0) throws instead of reading
        // past the end.
        const CEffectPrim& prim = *CallAt(effect, 0, [count](CQenEffect& e) { recipe::LaunchSuperStreaks(e, std::int8_t(count), 2); }).at(0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(prim.m_part[std::size_t(k)].state, k < count ? 1 : 0);
        }
        EXPECT_EQ(prim.m_frameCount, 5);
    }
    const CEffectPrim& wide = *CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWideSuperStreaks(e, 1, 0); }).at(0);
    EXPECT_EQ(wide.m_part[0].params[13], 250);
    EXPECT_EQ(wide.m_part[0].quad.p[1][1], -3) << "the last segment's height offset";
    EXPECT_EQ(wide.m_scale, 1);

    CQenEffect& shards = FreshEffect();
    // Set before the launch, because the shards start from this vector rather than from the
    // effect's position.
    shards.m_launchVec = { 5, 6, 7 };
    const CEffectPrim& shard = *CallAt(shards, 0, [](CQenEffect& e) { recipe::LaunchWhiteShards(e, 4); }).at(0);
    EXPECT_EQ(shard.TextureAt(0)->Name(), "effect\\white03.bmp");
    EXPECT_EQ(shard.m_part[1].quad.p[0], shards.m_launchVec);
    EXPECT_EQ(shard.m_part[1].age, -33);
    // Launching the shards also changes the effect itself, moving its height to 9 below the
    // master's.
    EXPECT_FLOAT_EQ(shards.m_pos[1], kMasterPos[1] - 9);
    // Frame 1 must neither launch nor lower again; a second lowering would put the height at 18
    // below the master's.
    EXPECT_TRUE(CallAt(shards, 1, [](CQenEffect& e) { recipe::LaunchWhiteShards(e, 4); }).empty());
    EXPECT_FLOAT_EQ(shards.m_pos[1], kMasterPos[1] - 9) << "later frames do not follow the master";
}

} // namespace
