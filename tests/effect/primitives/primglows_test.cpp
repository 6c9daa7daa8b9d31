// The glows: orbiting glows above the ground (27), glow particles by mode (29, 80) and the
// circling wisp (32).
#include "facingfixture.h"

#include "3dlib/trigtables.h"
#include "effect/support/scopedeffectrandom.h"

class PrimGlows : public FacingFixture {
protected:
    // Draws with both facing angles 0, so the glow corners keep y 0.
    void RenderUnturned()
    {
        m_prim->m_part[0].yaw = 0;
        m_prim->m_part[1].yaw = 0;
        m_prim->Render(m_view);
    }
};

TEST_F(PrimGlows, OrbitGlowsShowOnlyAboveTheGroundAndFadeUpwards)
{
    auto& prim = Make(27);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.param = 2;
    part.params[0] = 90; // first oscillator: 89 after the step, no new target
    for (std::size_t g = 0; g < 4; ++g) {
        part.params[4 + g] = 10.0f;
    }
    part.quad.p[2][1] = 0.5f; // below the ground
    part.quad.p[0][1] = -10.0f;
    part.quad.p[3][1] = -33.5f;
    part.quad.p[1][1] = 0;
    Steps(1);
    // The centre below the ground is not wobbled; the one above is.
    EXPECT_FLOAT_EQ(part.quad.p[2][0], 20.0f * GetSin(9));
    EXPECT_FLOAT_EQ(part.quad.p[0][0], 20.0f * GetSin(9) - 2.5f * GetSin(89));
    RenderUnturned();
    ASSERT_EQ(Quads(), 3);
    EXPECT_EQ(Alpha(0), 94u); // (-10 + 1) * 4 + 130
    EXPECT_EQ(Alpha(1), 0u);  // 33.5 up: faded out
    EXPECT_EQ(Alpha(2), 130u);
    EXPECT_EQ(Color(2) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(m_prim->Triangle(0).destBlend, 2u);

    part.bytes[1] = 2;
    RenderUnturned();
    EXPECT_EQ(Alpha(2), 150u);
    EXPECT_EQ(Color(2) & 0xFFFFFFu, 0x9BFF9Bu);
}

TEST_F(PrimGlows, ParticleModesChooseColourQuadsAndHeight)
{
    struct SRow {
        int mode;
        float height;
        int quads;
        std::uint32_t rgb;
        std::uint32_t alpha;
    };
    const SRow rows[] = {
        { 0, 0, 8, 0xFFFFFF, 250 },
        { 1, 0, 8, 0x5050FF, 250 },
        { 3, -2, 4, 0xFFFF37, 50 },
        { 3, -0.25f, 4, 0xFFFF37, 25 }, // close to the ground: -100 * y
        { 11, 0, 1, 0x9B9B9B, 250 }, // particle 0 only, grey
        { 14, -20, 4, 0xFFFFFF, 100 },
        { 14, 5, 0, 0, 0 },             // below the ground: not drawn
        { 15, 5, 4, 0x467864, 255 },    // at any height
        { 16, -5, 4, 0x467864, 75 },    // 150 - (y + 10) * 15
    };
    for (const SRow& row : rows) {
        auto& prim = Make(29);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.param = 1;
        part.bytes[0] = std::uint8_t(row.mode);
        for (auto& p : part.quad.p) {
            p[1] = row.height;
        }
        RenderUnturned();
        ASSERT_EQ(Quads(), row.quads) << row.mode;
        if (row.quads > 0) {
            EXPECT_EQ(Color(0) & 0xFFFFFFu, row.rgb) << row.mode;
            EXPECT_EQ(Alpha(0), row.alpha) << row.mode;
        }
    }
}

TEST_F(PrimGlows, StrayingParticleReturnsAfter24CountedSteps)
{
    auto& prim = Make(29);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.param = 1;
    part.bytes[0] = 15;
    part.bytes[5] = 7;
    part.quad.p[2] = { 20, 0, 0 };
    Steps(1);
    EXPECT_EQ(part.bytes[1], 5);
    RenderUnturned();
    EXPECT_EQ(Alpha(0), 245u);
    EXPECT_EQ(Color(0) & 0xFFFFFFu, 0xFA4664u);
    Steps(22);
    EXPECT_EQ(part.bytes[1], 115);
    EXPECT_GT(part.quad.p[2][0], 10.0f);
    Steps(1);
    EXPECT_EQ(part.bytes[1], 0);
    EXPECT_EQ(part.quad.p[2][0], 0.0f);
    EXPECT_EQ(part.bytes[2], 0); // the others drift but never stray
    EXPECT_EQ(part.bytes[3], 0);
}

TEST_F(PrimGlows, RisingParticlesRestartAcrossXOrZ)
{
    for (const int turned : { 0, 1 }) {
        auto& prim = Make(80);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.bytes[11] = std::uint8_t(turned);
        part.quad.p[2] = { 0, -9, 0 }; // high enough: restarts; the others stay at the ground
        ScopedEffectRandom random({ 44, 7, 10 });
        Steps(1);
        const auto expected = turned ? std::array<float, 3> { 5, 7, 22 } : std::array<float, 3> { 22, 7, 5 };
        EXPECT_EQ(part.quad.p[2], expected) << turned;
    }
}

TEST_F(PrimGlows, WispDrawsItsGlowsByVariant)
{
    struct SRow {
        int variant;
        int launchState;
        int quads;
        std::uint32_t bodyRgb;
        std::uint32_t bodySrc, bodyDest;
    };
    const SRow rows[] = {
        { 21, 0, 4, 0x2828FF, 5, 2 },
        { 20, 0, 3, 0x2828FF, 5, 2 },
        { 1, 0, 2, 0x442A1E, 5, 2 },
        { 10, 0, 2, 0xFF3232, 2, 1 }, // opaque: replaces what is behind it
        { 13, 1, 2, 0xFFFFFF, 5, 2 },
        { 5, 0, 2, 0x0000FF, 5, 2 },
    };
    for (const SRow& row : rows) {
        auto& prim = Make(32);
        prim.m_launchState = row.launchState;
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.param = 4;
        part.bytes[0] = std::uint8_t(row.variant);
        RenderUnturned();
        EXPECT_EQ(Quads(), 0) << row.variant; // alpha 0: not drawn
        part.alpha = 120;
        RenderUnturned();
        ASSERT_EQ(Quads(), row.quads) << row.variant;
        const int body = row.quads - 2;
        EXPECT_EQ(Color(body) & 0xFFFFFFu, row.bodyRgb) << row.variant;
        EXPECT_EQ(m_prim->Triangle(2 * body).srcBlend, row.bodySrc) << row.variant;
        EXPECT_EQ(m_prim->Triangle(2 * body).destBlend, row.bodyDest) << row.variant;
        EXPECT_EQ(m_prim->Triangle(2 * body + 2).destBlend, 2u) << row.variant; // the core: additive
        if (row.variant == 21) {
            EXPECT_EQ(Alpha(0), 60u);
            EXPECT_TRUE(CornerAt(0, 0, { 12, 0, 0 })); // the outer halo at three times the size
        }
    }
}

TEST_F(PrimGlows, WispOfVariant15SpeedsUpSinksAndGrowsWhenLaunched)
{
    auto& prim = Make(32);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.bytes[0] = 15;
    ScopedEffectRandom random(std::vector<int>(260, 0));
    Steps(1);
    EXPECT_EQ(part.param, 6.0f);
    EXPECT_EQ(part.params[7], -15.0f);
    prim.m_launchState = 1;
    Steps(5); // age 6: the first turn of 15
    EXPECT_EQ(part.params[6], 15.0f);
    Steps(145);
    EXPECT_NEAR(part.params[7], -30.0f, 1e-3f);
    Steps(50);
    EXPECT_EQ(part.params[7], -30.0f);
    EXPECT_NEAR(part.param, 10.0f, 1e-3f);
    Steps(10);
    EXPECT_EQ(part.param, 10.0f);
    EXPECT_EQ(part.alpha, 200); // faded in by one per step over its first 200 steps
}
