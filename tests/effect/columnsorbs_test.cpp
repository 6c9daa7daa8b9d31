// Thunder and red orbs: their count from the launch vector and their spacing.
#include "effect/support/recipecall.h"
#include "effect/support/scopedeffectrandom.h"

#include "effect/recipes/columnsorbs.h"

#include <limits>
#include <vector>

namespace {

class ColumnsOrbsTest : public RecipeCallHarness { };

// The value is cut to a whole count of at most 5, and zero, negative and NaN values give none. The
// spacing divides by the uncut value: with 7.9 there are five orbs about 45.6 degrees apart, so
// they don't close the circle.
TEST_F(ColumnsOrbsTest, ThunderOrbsCountAndSpacing)
{
    struct SCase {
        float value;
        std::size_t orbs;
    };
    const SCase cases[] = { { 0, 0 }, { -3, 0 }, { std::numeric_limits<float>::quiet_NaN(), 0 }, { 3, 3 },
        { 7.9f, 5 }, { 1e30f, 5 } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Scripted draws make the recipe repeatable.
        ScopedEffectRandom random(std::vector<int>(200, 5));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec[0] = c.value;
        recipe::SpawnThunderOrbs(effect, 0);
        ASSERT_EQ(effect.m_primList.size(), c.orbs);
        for (std::size_t k = 0; k < c.orbs; ++k) {
            const CEffectPrim& orb = *effect.m_primList[k];
            EXPECT_EQ(orb.m_kind, 145);
            EXPECT_FLOAT_EQ(orb.m_part[0].params[6], 360.0f * float(k) / c.value);
            EXPECT_EQ(orb.m_part[0].state, 1);
            for (std::size_t i = 1; i < 4; ++i) {
                EXPECT_EQ(orb.m_part[i].state, 0);
                // Slot 0 starts active, while slots 1 to 3 wait with ages of -20, -40 and -60.
                EXPECT_EQ(orb.m_part[i].age, -20 * int(i));
                EXPECT_EQ(orb.m_part[i].shortParam, 200);
            }
            EXPECT_EQ(orb.m_part[0].params[7], -15);
            EXPECT_EQ(orb.TextureAt(1)->Name(), "effect\\freeze_a.bmp");
        }
    }
}

// With each draw fixed at 330 the first orb stands at 330 degrees, and the second at 330 + 72 =
// 402, which wraps to 42.
TEST_F(ColumnsOrbsTest, RedOrbsTurnSeventyTwoApartWithTheSecondSlotOnlyForVariantTen)
{
    for (const int variant : { 0, 10 }) {
        ScopedEffectRandom random(std::vector<int>(100, 330));
        CQenEffect& effect = Effect(100);
        effect.m_launchVec[0] = 2;
        recipe::SpawnRedOrbs(effect, variant);
        ASSERT_EQ(effect.m_primList.size(), 2u);
        EXPECT_EQ(effect.m_primList[0]->m_part[0].params[6], 330);
        EXPECT_EQ(effect.m_primList[1]->m_part[0].params[6], 42);
        EXPECT_EQ(effect.m_primList[1]->m_part[0].bytes[0], variant);
        // Both variants make the same two orbs; variant 10 alone fills texture slot 1.
        EXPECT_EQ(effect.m_primList[0]->TextureAt(1) != nullptr, variant == 10);
    }
}

} // namespace
