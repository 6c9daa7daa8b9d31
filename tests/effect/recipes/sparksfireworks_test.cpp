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

// The fireworks ids through the program's table: one burst on their start frame of 30 glitter
// primitives and four pops (peong 1, 2, 3, 2) for each quarter.
TEST_F(SparksFireworksTest, FireworksBurstOnTheirStartFrameOnly)
{
    SetRecipeTableOverride(nullptr);
    snapshot = [](const CEffectPrim& prim) {
        const SPrimPart& first = prim.m_part[0];
        return std::vector<float> { float(prim.m_part.size()), float(first.shortParam), first.quad.p[2][0], float(first.age) };
    };
    const std::vector<std::string> pops { "effect\\peong1.tga", "effect\\peong2.tga", "effect\\peong3.tga",
        "effect\\peong2.tga" };
    for (const auto& [id, startFrame] : { std::pair { 411, 35 }, std::pair { 1150, 0 } }) {
        SCOPED_TRACE(id);
        ResetWorld();
        ScopedEffectRandom random(std::vector<int>(2000, 5));
        const std::size_t first = Trace().size();
        ASSERT_NE(Launch(id), nullptr);
        Step(60);
        for (int frame = 0; frame < 60; ++frame) {
            const auto& launched = Trace()[first + std::size_t(frame)].prims;
            if (frame != startFrame) {
                EXPECT_TRUE(launched.empty()) << frame;
                continue;
            }
            ASSERT_EQ(launched.size(), 46u);
            for (std::size_t i = 0; i < 30; ++i) {
                EXPECT_EQ(launched[i].kind, 96);
                EXPECT_EQ(launched[i].textures, (std::vector<std::string> { "effect\\whitelight.tga" }));
            }
            for (std::size_t i = 0; i < 16; ++i) {
                const auto& pop = launched[30 + i];
                EXPECT_EQ(pop.kind, 94);
                EXPECT_EQ(pop.textures, (std::vector<std::string> { pops[i % 4] }));
                // Four pops each, flying within the call's quarter: 90q + 5 for the scripted r(90),
                // waiting r(11) = 5 steps.
                const float angle = float(90 * int(i / 4) + 5);
                ASSERT_EQ(pop.fields.size(), 4u);
                EXPECT_EQ(pop.fields[0], 4);
                EXPECT_EQ(pop.fields[1], angle);
                EXPECT_NEAR(pop.fields[2], 4 * std::cos(angle * 3.14159265 / 180), 1e-3);
                EXPECT_EQ(pop.fields[3], -4);
            }
        }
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
