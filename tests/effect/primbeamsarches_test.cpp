// Billboard beams, turning boxes and flat squares, blue nested squares, sweep bars, lightning
// arches, spiral columns, the ground magic circle, target glows, the panel structure, wings and
// the rainbow: their steps, their drawing and their guards.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"

#include <cmath>
#include <functional>

// Each test takes a primitive from MakeLive, then steps it and reads the fields of its parts, or
// draws it and reads the queued triangles. Values the tests want to pin are written straight into
// part 0.
class PrimBeamsArches : public PartPrimFixture {
protected:
    using Setup = std::function<void(CEffectPrim&)>;

    // A live part 0 of `kind` after `setup`.
    CEffectPrim& MakeLive(int kind, const Setup& setup)
    {
        CEffectPrim& prim = Make(kind);
        // State 1 is set before the setup runs, so a setup may still replace it, and its values
        // win over what launch and Make left behind.
        Live(prim, 0);
        setup(prim);
        // The reference stays valid when a test makes a second primitive: m_prims owns them
        // through unique_ptr, so growth of the vector moves the pointers and not the primitives.
        return prim;
    }

    // Turns left as they are: part 0's and part 1's yaw at 0.
    static void NoTurn(CEffectPrim& prim)
    {
        // The expected corners are given as unrotated world points, so a yaw left by the launch
        // would turn the drawn ones away from them.
        prim.m_part[0].yaw = 0;
        prim.m_part[1].yaw = 0;
    }

    const CTexture* Slot(int slot) const { return m_textures[std::size_t(slot)].get(); }
};

