// The magic-circle plates: scale, size, angle, alpha and turn by variant, the size taken from
// the map's message value, and the spark layers of id 651.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/magiccircles.h"
#include "effect/support/scopedeffectrandom.h"

#include <cmath>
#include <limits>

namespace {

// Launches the plate and spark-layer recipes on a fresh effect and compares the fields of the
// resulting primitives with fixed numbers. A recipe is called through CallAt with a frame, and
// what that call launched comes back as a list, so the tests check both how many primitives
// appeared and what their parts hold. Only the spark-layer test scripts the random draws, since
// its expected angles depend on them.
class MagicCirclesTest : public RoutineFixture { };

TEST_F(MagicCirclesTest, PlateLookByVariant)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Of these rows only variants 4 and 14 take their size from the message value, and only when
    // it is positive: 55.9 gives 55.9, while 0, -3 and NaN fall back to 40. Variant 5 is given 70
    // and still keeps 30.
    const struct {
        int variant;
        float msgParam;
        float scale;
        float size;
        int startAngle;
        int alpha;
        float lift;
    } cases[] = {
        { 0, 0, 110, 30, 0, 200, -0.5f },
        { 1, 0, 110, 30, 358, 50, -0.4f },
        { 2, 0, 110, 40, 0, 200, -0.5f },
        { 3, 0, 110, 40, 358, 50, -0.4f },
        { 4, 0, 111, 40, 0, 250, -0.5f },
        { 4, 55.9f, 111, 55.9f, 0, 250, -0.5f },
        { 14, 70, 111, 70, 0, 250, -0.5f },
        { 14, -3, 111, 40, 0, 250, -0.5f },
        { 14, nan, 111, 40, 0, 250, -0.5f },
        { 5, 70, 112, 30, 0, 250, -0.5f },
        { 9, 0, 110, 30, 358, 50, -0.4f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " message " << c.msgParam);
        CQenEffect& effect = FreshEffect();
        // Set before the call, because the recipe reads the message value while it launches.
        effect.m_msgParam[0] = c.msgParam;
        const auto launched = CallAt(effect, 0, [&](CQenEffect& e) { recipe::LaunchMagicCircle(e, "effect\\mjin.tga", std::int8_t(c.variant)); });
        ASSERT_EQ(launched.size(), 1u);
        const CEffectPrim& prim = *launched[0];
        EXPECT_EQ(prim.m_scale, c.scale);
        EXPECT_EQ(prim.m_renderFlags, 5);
        EXPECT_EQ(prim.m_duration, kRoutineDuration);
        const SPrimPart& plate = prim.m_part[0];
        EXPECT_EQ(plate.state, 1);
        EXPECT_EQ(plate.param, c.size);
        EXPECT_EQ(plate.index, c.startAngle);
        EXPECT_EQ(plate.alpha, c.alpha);
        EXPECT_FLOAT_EQ(plate.params[0], c.lift);
        // Variant 14 turns the plate the other way.
        EXPECT_EQ(plate.params[4], float(c.variant));
        // A plate uses part 0 alone; the remaining parts must stay idle.
        for (std::size_t i = 1; i < prim.m_part.size(); ++i) {
            EXPECT_EQ(prim.m_part[i].state, 0);
        }
        // The launch belongs to frame 0, so the same effect gives nothing on frame 1.
        EXPECT_TRUE(CallAt(effect, 1, [&](CQenEffect& e) { recipe::LaunchMagicCircle(e, "effect\\mjin.tga", 4); }).empty());
        EXPECT_EQ(effect.m_pos, master->m_pos);
    }
}

// Id 651's calls on frame 0: two plates, then ten spark layers at heights 4 to 40.
TEST_F(MagicCirclesTest, Id651LaysTwoPlatesAndTenSparkLayers)
{
    // Every draw yields 367, which is 7 once a full turn of 360 is taken off; that is the 7
    // expected in params[0] and params[7] below. The 400 values leave 80 over for the extra layer
    // launched at the end.
    ScopedEffectRandom random(std::vector<int>(400, 367));
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) {
        recipe::LaunchMagicCircle(e, "effect\\mjin2.tga", 2);
        recipe::LaunchMagicCircle(e, "effect\\mjin.tga", 3);
        for (int k = 2; k <= 20; k += 2) {
            recipe::LaunchCircleSparkLayer(e, "effect\\mpa3.tga", std::uint8_t(k), 0);
        }
    });
    ASSERT_EQ(launched.size(), 12u);
    EXPECT_EQ(launched[0]->m_kind, 26);
    EXPECT_EQ(launched[1]->m_kind, 26);
    for (std::size_t n = 2; n < launched.size(); ++n) {
        const CEffectPrim& prim = *launched[n];
        // Primitives 0 and 1 are the plates, so index 2 maps back to k = 2 and index 11 to k = 20;
        // the corners then lie at -4 down to -40.
        const float k = 2.0f * float(n - 1);
        EXPECT_EQ(prim.m_kind, 27);
        EXPECT_EQ(prim.m_scale, 0);
        for (const SPrimPart& layer : prim.m_part) {
            EXPECT_EQ(layer.state, 1);
            EXPECT_FLOAT_EQ(layer.size, 0.15f);
            EXPECT_EQ(layer.params[0], 7.0f);
            EXPECT_EQ(layer.params[7], 7.0f);
            for (const auto& point : layer.quad.p) {
                EXPECT_EQ(point, (std::array<float, 3> { 0, -2 * k, 0 }));
            }
            EXPECT_EQ(layer.bytes[0], 1);
            EXPECT_EQ(layer.bytes[1], 0);
        }
    }
    // Eight angles for each of four layers of ten primitives.
    EXPECT_EQ(random.Draws(), 320u);
    // The last argument ends up in bytes[1]: 0 in the loop above, 2 here.
    const auto variant2 = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchCircleSparkLayer(e, "effect\\mpa3.tga", 2, 2); });
    ASSERT_EQ(variant2.size(), 1u);
    EXPECT_EQ(variant2[0]->m_part[3].bytes[1], 2);
}

TEST_F(MagicCirclesTest, PulsingPlatesAreOutOfStep)
{
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchPulsingPlates(e, "effect\\pikapika2.bmp"); });
    ASSERT_EQ(launched.size(), 1u);
    const CEffectPrim& prim = *launched[0];
    EXPECT_EQ(prim.m_scale, 4);
    // The two plates share size and alpha and differ here in shortParam, 180 apart, which keeps
    // them from pulsing together.
    EXPECT_EQ(prim.m_part[0].shortParam, 0);
    EXPECT_EQ(prim.m_part[1].shortParam, 180);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(prim.m_part[std::size_t(i)].param, 46);
        EXPECT_EQ(prim.m_part[std::size_t(i)].alpha, 25);
    }
    EXPECT_EQ(prim.m_part[2].state, 0);
    EXPECT_EQ(prim.m_part[3].state, 0);
}

} // namespace
