// The casting cones: kind and preset by mode, the four band parts, the raised duration.
#include "effect/support/recipecall.h"

#include "effect/recipes/castingcones.h"

#include <vector>

namespace {

// One routine is called directly with different modes, and the four band parts of its primitive
// are compared with fixed layers that don't depend on the mode. A second test steps a short effect
// until it ends, to show that the raised duration really keeps it alive.
class CastingConesTest : public RecipeCallHarness { };

TEST_F(CastingConesTest, ModesPickKindAndPresetAndFillTheConesAndColumn)
{
    struct SCase {
        int mode;
        int kind;
        float preset;
    };
    // The mode is passed on as the preset with kind 23, except for 33, which selects kind 25 and
    // preset 0.
    const SCase cases[] = { { 0, 23, 0 }, { 1, 23, 1 }, { 2, 23, 2 }, { 3, 23, 3 }, { 6, 23, 6 }, { 33, 25, 0 },
        { 5, 23, 5 } };
    // state, alpha, yaw, arc, spoke length, age, start, tilt, inner radius
    const std::vector<SBand> layers {
        { 1, 180, 0, 315, 25, 0, 0, 70, 4.5f },
        { 1, 180, 0, 315, 22, 0, 90, 57, 5.0f },
        { 1, 180, 0, 315, 19, 0, 180, 45, 5.5f },
        { 1, 70, 0, 360, 250, 0, 0, 89, 4.0f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        CQenEffect& effect = Effect(120);
        recipe::SpawnCastingCones(effect, "effect\\ring_blue.tga", std::int8_t(c.mode));
        ASSERT_EQ(effect.m_primList.size(), 1u);
        const CEffectPrim& prim = *effect.m_primList[0];
        EXPECT_EQ(effect.m_curPrim, &prim);
        EXPECT_EQ(prim.m_kind, c.kind);
        EXPECT_EQ(prim.m_scale, c.preset);
        EXPECT_EQ(prim.m_renderFlags, 5);
        EXPECT_EQ(prim.m_duration, 120);
        ASSERT_EQ(prim.m_frameCount, 1);
        ASSERT_NE(prim.TextureAt(0), nullptr);
        EXPECT_EQ(prim.TextureAt(0)->Name(), "effect\\ring_blue.tga");
        for (std::size_t i = 0; i < layers.size(); ++i) {
            EXPECT_EQ(Band(prim.m_part[i]), layers[i]) << "layer " << i;
            EXPECT_TRUE(SpokesClear(prim.m_part[i])) << "layer " << i;
        }
        EXPECT_EQ(effect.m_pos, kMasterPos);
    }
}

TEST_F(CastingConesTest, ShortEffectsLastSeventyFramesAndEveryCallLaunches)
{
    CQenEffect& effect = Effect(50);
    recipe::SpawnCastingCones(effect, "effect\\ring_yellow.tga", 0);
    // Unlike openers that launch once, this routine has no frame check of its own: two calls on
    // the same frame give two primitives.
    recipe::SpawnCastingCones(effect, "effect\\ring_yellow.tga", 0);
    EXPECT_EQ(effect.GetDuration(), 70);
    ASSERT_EQ(effect.m_primList.size(), 2u);
    EXPECT_NE(effect.m_primList[0], effect.m_primList[1]);
    EXPECT_EQ(effect.m_primList[0]->m_duration, 70);
    EXPECT_EQ(effect.m_primList[1]->m_duration, 70);
    const int steps = StepUntilEnded(200);
    EXPECT_GE(steps, 70);
    EXPECT_LE(steps, 71);
}

} // namespace
