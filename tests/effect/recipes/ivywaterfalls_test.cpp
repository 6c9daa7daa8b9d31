// The ivy tongues' tilts over one frame's five calls, and the waterfall's switches by id, its
// byte from the map and its splash texture.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/ivytongues.h"
#include "effect/recipes/waterfalls.h"
#include "effect/support/scopedeffectrandom.h"

#include <limits>
#include <set>

namespace {

// Calls the ivy and waterfall launchers directly on frame 0 and compares the primitives they add
// with exact values. A scripted random source replaces the draws where positions or chances
// matter, so the expected numbers can be written down. CallAt hands back the primitives of one
// call in launch order, and the index checks depend on that order. A fresh effect per case keeps
// launches apart.
class IvyWaterfallsTest : public RoutineFixture { };

TEST_F(IvyWaterfallsTest, FiveCallsGiveTwentyTonguesTilted45Apart)
{
    ScopedEffectRandom random(std::vector<int>(200, 3));
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) {
        // Five calls on one frame, nine degrees apart, interleave with the four tongues of a call.
        // Since 45i + 9n equals 9(5i + n), the tilts are the multiples of 9 from 0 to 171 without
        // a repeat; call 2, tongue 3 gives 135 + 18 = 153.
        for (const int angle : { 0, 9, 18, 27, 36 }) {
            recipe::LaunchIvyTongues(e, "effect\\fire_ivy.bmp", angle, 1);
        }
    });
    ASSERT_EQ(launched.size(), 5u);
    std::multiset<int> tilts;
    for (std::size_t n = 0; n < launched.size(); ++n) {
        EXPECT_EQ(launched[n]->m_scale, 10);
        for (std::size_t i = 0; i < 4; ++i) {
            const SPrimPart& tongue = launched[n]->m_part[i];
            EXPECT_EQ(tongue.shortParam, int(45 * i + 9 * n));
            EXPECT_EQ(tongue.spin, 183);
            EXPECT_EQ(tongue.alpha, 100);
            tilts.insert(tongue.shortParam);
        }
    }
    EXPECT_EQ(tilts.size(), 20u);
}

TEST_F(IvyWaterfallsTest, WaterfallIdsPickTheirSwitches)
{
    for (int id = 349; id <= 356; ++id) {
        SCOPED_TRACE(id);
        // The id's offset from 349 is read as three switches: its lowest bit is a, the next is b,
        // and the third picks the texture. Id 354 gives k = 5, so a = 1, b = 0 and the waterfall31
        // texture.
        const int k = id - 349;
        const int a = k % 2;
        const int b = (k / 2) % 2;
        ScopedEffectRandom random(std::vector<int>(20000, 1));
        CQenEffect& effect = FreshEffect();
        const auto launched = CallAt(effect, 0, [id](CQenEffect& e) { recipe::LaunchWaterfallOfId(e, id); });
        ASSERT_EQ(launched.size(), b == 0 ? 41u : 21u);
        const CEffectPrim& sheets = *launched[0];
        ASSERT_NE(sheets.TextureAt(0), nullptr);
        EXPECT_EQ(sheets.TextureAt(0)->Name(), k / 4 == 0 ? "effect\\waterfall11.tga" : "effect\\waterfall31.tga");
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(sheets.m_part[i].bytes[0], a);
            EXPECT_EQ(sheets.m_part[i].param, (b == 0 ? 36.0f : 18.0f) + float(i));
            EXPECT_EQ(sheets.m_part[i].size, 80 - 13 * float(i));
        }
        EXPECT_EQ(sheets.m_part[0].params[19], 760);
        const CEffectPrim& splash = *launched[1];
        EXPECT_EQ(splash.m_part[2].bytes[11], a);
        EXPECT_EQ(splash.m_part[2].bytes[12], b);
        // r(45) or r(23) of 1 is the x offset, swapped into z when the sheet faces the other
        // way; r(11) of 1 gives -4.
        const float x = b == 0 ? -21.0f : -10.0f;
        const std::array<float, 3> expected = a == 0 ? std::array<float, 3> { x, 1, -4 } : std::array<float, 3> { -4, 1, x };
        EXPECT_EQ(splash.m_part[0].quad.p[2], expected);
    }
}

TEST_F(IvyWaterfallsTest, MapByteAndSplashTexture)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float msgParam;
        int byte;
    } cases[] = { { 300.7f, 44 }, { nan, 0 }, { 1e20f, 0 }, { 12, 12 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.msgParam);
        CQenEffect& effect = FreshEffect();
        effect.m_msgParam[0] = c.msgParam;
        const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWaterfall(e, "", 0, 0, 2); });
        ASSERT_EQ(launched.size(), 1u);
        EXPECT_EQ(launched[0]->m_part[3].bytes[2], c.byte);
        // Another texture set leaves its three slots empty.
        EXPECT_EQ(launched[0]->m_frameCount, 3);
        EXPECT_EQ(launched[0]->TextureAt(2), nullptr);
    }
    for (const int chance : { 0, 1, 9 }) {
        SCOPED_TRACE(chance);
        // The first draw decides the texture and the size; the 112 zeros after it feed the
        // remaining draws. Both 1 and 9 are tried because only 0 picks the water texture.
        std::vector<int> script { chance };
        script.resize(1 + 4 * 4 * 7, 0);
        ScopedEffectRandom random(script);
        CQenEffect& effect = FreshEffect();
        const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchWaterSplash(e, 0, 0); });
        ASSERT_EQ(launched.size(), 1u);
        ASSERT_NE(launched[0]->TextureAt(0), nullptr);
        EXPECT_EQ(launched[0]->TextureAt(0)->Name(), chance == 0 ? "effect\\waterp1.tga" : "effect\\freeze_a_small.bmp");
        EXPECT_EQ(launched[0]->m_part[0].param, chance == 0 ? 7.0f : 4.5f);
    }
}

} // namespace
