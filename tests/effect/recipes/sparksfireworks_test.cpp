// The spark and fireworks routines: the burst of the fireworks recipes, the empty glitter
// primitive, the shells' shifted start, and the pops thrown within their quarter.
#include "effect/recipes/routinefixture.h"

#include "3dlib/trigtables.h"

#include "effect/recipes/sparksfireworks.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>

// A named namespace: the test files are compiled in batches, and file-local helpers must not
// meet another file's of the same name.
namespace sparkfireworktests {

class SparksFireworksTest : public RoutineFixture {
protected:
    void SetUp() override
    {
        RoutineFixture::SetUp();
        // The angle tables, as the program fills them at start-up.
        BuildTrigTables();
    }
};

// Id 411's calls on every frame: 30 glitter calls, then the pops of the four quarters.
void Fireworks411(CQenEffect& effect)
{
    for (int i = 0; i < 30; ++i) {
        recipe::LaunchFireworkGlitter(effect, "effect\\whitelight.tga", 0);
    }
    const char* pops[] = { "effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga", "effect\\peong2.tga" };
    for (int q = 0; q < 4; ++q) {
        recipe::LaunchFireworkPops(effect, pops[q], std::int16_t(90 * q), 0);
    }
}

TEST_F(SparksFireworksTest, Id411BurstsOnFrame35Only)
{
    ScopedEffectRandom random(std::vector<int>(2000, 5));
    CQenEffect& effect = FreshEffect();
    for (int frame = 0; frame < 80; ++frame) {
        const auto launched = CallAt(effect, frame, Fireworks411);
        if (frame != 35) {
            EXPECT_TRUE(launched.empty()) << frame;
            continue;
        }
        ASSERT_EQ(launched.size(), 34u);
        int glitter = 0;
        int pops = 0;
        for (const CEffectPrim* prim : launched) {
            glitter += prim->m_kind == 96;
            pops += prim->m_kind == 94 ? int(prim->m_part.size()) : 0;
        }
        EXPECT_EQ(glitter, 30);
        EXPECT_EQ(pops, 16);
        // Each pop flies within its quarter: 90q + 5 for the scripted r(90) of 5.
        const CEffectPrim& lastQuarter = *launched.back();
        EXPECT_EQ(lastQuarter.m_part[0].shortParam, 275);
        EXPECT_NEAR(lastQuarter.m_part[0].quad.p[2][0], 4 * std::cos(275 * 3.14159265 / 180), 1e-3);
        EXPECT_EQ(lastQuarter.m_part[0].age, -5);
    }
}

TEST_F(SparksFireworksTest, GlitterLayersByVariant)
{
    const struct {
        int variant;
        int frame;
        int layersOn;
    } cases[] = { { 0, 35, 1 }, { 1, 0, 4 }, { 5, 5, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        ScopedEffectRandom random(std::vector<int>(100, 3));
        CQenEffect& effect = FreshEffect();
        const auto launched = CallAt(effect, c.frame, [&](CQenEffect& e) { recipe::LaunchFireworkGlitter(e, "effect\\whitelight.tga", std::int8_t(c.variant)); });
        ASSERT_EQ(launched.size(), 1u);
        int on = 0;
        for (const SPrimPart& part : launched[0]->m_part) {
            on += part.state;
        }
        EXPECT_EQ(on, c.layersOn);
    }
}

TEST_F(SparksFireworksTest, ShellsStartFromTheShiftedPosition)
{
    ScopedEffectRandom random(std::vector<int>(100, 2));
    CQenEffect& effect = FreshEffect();
    effect.m_pos = { 50, -3, 20 };
    const auto launched = CallAt(effect, 0, recipe::LaunchFireworkShells);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(effect.m_pos, (std::array<float, 3> { 35, -3, 20 }));
    for (const SPrimPart& shell : launched[0]->m_part) {
        for (const auto& point : shell.quad.p) {
            EXPECT_EQ(point, effect.m_pos);
        }
        EXPECT_EQ(shell.age, -302);
        EXPECT_EQ(shell.bytes[2], 40);
    }
    EXPECT_EQ(launched[0]->m_frameCount, 3);
}

} // namespace sparkfireworktests
