// The wind routines: the gusts of id 621 by level, the swirl and gust aimed at an actor by the
// exact id, the cone's two band sets, the untextured column and the slashes of id 409.
#include "effect/recipes/routinefixture.h"

#include "effect/primitives/primenv.h"
#include "effect/recipes/windstorms.h"
#include "effect/support/scopedeffectrandom.h"
#include "effect/support/scopedprimenvadapter.h"

#include <limits>

// A named namespace: the test files are compiled in batches, and file-local helpers must not
// meet another file's of the same name.
namespace windstormtests {

constexpr const char* kWind = "effect\\270바람.tga";

// The primitives see the world through the program's adapter, as in play.
class WindStormsTest : public RoutineFixture {
    // As a member it exists before a test body starts and goes after the body ends, since gtest
    // builds a new fixture for each test.
    ScopedPrimEnvAdapter m_env;
};

TEST_F(WindStormsTest, Id621LaunchesAGustPerLevelPointAlternatingSides)
{
    // Level 5 gives five gusts with variants 0, 1, 0, 1, 0; zero and negative levels give none;
    // level 80 stops at 50 gusts. The -1 entries mark gusts whose variant is not compared, so that
    // case checks the count and the sides.
    const struct {
        int level;
        std::vector<int> variants;
    } cases[] = { { 5, { 0, 1, 0, 1, 0 } }, { 0, {} }, { -3, {} }, { 80, std::vector<int>(50, -1) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The random numbers come from a fixed list, so the launched parts do not differ from run
        // to run.
        ScopedEffectRandom random(std::vector<int>(1000, 4));
        CQenEffect& effect = FreshEffect();
        effect.m_level = c.level;
        const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWindGustsByLevel(e, kWind); });
        // This must stop the test on a mismatch, because the loop below indexes c.variants by the
        // number of launched gusts.
        ASSERT_EQ(launched.size(), c.variants.size());
        for (std::size_t i = 0; i < launched.size(); ++i) {
            EXPECT_EQ(launched[i]->m_kind, 125);
            // The curve's side alternates with the call.
            EXPECT_EQ(launched[i]->m_part[3].bytes[2], int(i % 2));
            if (c.variants[i] >= 0) {
                EXPECT_EQ(launched[i]->m_part[0].bytes[2], c.variants[i]);
            }
        }
    }
    // Another variant leaves the byte as the primitive had it.
    ScopedEffectRandom random(std::vector<int>(100, 4));
    // Variant 7 is neither of the two used by level, so byte 2 of part 0 is expected to stay 0
    // while the rest of the gust, such as its param of 12, is still set up.
    CQenEffect& effect = FreshEffect();
    const auto other = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWindGust(e, kWind, 7); });
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0]->m_part[0].bytes[2], 0);
    EXPECT_FLOAT_EQ(other[0]->m_part[0].param, 12);
}

TEST_F(WindStormsTest, SwirlAndGustAimAtTheActorByTheExactId)
{
    // This is 2^24 + 1, the smallest positive whole number a float cannot hold. Converted to float
    // it becomes 16777216, which is the id of the other actor.
    constexpr std::uint32_t kAbove = 16777217;
    auto near = std::make_unique<StandingActor>(std::array<float, 3> { 10, 0, 0 });
    // The near actor owns the rounded id, so a lookup that goes through the float lands on it at x
    // = 10 instead of on the far actor at x = 20.
    near->m_gid = kAbove - 1;
    world.AddActor(std::move(near));
    auto far = std::make_unique<StandingActor>(std::array<float, 3> { 20, 0, 0 });
    far->m_gid = kAbove;
    world.AddActor(std::move(far));
    ScopedEffectRandom random(std::vector<int>(200, 1));
    // With the exact id given, the far actor must be found. With 0 there is no exact id, and the
    // target falls back to the float, which names the near actor.
    for (const std::uint32_t exact : { kAbove, 0u }) {
        SCOPED_TRACE(exact);
        CQenEffect& effect = FreshEffect();
        effect.m_launchVec = { 0, float(kAbove), 0 };
        // The exact id sits at the same index as its float form in m_launchVec, here index 1.
        effect.m_launchAid = { 0, exact, 0 };
        const auto launched = CallAt(effect, 0, [](CQenEffect& e) {
            recipe::LaunchWindSwirl(e, kWind, 1);
            recipe::LaunchWindGust(e, kWind, 0);
        });
        ASSERT_EQ(launched.size(), 2u);
        for (const CEffectPrim* prim : launched) {
            EXPECT_EQ(prim->m_offset, effect.m_launchVec);
            for (int part = 0; part < 4; ++part) {
                // The call passes only the rounded float, so the far actor can be reached only if
                // the primitive also kept the exact id from its launch.
                const auto target = prim->PartTarget(part, prim->m_offset[1]);
                ASSERT_TRUE(target.has_value());
                EXPECT_EQ(target->pos[0], exact != 0 ? 20 : 10);
            }
        }
        EXPECT_EQ(launched[0]->m_part[2].bytes[2], 1);
        EXPECT_EQ(launched[0]->m_part[2].param, 25);
    }
}