// Each row gets a fresh primitive, steps it and compares one field. Steps on both sides of a
// switch pin its moment: kind 133 gains 10 alpha a step, so 25 steps give 250, step 26 runs into
// the cap of 255, and the five steps from 81 to 85 take off 3 each, leaving 240.
TEST_F(PrimBeamsArches, StepTableFollowsEachKindsRampsCapsAndSwitches)
{
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int steps;
        // Returning float lets integer, byte and float fields share one comparison.
        std::function<float(const CEffectPrim&)> value;
        float expected;
    };
    const auto alpha = [](const CEffectPrim& p) { return float(p.m_part[0].alpha); };
    // Kind 133 counts its texture frame in a byte, while kind 143 keeps it in params[1] as a
    // float, hence two readers for the same idea.
    const auto frameByte = [](const CEffectPrim& p) { return float(p.m_part[0].bytes[0]); };
    const auto frameParam = [](const CEffectPrim& p) { return p.m_part[0].params[1]; };
    // For kind 131, params[1] to params[10] hold the alphas of the ten squares, outermost first.
    // The innermost gains 13 a step: 78 after 6 and 247 after 19. The outermost stops at 70 and
    // has lost its first 5 at step 20.
    const auto square = [](int i) { return [i](const CEffectPrim& p) { return p.m_part[0].params[std::size_t(i)]; }; };
    // Frames change every 4 steps, so three of them wrap at step 12. The count is set by hand
    // because Make supplies two textures.
    const auto threeFrames = [](CEffectPrim& p) { p.m_frameCount = 3; };
    // params[2] = 1 selects mode 1 of kind 143. The angle starts at 30 rather than 0, so finding
    // 30 after ten steps shows it was left alone and not reset.
    const auto still = [](CEffectPrim& p) {
        p.m_frameCount = 3;
        p.m_part[0].params[2] = 1;
        p.m_part[0].index = 30;
    };
    const auto none = [](CEffectPrim&) {};
    // Kind 141 is given its alpha here, so the rows can tell the stretch that keeps it at 200 from
    // step 21, which takes it to 198.
    const auto withAlpha = [](int a) { return [a](CEffectPrim& p) { p.m_part[0].alpha = std::int16_t(a); }; };
    const SRow rows[] = {
        { "133 frame holds for 3 steps", 133, threeFrames, 3, frameByte, 0 },
        { "133 frame advances at 4", 133, threeFrames, 4, frameByte, 1 },
        { "133 frame 2 at 8", 133, threeFrames, 8, frameByte, 2 },
        { "133 frame wraps at 12", 133, threeFrames, 12, frameByte, 0 },
        { "133 alpha 25 steps", 133, none, 25, alpha, 250 },
        { "133 alpha held at 255", 133, none, 29, alpha, 255 },
        { "133 fades by 3 after 80", 133, none, 85, alpha, 240 },
        { "134 rises by 25 for 9 steps", 134, none, 10, alpha, 225 },
        { "134 fades by 5 after 40", 134, none, 45, alpha, 200 },
        { "134 spin wraps", 134, [](CEffectPrim& p) { p.m_part[0].spin = 359; }, 1,
            [](const CEffectPrim& p) { return float(p.m_part[0].spin); }, 0 },
        { "114 reaches 140 in 70 steps", 114, none, 70, alpha, 140 },
        { "114 holds at 140", 114, none, 90, alpha, 140 },
        { "114 part 0 turns", 114, none, 5, [](const CEffectPrim& p) { return float(p.m_part[0].index); }, 5 },
        { "114 part 1 keeps its angle", 114, [](CEffectPrim& p) { Live(p, 1).index = 7; }, 5,
            [](const CEffectPrim& p) { return float(p.m_part[1].index); }, 7 },
        { "143 frame 0 at age 3", 143, threeFrames, 3, frameParam, 0 },
        { "143 frame 1 at age 4", 143, threeFrames, 4, frameParam, 1 },
        { "143 frame 2 at age 11", 143, threeFrames, 11, frameParam, 2 },
        { "143 frame 0 again at age 12", 143, threeFrames, 12, frameParam, 0 },
        { "143 mode 0 spins by 6", 143, threeFrames, 10, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            60 },
        { "143 mode 1 neither spins", 143, still, 10, [](const CEffectPrim& p) { return float(p.m_part[0].index); },
            30 },
        { "143 nor breathes", 143, still, 10, [](const CEffectPrim& p) { return float(p.m_part[0].shortParam); }, 0 },
        { "131 outermost at its cap 70 after 6", 131, none, 6, square(1), 70 },
        { "131 innermost at 78 after 6", 131, none, 6, square(10), 78 },
        { "131 innermost at 247 after 19", 131, none, 19, square(10), 247 },
        { "131 outer nine fade from 20", 131, none, 20, square(1), 65 },
        { "131 grows by 1 %", 131, [](CEffectPrim& p) { p.m_part[0].param = 10; }, 1,
            [](const CEffectPrim& p) { return p.m_part[0].param; }, 10.1f },
        { "141 full length after 20", 141, withAlpha(200), 20,
            [](const CEffectPrim& p) { return float(p.m_part[0].index); }, 100 },
        { "141 alpha kept to 20", 141, withAlpha(200), 20, alpha, 200 },
        { "141 then loses 2", 141, withAlpha(200), 21, alpha, 198 },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        Step(prim, row.steps);
        // The tolerance is for the 1 % growth of kind 131, where 10 becomes 10.1 in float
        // arithmetic.
        EXPECT_NEAR(row.value(prim), row.expected, 1e-3);
    }
}

