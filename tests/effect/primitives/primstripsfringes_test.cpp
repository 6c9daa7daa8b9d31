// Ground plates, sliding strips, light rays and blades; arc fringes and five-sided tubes.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"
#include "effect/primitives/primenvadapter.h"
#include "state/clientstate.h"

class PrimStripsFringes : public PartPrimFixture { };

TEST_F(PrimStripsFringes, OnlyThePlateFollowsTheMaster)
{
    for (const int kind : { 55, 56, 54, 44 }) {
        SCOPED_TRACE(kind);
        m_master.position = { 0, 0, 0 };
        CEffectPrim& prim = Make(kind);
        Live(prim, 0);
        m_master.position = { 5, 0, 7 };
        Step(prim, 2);
        EXPECT_EQ(prim.m_pos, (kind == 55 ? SPoint { 5, 0, 7 } : SPoint { 0, 0, 0 }));
    }
}

TEST_F(PrimStripsFringes, ThePlateLiesAlongItsDirectionShiftedSideways)
{
    CEffectPrim& plate = Make(55);
    SPrimPart& part = Live(plate, 0);
    part.shortParam = 90; // t = +z, n = +x
    part.params[0] = 3;
    part.size = 1;
    part.param = 5;
    Step(plate, 60);
    EXPECT_EQ(part.alpha, 20 * 4 - 10 * 2);
    ASSERT_EQ(Draw(plate), 1);
    ExpectQuadAt(plate, 0, { { { 2, 0, 5 }, { 2, 0, -5 }, { 4, 0, -5 }, { 4, 0, 5 } } });
    EXPECT_EQ(DestBlendOf(plate, 0), 6u);
}

TEST_F(PrimStripsFringes, StripsSlideWrapAndTintByLook)
{
    CEffectPrim& strip = Make(56);
    SPrimPart& slow = Live(strip, 0);
    slow.params[1] = 199;
    slow.params[3] = 2;
    SPrimPart& fast = Live(strip, 1);
    fast.bytes[0] = 31;
    fast.params[3] = 0;
    SPrimPart& unknown = Live(strip, 2);
    unknown.bytes[0] = 5;
    Step(strip, 1);
    EXPECT_EQ(slow.params[1], 1.0f); // 201 wraps to 1
    EXPECT_NEAR(fast.params[3], 0.05, 1e-6);
    Step(strip, 9);
    EXPECT_NEAR(fast.params[3], 0.5, 1e-5);
    EXPECT_EQ(slow.alpha, 120);
    EXPECT_EQ(fast.alpha, 200);
    ASSERT_EQ(Draw(strip), 2); // look 5 has no tint
    EXPECT_EQ(RgbOf(strip, 0), 0xE1E1FFu);
    EXPECT_EQ(RgbOf(strip, 1), 0x4141FFu);
    EXPECT_EQ(DestBlendOf(strip, 1), 2u);
    EXPECT_EQ(strip.Triangle(2).vertex[0].z, 1e-9f);
    Step(strip, 20);
    EXPECT_EQ(unknown.alpha, 120 - 10 * 4); // it still fades

    // The strip's corners: along t from e1 to e2, across n by the offset and half-width.
    CEffectPrim& placed = Make(56);
    SPrimPart& part = Live(placed, 0);
    part.alpha = 50;
    part.shortParam = 0; // t = +x, n = -z
    part.params = { 2, 10, 4 };
    part.size = 1;
    part.param = 3;
    ASSERT_EQ(Draw(placed), 1);
    ExpectQuadAt(placed, 0, { { { 11, -6, -1 }, { 7, -6, -1 }, { 7, -6, -3 }, { 11, -6, -3 } } });
}

TEST_F(PrimStripsFringes, RaysFaceTheCameraAtHalfAndFullAlpha)
{
    CEffectPrim& rays = Make(54);
    SPrimPart& part = Live(rays, 0);
    part.param = 10;
    part.shortParam = 0;
    part.alpha = 1;
    rays.m_part[0].yaw = 0;
    rays.m_part[1].yaw = 0;
    ASSERT_EQ(Draw(rays), 2);
    EXPECT_EQ(AlphaOf(rays, 0), 0);
    EXPECT_EQ(AlphaOf(rays, 1), 1);
    EXPECT_EQ(RgbOf(rays, 1), 0x8282FFu);
    ExpectQuadAt(rays, 1,
        { SPoint {}, { 10 * GetCos(-5), 0, 10 * GetSin(-5) }, { 10 * GetCos(5), 0, 10 * GetSin(5) }, SPoint {} });
    part.alpha = 0;
    EXPECT_EQ(Draw(rays), 0);
    // Steps store the camera-facing angles first.
    m_env.yaw = 30;
    m_env.pitch = 60;
    part.alpha = 0;
    Step(rays, 1);
    EXPECT_EQ(rays.m_part[0].yaw, 330);
    EXPECT_EQ(rays.m_part[1].yaw, 30);
    EXPECT_EQ(part.alpha, 18);
}

