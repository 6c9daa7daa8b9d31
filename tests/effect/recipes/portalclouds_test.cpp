// The portal and cloud routines: the red summon portal's late rings, the pulse rings that keep
// coming with the effect's duration, and the fountain's column once per run.
#include "effect/recipes/routinefixture.h"

#include "effect/recipes/portalclouds.h"
#include "effect/support/scopedeffectrandom.h"

namespace {

// Checks the launch routines by calling them on chosen frames and reading the primitives each call
// hands back. A test takes a fresh effect, sets a duration where the schedule depends on one, and
// gives CallAt the frame number and the routine. What is tested is therefore on which frames
// something is launched and with which fields. Tests that loop over frames keep one effect for the
// whole run, since a routine may also wind the frame counter back.
class PortalCloudsTest : public RoutineFixture { };

TEST_F(PortalCloudsTest, SummonPortalSmallRingsByVariant)
{
    const struct {
        int variant;
        const char* texture;
        float scale;
        int secondDelay;
    } cases[] = { { 0, "effect\\ring_blue.tga", 4, -10 }, { 3, "effect\\ring_red.tga", 10, -20 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        CQenEffect& effect = FreshEffect();
        const auto rings = CallAt(effect, 1, [&](CQenEffect& e) { recipe::LaunchSummonPortal(e, std::int8_t(c.variant)); });
        ASSERT_EQ(rings.size(), 1u);
        const CEffectPrim& prim = *rings[0];
        EXPECT_EQ(prim.m_kind, 63);
        EXPECT_EQ(prim.m_scale, c.scale);
        ASSERT_NE(prim.TextureAt(0), nullptr);
        EXPECT_EQ(prim.TextureAt(0)->Name(), c.texture);
        // The three bands share one primitive and start one after another through negative ages.
        // For variant 3 the ages are 0, -20 and -40, with index 0, 25 and 50 and shortParam 2, 3
        // and 4.
        for (int i = 0; i < 3; ++i) {
            const SPrimPart& band = prim.m_part[std::size_t(i)];
            EXPECT_EQ(band.state, 1);
            EXPECT_EQ(band.age, c.secondDelay * i);
            EXPECT_EQ(band.index, 25 * i);
            EXPECT_EQ(band.shortParam, 2 + i);
            EXPECT_FLOAT_EQ(band.size, 6.001f);
            EXPECT_EQ(band.bytes[20], 1);
        }
        // The fourth part stays at state 0 and carries the variant in its yaw.
        EXPECT_EQ(prim.m_part[3].state, 0);
        EXPECT_EQ(prim.m_part[3].yaw, c.variant);
    }
}

TEST_F(PortalCloudsTest, PulseRingsKeepComingWithTheEffectsDuration)
{
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(9999);
    std::vector<int> frames;
    for (int frame = 0; frame < 1000; ++frame) {
        for (const CEffectPrim* prim : CallAt(effect, frame, recipe::LaunchPulseRings)) {
            frames.push_back(frame);
            EXPECT_EQ(prim->m_duration, 9999);
            EXPECT_EQ(prim->m_scale, 16);
            EXPECT_EQ(prim->m_part[0].yaw, 100);
            EXPECT_EQ(prim->m_part[3].yaw, 1);
        }
    }
    EXPECT_EQ(frames, (std::vector<int> { 0, 100, 200, 300, 400, 500, 600, 700, 800, 900 }));
}

TEST_F(PortalCloudsTest, FountainColumnOncePerRunAndAParticleEveryTenthFrame)
{
    // A constant script fixes the outcome of each random choice. It must be longer than the number
    // of draws in 300 frames, as a script that runs dry is reported as a failure.
    ScopedEffectRandom random(std::vector<int>(4000, 150));
    CQenEffect& effect = FreshEffect();
    effect.SetDuration(99999999);
    int columns = 0;
    int particles = 0;
    for (int frame = 0; frame < 300; ++frame) {
        for (const CEffectPrim* prim : CallAt(effect, frame, [](CQenEffect& e) { recipe::LaunchParticleFountain(e, "effect\\ring_red.tga", 1); })) {
            columns += prim->m_kind == 12;
            if (prim->m_kind == 7) {
                ++particles;
                // r(200) of 150: the wider circle; the fade from 70 - 70 / 3.
                EXPECT_EQ(prim->m_radius, 5.25f);
                EXPECT_EQ(prim->m_fadeOutFrame, 47);
                EXPECT_EQ(prim->m_duration, 70);
            }
            if (prim->m_kind == 65) {
                EXPECT_EQ(prim->m_scale, 18);
            }
        }
    }
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(particles, 30);
    // At the wrap the run starts again: a new column.
    const auto again = CallAt(effect, 99999998, [](CQenEffect& e) { recipe::LaunchParticleFountain(e, "effect\\ring_red.tga", 1); });
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->m_kind, 12);
    EXPECT_EQ(again[0]->m_duration, 99999999);
    // The routine itself takes the counter from 99999998, one less than the duration, back to 0,
    // and launches the new column in the same call.
    EXPECT_EQ(effect.m_frameCount, 0);
}

TEST_F(PortalCloudsTest, LevelTeleportRingsGrowWithTheLevel)
{
    CQenEffect& effect = FreshEffect();
    const auto launched = CallAt(effect, 0, [](CQenEffect& e) { recipe::LaunchLevelTeleportRings(e, "effect\\Magic_Violet.tga", 3); });
    ASSERT_EQ(launched.size(), 1u);
    const SPrimPart& outer = launched[0]->m_part[0];
    EXPECT_EQ(outer.size, 280);
    // 280 does not fit in a byte, so the byte keeps 280 - 256 = 24 while size holds the full
    // value.
    EXPECT_EQ(outer.bytes[1], 280 % 256);
    EXPECT_FLOAT_EQ(outer.param, 1.5f - 6);
    EXPECT_EQ(launched[0]->m_part[3].shortParam, 87);
}

} // namespace
