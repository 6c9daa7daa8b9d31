// The sprite sparkle recipes: their end rules and the numbers they draw.
#include "routinefixture.h"

#include "effect/recipes/spritesparkles.h"
#include "effect/support/scopedeffectrandom.h"

#include <vector>

namespace {

class SpriteSparklesTest : public RoutineFixture { };

TEST_F(SpriteSparklesTest, CoinBurstEndsAfterFrame99AndSkipsCoinsWhenSimplified)
{
    ScopedEffectRandom random(std::vector<int>(100, 0));
    CQenEffect& effect = FreshEffect();
    // CallAt runs the routine at the given frame and gives back the primitives that call made. The
    // lambda drops the routine's bool result, which is checked separately below.
    const auto coins = CallAt(effect, 20, [](CQenEffect& e) { recipe::ProcessCoinBurst(e); });
    ASSERT_EQ(coins.size(), 5u);
    for (const CEffectPrim* coin : coins) {
        EXPECT_EQ(coin->m_kind, 6);
        EXPECT_EQ(coin->m_intParam, 1);
        EXPECT_EQ(coin->m_instanceCount, 2);
        EXPECT_EQ(coin->m_duration, 40);
        EXPECT_FLOAT_EQ(coin->m_valueA, -2); // (50 + 0) / -25: upward
        // Integer division: 40 / 3 is 13, so the fade starts at frame 27.
        EXPECT_EQ(coin->m_fadeOutFrame, 40 - 40 / 3);
    }
    // Checks both sides of the end: frame 99 still reports true and frame 100 reports false.
    effect.m_frameCount = 99;
    EXPECT_TRUE(recipe::ProcessCoinBurst(effect));
    effect.m_frameCount = 100;
    EXPECT_FALSE(recipe::ProcessCoinBurst(effect));

    // Frame 20 is the frame that gave five coins above, so the empty result comes from this
    // setting. The routine must still return true, since skipping the coins does not end the
    // effect.
    g_clientState.m_cmdMinEffect = 1;
    CQenEffect& simplified = FreshEffect();
    EXPECT_TRUE(CallAt(simplified, 20, [](CQenEffect& e) { EXPECT_TRUE(recipe::ProcessCoinBurst(e)); }).empty());
}

TEST_F(SpriteSparklesTest, AspersioForcesFourHundredFramesAndEndsThere)
{
    ScopedEffectRandom random(std::vector<int>(100, 7));
    CQenEffect& effect = FreshEffect();
    const auto drops = CallAt(effect, 65, [](CQenEffect& e) { EXPECT_TRUE(recipe::ProcessAspersio(e)); });
    ASSERT_EQ(drops.size(), 1u);
    // The test sets no duration of its own, so the 400 was written by the routine during the call
    // at frame 65.
    EXPECT_EQ(effect.GetDuration(), 400);
    EXPECT_FLOAT_EQ(drops[0]->m_angle, 7);
    EXPECT_FLOAT_EQ(drops[0]->m_radius, 1.5f);
    effect.m_frameCount = 400;
    EXPECT_FALSE(recipe::ProcessAspersio(effect));
    const std::array<float, 3> before = effect.m_pos;
    // Moves the master away after the effect has its position. If the call at frame 70 copied the
    // master's position again, the comparison below would fail.
    master->m_pos = { 0, 0, 0 };
    effect.m_frameCount = 70;
    recipe::ProcessAspersio(effect);
    EXPECT_EQ(effect.m_pos, before); // the wave sounds where the effect stands
}

TEST_F(SpriteSparklesTest, SlowOrbitEndsAtTwoHundredWithTwoParticles)
{
    ScopedEffectRandom random({});
    UseRecipe([](CQenEffect& e) {
        recipe::ProcessSlowOrbit(e);
        return true;
    });
    // The recipe returns true on every step, so the end at 200 does not come from its return
    // value. The 1000 passed below is only an upper limit on the stepping.
    ASSERT_NE(Launch(kRoutineId), nullptr);
    EXPECT_EQ(StepUntilEnded(1000), 200);
    // Adds up the whole trace, so a third particle launched on any step would show, not just one
    // on the first frame.
    std::size_t particles = 0;
    for (const SStepTrace& step : Trace()) {
        particles += step.prims.size();
    }
    EXPECT_EQ(particles, 2u);
}

TEST_F(SpriteSparklesTest, ChristmasSpriteScaleAndActionFollowTheDraw)
{
    struct SCase {
        int draw;
        float scale;
        int action;
    };
    // One draw decides both values. The action is the draw halved with integer division, so 4 and
    // 5 both give 2 and 9 gives 4. The scale changes between 4 and 5, which is why both neighbours
    // are listed.
    for (const SCase c : { SCase { 1, 0.01f, 0 }, SCase { 4, 0.01f, 2 }, SCase { 5, 1.0f, 2 }, SCase { 9, 1.0f, 4 } }) {
        SCOPED_TRACE(c.draw);
        ScopedEffectRandom random({ c.draw });
        CQenEffect& effect = FreshEffect();
        // The first two parameters start at 0 and 0.5, neither of them 1, so the final checks
        // prove that the routine changed both on the effect.
        effect.m_msgParam = { 0, 0.5f, 0, 0 };
        const auto prims = CallAt(effect, 0, recipe::ProcessChristmasSprite);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_FLOAT_EQ(prims[0]->m_scale, c.scale);
        EXPECT_EQ(prims[0]->m_curAction, c.action);
        EXPECT_EQ(prims[0]->m_frameDelay, 1);
        EXPECT_FLOAT_EQ(effect.m_msgParam[0], 1);
        EXPECT_FLOAT_EQ(effect.m_msgParam[1], 1);
    }
}

TEST_F(SpriteSparklesTest, WanderingSparkKeysItsAlphaInOrder)
{
    ScopedEffectRandom random(std::vector<int>(10, 2));
    CQenEffect& effect = FreshEffect();
    const auto prims = CallAt(effect, 0, recipe::ProcessWanderingSpark);
    ASSERT_EQ(prims.size(), 1u);
    const CEffectPrim& spark = *prims[0];
    // The three lists run in parallel: frame 40 goes with 120 and 200, frame 100 with 0 and 80.
    // The vectors compare in order, so keys added in the wrong order fail.
    EXPECT_EQ(spark.m_keyFrames, (std::vector<float> { 40, 100 }));
    EXPECT_EQ(spark.m_keyValues, (std::vector<float> { 120, 0 }));
    EXPECT_EQ(spark.m_keyValues2, (std::vector<float> { 200, 80 }));
    // Requires both bits of the mask, 0x80 and 0x04, and ignores the other flags.
    EXPECT_EQ(spark.m_flags & 0x84u, 0x84u);
    EXPECT_EQ(spark.m_stepParam, 7);
    EXPECT_EQ(effect.GetDuration(), 140);
}

TEST_F(SpriteSparklesTest, RisingParticlesDrawTheirRanges)
{
    struct SCase {
        const char* routine;
        // A plain function pointer, so the routines that take a variant are wrapped in lambdas
        // without captures.
        void (*run)(CQenEffect&);
        float speed;
        float scale;
    };
    // Draws: heading, distance, speed, scale; all 10.
    const SCase cases[] = {
        { "detoxication", recipe::ProcessDetoxication, 0.40f, 0.50f },
        { "enchant poison", recipe::ProcessEnchantPoison, 0.40f, 0.30f },
        { "poison attack 0", [](CQenEffect& e) { recipe::ProcessPoisonAttack(e, 0); }, 0.40f, 0.50f },
        { "poison attack 1", [](CQenEffect& e) { recipe::ProcessPoisonAttack(e, 1); }, 0.40f, 50.0f / 170 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.routine);
        // A new script for each case, so the draw count at the end starts from zero and covers
        // this routine alone.
        ScopedEffectRandom random(std::vector<int>(4, 10));
        CQenEffect& effect = FreshEffect();
        const auto prims = CallAt(effect, 0, c.run);
        ASSERT_EQ(prims.size(), 1u);
        EXPECT_FLOAT_EQ(prims[0]->m_speed, c.speed);
        // The deceleration follows from the speed: 0.40 / 40 * -0.5 is -0.005, which over 40
        // frames adds up to half the starting speed.
        EXPECT_FLOAT_EQ(prims[0]->m_accel, c.speed / 40 * -0.5f);
        EXPECT_FLOAT_EQ(prims[0]->m_scale, c.scale);
        EXPECT_EQ(prims[0]->m_fadeOutFrame, 32);
        // Exactly four draws. One more or one fewer would shift the numbers that later draws
        // receive.
        EXPECT_EQ(random.Draws(), 4u);
    }
}

} // namespace