TEST_F(PrimStripsFringes, BladesGrowOutwardAndStandInTheirPlane)
{
    CEffectPrim& blades = Make(44);
    SPrimPart& flat = Live(blades, 0);
    flat.param = 10;
    flat.params[0] = -0.5f; // moves inward
    flat.params[1] = 2;
    flat.alpha = 40;
    SPrimPart& wide = Live(blades, 1);
    wide.param = 10;
    wide.params[1] = 1;
    wide.bytes[1] = 2;
    wide.bytes[0] = 2;
    wide.alpha = 40;
    wide.shortParam = 90;
    ASSERT_EQ(Draw(blades), 2);
    // k = 0: no extent, the quad is degenerate.
    ExpectQuadAt(blades, 0, { { { 10, -2, 0 }, { 10, 2, 0 }, { 10, 2, 0 }, { 10, -2, 0 } } });
    // k = 2: radii 12 and 8, stood up in the plane of 90 degrees (along z).
    ExpectQuadAt(blades, 1, { { { 0, -1, 12 }, { 0, 1, 12 }, { 0, 1, 8 }, { 0, -1, 8 } } });
    EXPECT_EQ(RgbOf(blades, 1), 0x41B8F0u);
    Step(blades, 4);
    EXPECT_EQ(flat.param, 8.0f);
}

// The gentler fade-in of bytes[1] 24 follows the effects display option; the minimal-effect
// command plays no part.
TEST_F(PrimStripsFringes, BladeFadeInFollowsTheEffectsOption)
{
    CPrimEnvAdapter adapter;
    SetPrimEnv(&adapter);
    const int effectOnBefore = g_clientState.m_isEffectOn;
    const int minimalBefore = g_clientState.m_cmdMinEffect;
    for (const int shown : { 0, 1 }) {
        for (const int minimal : { 0, 1 }) {
            g_clientState.m_isEffectOn = shown;
            g_clientState.m_cmdMinEffect = minimal;
            CEffectPrim& blade = Make(44);
            Live(blade, 0).bytes[1] = 24;
            blade.m_part[0].age = 10;
            Step(blade, 1);
            EXPECT_EQ(blade.m_part[0].alpha, shown ? 8 : 15) << shown << minimal;
        }
    }
    g_clientState.m_isEffectOn = effectOnBefore;
    g_clientState.m_cmdMinEffect = minimalBefore;
    SetPrimEnv(&m_env);
}

TEST_F(PrimStripsFringes, FringePointsStepCloseAndReuseTheLastColumn)
{
    struct SCase {
        int kind;
        int sweep;
        int quads;
        int step;
    };
    // Sweeps below 21 (kind 62) or 9 (kind 34) would never advance: nothing is drawn.
    const SCase cases[] = { { 62, 360, 21, 17 }, { 62, 30, 29, 1 }, { 62, 20, 0, 0 }, { 62, 21, 20, 1 },
        { 34, 360, 8, 40 }, { 34, 8, 0, 0 }, { 34, 9, 8, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " sweep " << c.sweep);
        CEffectPrim& prim = Make(c.kind);
        SPrimPart& part = Live(prim, 0);
        part.spin = std::int16_t(c.sweep);
        part.index = 10;
        part.param = 5;
        part.size = 1;
        part.alpha = 90;
        ASSERT_EQ(Draw(prim), c.quads);
        const float y = c.kind == 62 ? -1.0f : 0.0f;
        for (int q = 0; q < c.quads; ++q) {
            const int point = q + 1;
            const bool closing = c.sweep == 360 && point >= 20;
            const int angle = closing ? 10 : 10 + point * c.step;
            ExpectCornerAt(prim, q, 1, { 5 * GetCos(angle), y, 5 * GetSin(angle) });
            EXPECT_FLOAT_EQ(Corner(prim, q, 0).u, float(std::min(q, 19)) / 21.0f);
        }
    }
}

