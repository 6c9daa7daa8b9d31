// The looping digital-space sprite keeps itself and its effect alive.
#include "effect/support/recipeharness.h"

#include "effect/recipes/spritefigures.h"

namespace {

class SpriteFiguresTest : public RecipeHarness { };

TEST_F(SpriteFiguresTest, DigitalSpaceOutlivesItsDurationWithOnePrimitive)
{
    UseRecipe([](CQenEffect& effect) {
        recipe::SpawnDigitalSpace(effect, 1240);
        return true;
    });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    effect->SetDuration(1240);
    // Taken while the effect is known to exist, so that the lookup by id can decide whether it
    // still lives before the pointer is used again.
    const std::uint64_t id = effect->ObjectId();
    // 5000 steps are more than four times the duration of 1240, so an effect still present with
    // both counters below 1240 must have been wound back.
    Step(5000);
    ASSERT_NE(world.FindObject(id), nullptr);
    ASSERT_EQ(effect->m_primList.size(), 1u);
    const CEffectPrim& prim = *effect->m_primList.front();
    EXPECT_EQ(prim.m_kind, 168);
    EXPECT_EQ(prim.m_renderFlags, 521);
    EXPECT_LT(prim.m_counter, 1240);
    EXPECT_LT(effect->m_frameCount, 1240);
}

TEST_F(SpriteFiguresTest, DigitalSpaceWithoutItsPrimitiveOnlyWindsTheEffectBack)
{
    UseRecipe([](CQenEffect&) { return true; });
    CQenEffect* effect = Launch(kRoutineId);
    ASSERT_NE(effect, nullptr);
    effect->SetDuration(1240);
    // One short of the duration, so the 0 expected below can only come from the spawn call.
    effect->m_frameCount = 1239;
    recipe::SpawnDigitalSpace(*effect, 1240);
    EXPECT_EQ(effect->m_frameCount, 0);
    EXPECT_TRUE(effect->m_primList.empty());
}

} // namespace