// The number of quads is checked first, then the look of one chosen quad, which is picked where
// shapes of a kind differ: kind 131 draws its innermost square first with blue 55 and the others
// with 5.
TEST_F(PrimBeamsArches, DrawCensusCountsBlendingColourSlotAndDepth)
{
    struct SRow {
        const char* what;
        int kind;
        Setup setup;
        int quads;
        int quad; // the quad whose look is checked
        std::uint32_t destBlend;
        std::uint32_t rgb;
        int alpha;
        int slot;
        bool inFront;
    };
    // bytes[2] is the look and bytes[5] the flight time. The cast keeps the low byte, so 0xF0 is
    // stored as 240, which is -16 as a signed byte, the negative flight of the rows below.
    const auto beam = [](int look, int flight = 20) {
        return [look, flight](CEffectPrim& p) {
            p.m_part[0].bytes[2] = std::uint8_t(look);
            p.m_part[0].bytes[5] = std::uint8_t(flight);
            p.m_part[0].alpha = 200;
            p.m_part[0].age = 1;
            p.m_part[0].param = 4;
            p.m_part[0].quad.p[0] = { 24, 0, 0 };
        };
    };
    // Mode 1 blends with destination 6 and mode 0 with 2. The frame in params[1] is 1, so the quad
    // must carry the texture of slot 1.
    const auto flat = [](float mode) {
        return [mode](CEffectPrim& p) {
            p.m_part[0].params[2] = mode;
            p.m_part[0].params[1] = 1;
            p.m_part[0].alpha = 90;
            p.m_part[0].param = 5;
        };
    };
    // All ten alphas get the same value, so colour alone separates the squares, and bytes[0] = 1
    // selects texture slot 1.
    const auto nested = [](float alpha) {
        return [alpha](CEffectPrim& p) {
            for (int j = 1; j <= 10; ++j) {
                p.m_part[0].params[std::size_t(j)] = alpha;
            }
            p.m_part[0].param = 5;
            p.m_part[0].bytes[0] = 1;
        };
    };
    const SRow rows[] = {
        { "133 look 0: fourteen blended shapes", 133, beam(0), 14, 0, 6, 0xFFFFFF, 200, 0, false },
        { "133 look 4: frames per shape", 133, beam(4), 14, 1, 2, 0xFF9696, 200, 1, false },
        { "133 look 1: nothing", 133, beam(1), 0, 0, 0, 0, 0, 0, false },
        { "134 look 1: five shapes", 134, beam(1), 5, 0, 2, 0x6969FF, 200, 0, false },
        { "134 tail 120 fainter", 134, beam(3), 5, 1, 2, 0x5555FF, 80, 0, false },
        { "134 look 4: nothing", 134, beam(4), 0, 0, 0, 0, 0, 0, false },
        { "134 flight 0: nothing", 134, beam(0, 0), 0, 0, 0, 0, 0, 0, false },
        { "134 negative flight: nothing", 134, beam(0, 0xF0), 0, 0, 0, 0, 0, 0, false },
        { "114 six quads at alpha 0", 114, [](CEffectPrim& p) { p.m_part[0].bytes[0] = 40; }, 6, 3, 2, 0x282882, 0, 0,
            false },
        { "143 mode 1 blended on its frame", 143, flat(1), 1, 0, 6, 0xFFFFFF, 90, 1, false },
        { "143 mode 0 additive", 143, flat(0), 1, 0, 2, 0xFFFFFF, 90, 1, false },
        { "131 innermost 55", 131, nested(100), 10, 0, 2, 0x3737FF, 100, 1, false },
        { "131 others 5", 131, nested(100), 10, 1, 2, 0x0505FF, 100, 1, false },
        { "131 alpha 0: nothing", 131, nested(0), 0, 0, 0, 0, 0, 0, false },
        { "141 in front", 141, [](CEffectPrim& p) { p.m_part[0].alpha = 70, p.m_part[0].param = 4; }, 1, 0, 2,
            0x6464FF, 70, 0, true },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.what);
        CEffectPrim& prim = MakeLive(row.kind, row.setup);
        // A wrong count stops the test here, before triangle records that were not filled by this
        // draw are read.
        ASSERT_EQ(Draw(prim), row.quads);
        // Rows that draw nothing leave their look columns at 0, and there is no quad to hold
        // against them.
        if (row.quads == 0) {
            continue;
        }
        EXPECT_EQ(DestBlendOf(prim, row.quad), row.destBlend);
        EXPECT_EQ(RgbOf(prim, row.quad), row.rgb);
        EXPECT_EQ(AlphaOf(prim, row.quad), row.alpha);
        EXPECT_EQ(prim.Triangle(2 * row.quad).texture, Slot(row.slot));
        // Comparing two truth values checks both directions: a quad in front must have exactly
        // this depth, and the others must not.
        EXPECT_EQ(prim.Triangle(2 * row.quad).vertex[0].z == 1e-9f, row.inFront);
    }
}