TEST_F(PrimStripsFringes, FringeLengthsLeanAndShift)
{
    // Kind 62: outward by the length at point i, tilted up by the tilt.
    CEffectPrim& fringe = Make(62);
    SPrimPart& out = Live(fringe, 0);
    out.spin = 42;
    out.param = 5;
    out.size = 1;
    out.shortParam = 90;
    out.params[1] = 3;
    out.alpha = 9;
    ASSERT_EQ(Draw(fringe), 20); // 21 points 2 degrees apart
    ExpectCornerAt(fringe, 0, 2, { 5 * GetCos(2), -1 - 3, 5 * GetSin(2) });

    // Kind 34 leans sideways and shifts every corner by bytes 0 and 1 (signed).
    CEffectPrim& lean = Make(34);
    SPrimPart& part = Live(lean, 1);
    part.spin = 18; // step 2
    part.param = 5;
    part.params.fill(4);
    part.bytes[0] = std::uint8_t(std::int8_t(-3));
    part.bytes[1] = 2;
    part.alpha = 9;
    ASSERT_EQ(Draw(lean), 8);
    // Part 1 leans towards 270 - a; at a = 2 that is 268 degrees.
    ExpectCornerAt(lean, 0, 2, { 5 * GetCos(2) + 4 * GetCos(268) - 3, 0, 5 * GetSin(2) + 4 * GetSin(268) + 2 });
    ExpectCornerAt(lean, 0, 0, { 5 - 3, 0, 2 });
}

TEST_F(PrimStripsFringes, FringeAndTubeSteps)
{
    // Kind 62 widens its arc to 120 (180 in mode 2) and turns by 5.
    CEffectPrim& fringe = Make(62);
    Live(fringe, 0).spin = 100;
    Live(fringe, 1).spin = 100;
    fringe.m_part[1].yaw = 2;
    Step(fringe, 20);
    EXPECT_EQ(fringe.m_part[0].spin, 120);
    EXPECT_EQ(fringe.m_part[1].spin, 160);
    EXPECT_EQ(fringe.m_part[0].index, 100);
    EXPECT_EQ(fringe.m_part[0].alpha, 11 * 10);
    EXPECT_EQ(fringe.m_part[1].alpha, 11);

    // Kind 34: each time the alpha runs out the radius jumps to 20 and the tilt to 90; after
    // age 30 the part ends.
    CEffectPrim& lean = Make(34);
    SPrimPart& part = Live(lean, 0);
    part.alpha = -95;
    part.size = 2;
    part.shortParam = 10;
    Step(lean, 10);
    EXPECT_EQ(part.param, 20.0f);
    EXPECT_EQ(part.shortParam, 90);
    EXPECT_EQ(part.state, 1);
    EXPECT_NEAR(part.params[20], 2 * GetSin(10), 1e-6);
    Step(lean, 21);
    EXPECT_EQ(part.state, 0);

    // Kind 66: parts 1 and 3 pulse about params[0] by 0.5 over 720 steps; 0 and 2 keep theirs.
    CEffectPrim& tube = Make(66);
    for (int k = 0; k < 4; ++k) {
        SPrimPart& ring = Live(tube, k);
        ring.size = 3;
        ring.params[0] = 4;
        ring.bytes[0] = 11;
    }
    Step(tube, 180);
    EXPECT_EQ(tube.m_part[0].size, 3.0f);
    EXPECT_NEAR(tube.m_part[1].size, 4.5, 1e-5);
    EXPECT_EQ(tube.m_part[2].alpha, 40 - 40);
    EXPECT_EQ(tube.m_part[3].alpha, 40 - 40);
    Step(tube, 360);
    EXPECT_NEAR(tube.m_part[3].size, 3.5, 1e-5);
}

TEST_F(PrimStripsFringes, TheTubeJoinsItsTwoCentresWithFiveFaces)
{
    CEffectPrim& tube = Make(66);
    m_master.position = { 100, 0, 0 }; // absolute corners: the position is not added
    SPrimPart& part = Live(tube, 0);
    part.alpha = 30;
    part.size = 2;
    part.bytes[0] = 13;
    part.quad.p[1] = { 1, -10, 1 };
    part.quad.p[3] = { 1, 0, 1 };
    ASSERT_EQ(Draw(tube), 5);
    const auto rim = [](int degrees, float y) {
        return SPoint { 1 + 2 * GetCos(degrees), y, 1 + 2 * GetSin(degrees) };
    };
    ExpectQuadAt(tube, 0, { rim(0, -10), rim(72, -10), rim(72, 0), rim(0, 0) });
    ExpectQuadAt(tube, 4, { rim(288, -10), rim(360, -10), rim(360, 0), rim(288, 0) });
    EXPECT_EQ(RgbOf(tube, 0), 0x5050FFu);
    EXPECT_EQ(DestBlendOf(tube, 0), 2u);
}