TEST_F(WindStormsTest, ConeBandsSwitchOnlyOnAnExactZero)
{
    // Negative zero compares equal to zero and so selects the higher bands, whereas 1e-6 already
    // counts as non-zero. A tolerance in the comparison would break the third case.
    const struct {
        float y;
        float firstHeight;
    } cases[] = { { 0.0f, 3.4f }, { -0.0f, 3.4f }, { 1e-6f, 2.4f }, { -5, 2.4f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CQenEffect& effect = FreshEffect();
        effect.m_vecB = { 7, c.y, 9 };
        const auto launched = CallAt(effect, 0, recipe::LaunchMarkedWindCone);
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_baseOffset, effect.m_vecB);
        for (std::size_t i = 0; i < 3; ++i) {
            // Each band starts 0.2 above the one before: 3.4, 3.6, 3.8 for zero and 2.4, 2.6, 2.8
            // otherwise.
            EXPECT_FLOAT_EQ(prim.m_part[i].param, c.firstHeight + 0.2f * float(i));
            EXPECT_EQ(prim.m_part[i].yaw, 99);
            EXPECT_EQ(prim.m_part[i].spin, 315);
        }
        // Three parts make the cone; the fourth must stay unused in both band sets.
        EXPECT_EQ(prim.m_part[3].state, 0);
    }
}

TEST_F(WindStormsTest, ColumnHasNoTextureAndSlashesKeepTheirLaunchOffset)
{
    ScopedEffectRandom random(std::vector<int>(200, 2));
    CQenEffect& effect = FreshEffect();
    // A launch vector far from zero shows whether a routine copies it: the slashes at the end must
    // still have an m_offset of all zeros.
    effect.m_launchVec = { 300, 0, 300 };
    const auto column = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWindColumn(e, 99); });
    ASSERT_EQ(column.size(), 1u);
    // Both the frame count and the lookup are checked, since the column must neither list a
    // texture nor return one for frame 0.
    EXPECT_EQ(column[0]->m_frameCount, 0);
    EXPECT_EQ(column[0]->TextureAt(0), nullptr);
    EXPECT_EQ(column[0]->m_renderFlags, 1);
    EXPECT_EQ(column[0]->m_part[3].age, 0);
    EXPECT_EQ(column[0]->m_part[0].quad.p[0][1], kMasterPos[1] - 10 + 2);
    // Id 409: eight slashes a 45-degree step apart.
    const auto slashes = CallAt(effect, 0, [](CQenEffect& e) {
        // The loop runs from 0 to 315, which makes eight calls; 360 is left out because it would
        // repeat the first direction.
        for (int angle = 0; angle < 360; angle += 45) {
            recipe::LaunchPurpleSlash(e, std::int16_t(angle));
        }
    });
    ASSERT_EQ(slashes.size(), 8u);
    for (std::size_t n = 0; n < slashes.size(); ++n) {
        EXPECT_EQ(slashes[n]->m_part[0].index, int(45 * n));
        EXPECT_EQ(slashes[n]->m_part[1].age, -30 + 1);
        EXPECT_EQ(slashes[n]->m_offset, (std::array<float, 3> {}));
    }
}

} // namespace windstormtests
