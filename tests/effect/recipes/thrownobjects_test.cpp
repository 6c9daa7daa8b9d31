// The thrown pictures: the item throw's step count and its target straight below, the bolts'
// climb, and the potions that rain about the player rather than the master.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/thrownobjects.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>

// A named namespace: the test files are compiled in batches, and file-local helpers must not
// meet another file's of the same name.
namespace thrownobjecttests {

class ThrownObjectsTest : public RoutineFixture { };

bool AllFinite(const CEffectPrim& prim)
{
    for (const SPrimPart& part : prim.m_part) {
        for (const float value : part.params) {
            if (!std::isfinite(value)) {
                return false;
            }
        }
        if (!std::isfinite(part.size) || !std::isfinite(part.param)) {
            return false;
        }
    }
    return true;
}

TEST_F(ThrownObjectsTest, ItemThrowCountsItsStepsToTheTarget)
{
    const struct {
        const char* name;
        int variant;
        std::array<float, 3> offset; // target minus the master's place
        float speed;
        float climb;
        int steps;
    } cases[] = {
        // 3k > 100 first for k = 34.
        { "100 away at speed 3", 3, { 60, -30, 80 }, 3, 3.0f / 100 * -30, 34 },
        // 25 steps of 4: 4k > 100 first for k = 26.
        { "100 away in 25 steps", 0, { 0, 0, 100 }, 4, 0, 26 },
        // Straight below: no distance and no climb; in 25 steps no speed either, and the step
        // count left as it was.
        { "straight below at speed 3", 3, { 0, 40, 0 }, 3, 0, 1 },
        { "straight below in 25 steps", 1, { 0, 40, 0 }, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { kMasterPos[0] + c.offset[0], kMasterPos[1] + c.offset[1], kMasterPos[2] + c.offset[2] };
        effect.m_level = 7;
        const auto launched = CallAt(effect, 0, [&](CQenEffect& e) { recipe::ThrowItemIcon(e, "effect\\coin_a.bmp", std::int8_t(c.variant)); });
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        const SPrimPart& icon = prim.m_part[0];
        EXPECT_TRUE(AllFinite(prim));
        EXPECT_FLOAT_EQ(icon.params[1], c.speed);
        EXPECT_FLOAT_EQ(icon.params[2], c.climb);
        EXPECT_EQ(icon.bytes[1], c.steps);
        EXPECT_EQ(prim.m_offset, effect.m_launchVec);
        // The start height goes to the second point; the first point's y is 0.
        EXPECT_EQ(icon.quad.p[0], (std::array<float, 3> { kMasterPos[0], 0, kMasterPos[2] }));
        EXPECT_EQ(icon.quad.p[2][1], kMasterPos[1] - 8);
        if (c.variant == 1) {
            EXPECT_EQ(icon.bytes[3], 7);
        }
    }
}

TEST_F(ThrownObjectsTest, BoltsClimbAtTheRateOfTheDistance)
{
    CQenEffect& effect = FreshEffect();
    effect.m_level = 5;
    effect.m_launchVec = { kMasterPos[0] + 30, kMasterPos[1] - 20, kMasterPos[2] + 40 };
    const auto ivy = CallAt(effect, 0, recipe::ShootIvyBolt);
    ASSERT_EQ(ivy.size(), 1u);
    const SPrimPart& bolt = ivy[0]->m_part[0];
    EXPECT_FLOAT_EQ(bolt.size, 50);
    EXPECT_FLOAT_EQ(bolt.params[2], 2.0f / 50 * -20);
    EXPECT_FLOAT_EQ(bolt.param, 2 + 0.4f * 5);
    EXPECT_EQ(bolt.quad.p[0], (std::array<float, 3> { kMasterPos[0], kMasterPos[1] - 8, kMasterPos[2] }));
    effect.m_launchVec = kMasterPos;
    const auto spinning = CallAt(effect, 0, [](CQenEffect& e) { recipe::ThrowSpinningObject(e, "effect\\토마.bmp"); });
    ASSERT_EQ(spinning.size(), 1u);
    EXPECT_EQ(spinning[0]->m_part[0].params[2], 0);
    EXPECT_TRUE(AllFinite(*spinning[0]));
}

TEST_F(ThrownObjectsTest, EightyPotionRainsFloatAboutThePlayer)
{
    // Per primitive: the bottle, then per layer the turn, the spot, the depth, four angles,
    // the size and the sway angle.
    std::vector<int> script;
    for (int n = 0; n < 80; ++n) {
        script.push_back(n % 3);
        for (int layer = 0; layer < 4; ++layer) {
            script.insert(script.end(), { 10, 0, 159, 65, 1, 2, 3, 4, 10, 5 });
        }
    }
    ScopedEffectRandom random(script);
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(300);
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) {
        for (int i = 0; i < 80; ++i) {
            recipe::RainPotions(e, 2);
        }
    });
    ASSERT_EQ(launched.size(), 80u);
    EXPECT_EQ(random.Draws(), script.size());
    for (const CEffectPrim* prim : launched) {
        EXPECT_EQ(prim->m_kind, 123);
        for (const SPrimPart& potion : prim->m_part) {
            // The player's spot, not the master's, on the flat ground of the test world.
            EXPECT_EQ(potion.quad.p[0], (std::array<float, 3> { kPlayerPos[0] - 80, 0.0f - 5 - 65, kPlayerPos[2] + 79 }));
            EXPECT_EQ(potion.index, 250);
            EXPECT_FLOAT_EQ(potion.param, 4);
        }
    }
    EXPECT_EQ(effect.m_pos, kPlayerPos);
    // A variant without a picture leaves its one slot empty.
    ScopedEffectRandom more(std::vector<int>(40, 1));
    const auto bare = CallAt(effect, 0, [](CQenEffect& e) { recipe::RainPotions(e, 3); });
    ASSERT_EQ(bare.size(), 1u);
    EXPECT_EQ(bare[0]->m_frameCount, 1);
    EXPECT_EQ(bare[0]->TextureAt(0), nullptr);
}

} // namespace thrownobjecttests