// With a size of 0 every shape collapses onto its centre, which shows where the line puts it.
TEST_F(PrimBeamsArches, BeamShapesStandAlongTheLineAndRaceToTheTarget)
{
    // The shapes stand 2 apart from x = 8 to x = 8 + 2 * 13 = 34, so the row runs on past the 24
    // of the end point.
    CEffectPrim& fixed = MakeLive(133, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].quad.p[0] = { 24, 0, 0 };
    });
    ASSERT_EQ(Draw(fixed), 14);
    for (int q = 0; q < 14; ++q) {
        ExpectCornerAt(fixed, q, 0, { 8.0f + 2.0f * float(q), -12, 0 });
    }

    // With 40 units to cover in a flight of 20 the leading shape moves 2 a step, and each follower
    // is 2 behind the one before it.
    CEffectPrim& racing = MakeLive(134, [](CEffectPrim& p) {
        p.m_part[0].alpha = 200;
        p.m_part[0].bytes[5] = 20;
        p.m_part[0].shortParam = 90;
        p.m_part[0].quad.p[0] = { 0, 0, 40 };
    });
    // Setting the age by hand avoids stepping, which would also ramp the alpha of 200 that the
    // tail values are worked out from.
    racing.m_part[0].age = 1;
    ASSERT_EQ(Draw(racing), 5);
    ExpectCornerAt(racing, 0, 0, { 0, -12, 2 });
    // At age 1 the followers would be at 2 - 2q, which is 0 or less, so they wait at the start.
    // Their alphas fall from 80 for quad 1 to 20 for quad 4.
    for (int q = 1; q < 5; ++q) {
        ExpectCornerAt(racing, q, 0, { 0, -12, 0 });
        EXPECT_EQ(AlphaOf(racing, q), 200 - 20 * (5 + q));
    }
    racing.m_part[0].age = 20;
    ASSERT_EQ(Draw(racing), 5);
    ExpectCornerAt(racing, 0, 0, { 0, -12, 40 });
    // The last follower is 4 * 2 = 8 behind the leader at 40.
    ExpectCornerAt(racing, 4, 0, { 0, -12, 32 });

    // Without a flight time there is no speed: nothing is drawn, and no vertex is undefined.
    racing.m_part[0].bytes[5] = 0;
    // The same primitive has just drawn five quads, so 0 also shows that Render starts its
    // triangle count afresh.
    EXPECT_EQ(Draw(racing), 0);
}

TEST_F(PrimBeamsArches, BoxFacesAreShadedAndSquaresKeepTheirCorners)
{
    CEffectPrim& box = MakeLive(114, [](CEffectPrim& p) { p.m_part[0].bytes[0] = 40; });
    ASSERT_EQ(Draw(box), 6);
    // bytes[0] = 40 gives the 0x28 in red and green, and blue alone carries the shade of a face:
    // face 3 has 130, which is 0x82, and so 0x282882.
    const int blues[] = { 250, 220, 190, 130, 160, 250 };
    for (int q = 0; q < 6; ++q) {
        EXPECT_EQ(RgbOf(box, q), 0x282800u | std::uint32_t(blues[q])) << "face " << q;
    }

    // Kind 131 stores each square's corners, the last (outermost) one included, even when no
    // square is bright enough to draw.
    CEffectPrim& nested = MakeLive(131, [](CEffectPrim& p) { p.m_part[0].param = 3; });
    ASSERT_EQ(Draw(nested), 0);
    // The outermost square reaches 27 beyond param, here 30, so its corners lie at about 21.2 on
    // either side of the centre.
    const float r = 3 + 27;
    EXPECT_NEAR(nested.m_part[0].quad.p[2][0], GetCos(45) * r, 1e-4);
    EXPECT_NEAR(nested.m_part[0].quad.p[0][0], GetCos(135) * r, 1e-4);
    EXPECT_NEAR(nested.m_part[0].quad.p[3][2], GetSin(315) * r, 1e-4);
}

// The fixed end is at centre + param = 14. At index 50 of 100 the moving end has come as far as
// the centre, x = 10. The bar is half of param, 2, wide to each side.
TEST_F(PrimBeamsArches, SweepBarGrowsFromOneEndAcrossTheCentre)
{
    CEffectPrim& bar = MakeLive(141, [](CEffectPrim& p) {
        p.m_part[0].alpha = 100;
        p.m_part[0].param = 4;
        p.m_part[0].index = 50;
        p.m_part[0].quad.p[0] = { 10, -5, 0 };
        NoTurn(p);
    });
    ASSERT_EQ(Draw(bar), 1);
    ExpectQuadAt(bar, 0, { { { 10, -5, -2 }, { 10, -5, 2 }, { 14, -5, 2 }, { 14, -5, -2 } } });
    // At index 0 both ends meet at 14. The quad is still queued, with no length.
    bar.m_part[0].index = 0;
    ASSERT_EQ(Draw(bar), 1);
    ExpectQuadAt(bar, 0, { { { 14, -5, -2 }, { 14, -5, 2 }, { 14, -5, 2 }, { 14, -5, -2 } } });
}
