// Flat part squares in colour looks, the glowing boxes and wall panels, and the area outline.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"

#include <limits>

class PrimSquaresWalls : public PartPrimFixture {
protected:
    static SPoint OnCircle(double radius, int degrees, float y)
    {
        return { float(GetCos(degrees) * radius), y, float(GetSin(degrees) * radius) };
    }

    // A wall from a to b between heights bottom and top, bottom corners first.
    static std::array<SPoint, 4> Wall(const SPoint& a, const SPoint& b, float bottom, float top)
    {
        return { { { a[0], bottom, a[2] }, { b[0], bottom, b[2] }, { b[0], top, b[2] }, { a[0], top, a[2] } } };
    }
};

TEST_F(PrimSquaresWalls, SquareLooksChooseAngleColourBlendingDepthAndCount)
{
    struct SCase {
        float look;
        float subMode;
        int quads;
        bool ownAngle;
        std::uint32_t rgb;
        std::uint32_t destBlend;
        bool inFront;
    };
    const SCase cases[] = {
        { 100, 0, 2, true, 0xFFFFFF, 2, false },
        { 101, 0, 2, false, 0xFF0000, 2, false },
        { 102, 0, 1, false, 0xFFFF00, 2, false },
        { 110, 0, 1, true, 0xFFFFFF, 6, false },
        { 113, 0, 1, true, 0x0505FF, 2, true },
        { 114, 0, 1, true, 0x9B0505, 2, true },
        { 115, 0, 1, true, 0xFFFFFF, 2, false },
        { 4, 4.0f, 1, true, 0xFFFFFF, 2, false },
        { 4, 4.5f, 1, false, 0xFFFFFF, 2, false },
        { 0, 0, 1, true, 0xFFFFFF, 6, false },
        { 15, 0, 1, false, 0x23FF23, 2, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "look " << c.look << " sub-mode " << c.subMode);
        CEffectPrim& prim = Make(28);
        prim.m_scale = c.look;
        SPrimPart& part = Live(prim, 1);
        part.index = 40;
        part.param = 10;
        part.shortParam = 90; // fully breathed out: half-diagonal = param
        part.params[0] = -3;
        part.params[4] = c.subMode;
        part.alpha = 77;
        ASSERT_EQ(Draw(prim), c.quads);
        const int angle = c.ownAngle ? 40 : 23;
        ExpectQuadAt(prim, 0,
            { OnCircle(10, angle, -3), OnCircle(10, angle + 90, -3), OnCircle(10, angle + 180, -3),
                OnCircle(10, angle + 270, -3) });
        EXPECT_EQ(RgbOf(prim, 0), c.rgb);
        EXPECT_EQ(AlphaOf(prim, 0), 77);
        EXPECT_EQ(DestBlendOf(prim, 0), c.destBlend);
        EXPECT_EQ(prim.Triangle(0).vertex[0].z == 1e-9f, c.inFront);
    }
}

TEST_F(PrimSquaresWalls, SquareStepsTurnBreatheSpreadAndFade)
{
    // Kind 88: state 2 steps but is not drawn, state 0 and 128..255 do neither.
    CEffectPrim& flare = Make(88);
    for (const auto& [k, state] : { std::pair { 0, 2 }, { 1, 0 }, { 2, 200 }, { 3, 1 } }) {
        flare.m_part[std::size_t(k)].state = std::uint8_t(state);
        flare.m_part[std::size_t(k)].param = 1;
    }
    flare.m_scale = 113.0f;
    Step(flare, 12);
    EXPECT_EQ(flare.m_part[0].age, 12);
    EXPECT_EQ(flare.m_part[0].alpha, 10 * 6 - 2);
    EXPECT_NEAR(flare.m_part[0].param, std::pow(1.07, 12), 1e-4);
    EXPECT_EQ(flare.m_part[1].age, 0);
    EXPECT_EQ(flare.m_part[2].age, 0);
    EXPECT_EQ(flare.m_part[2].param, 1.0f);
    EXPECT_EQ(Draw(flare), 1); // part 3 only

    // Kind 161 fades both squares in its last 25 steps, live or not.
    CEffectPrim& pair = Make(161);
    pair.m_duration = 40;
    pair.m_part[0].alpha = 100;
    Live(pair, 1).alpha = 100;
    Step(pair, 15);
    EXPECT_EQ(pair.m_part[0].alpha, 100);
    Step(pair, 2);
    EXPECT_EQ(pair.m_part[0].alpha, 100 - 2 * 8);
    EXPECT_EQ(pair.m_part[1].alpha, 100 - 2 * 8);
    EXPECT_EQ(pair.m_part[1].shortParam, 17 * 3);

    // Kind 26 turns part 0 backwards with sub-mode 14, kind 39 by its sub-mode.
    CEffectPrim& turning = Make(26);
    Live(turning, 0).params[4] = 14.0f;
    Step(turning, 1);
    EXPECT_EQ(turning.m_part[0].index, 359);
    CEffectPrim& modes = Make(39);
    Live(modes, 0).params[4] = 10.0f;
    modes.m_part[0].index = 180;
    Live(modes, 1).params[4] = 4.0f;
    Step(modes, 1);
    EXPECT_NEAR(modes.m_part[0].param, 0.3, 1e-6);
    EXPECT_EQ(modes.m_part[1].index, 6);
    EXPECT_EQ(modes.m_part[1].shortParam, 3);

    // Kind 67 fades part 0 on odd ages.
    CEffectPrim& slow = Make(67);
    slow.m_part[0].alpha = 10;
    Step(slow, 5);
    EXPECT_EQ(slow.m_part[0].alpha, 7);
}

TEST_F(PrimSquaresWalls, Kind37FadesGrowsAndDrawsFourWallsAndATwoSidedFloor)
{
    CEffectPrim& box = Make(37);
    SPrimPart& part = Live(box, 0);
    part.alpha = -80; // runs out before age 30
    part.params[0] = 1;
    part.params[1] = 2;
    part.size = 4;
    Step(box, 10);
    EXPECT_EQ(part.alpha, 0);
    Step(box, 20);
    EXPECT_EQ(part.state, 1);
    EXPECT_EQ(part.age, 30);
    EXPECT_NEAR(part.params[0], 1 + 30 * 0.005, 1e-5);
    Step(box, 1);
    EXPECT_EQ(part.state, 0);

    CEffectPrim& drawn = Make(37);
    SPrimPart& lit = Live(drawn, 0);
    lit.alpha = 101;
    lit.index = 90;
    lit.params[0] = 1;
    lit.params[1] = 2;
    lit.params[2] = 5;
    ASSERT_EQ(Draw(drawn), 6);
    // The footprint turned by 90 degrees: rot(u, v) = (-v, u).
    const SPoint p0 { 2, -1, 1 }, p1 { 2, -1, -1 }, p2 { -2, -1, 1 }, p3 { -2, -1, -1 };
    EXPECT_NEAR(lit.quad.p[0][0], 2, 1e-5);
    ExpectQuadAt(drawn, 0, Wall(p2, p0, -1, -6));
    ExpectQuadAt(drawn, 1, Wall(p0, p1, -1, -6));
    ExpectQuadAt(drawn, 2, Wall(p1, p3, -1, -6));
    ExpectQuadAt(drawn, 3, Wall(p3, p2, -1, -6));
    ExpectQuadAt(drawn, 4, { p2, p0, p1, p3 });
    ExpectQuadAt(drawn, 5, { p3, p1, p0, p2 });
    EXPECT_EQ(DestBlendOf(drawn, 0), 6u);
    EXPECT_EQ(AlphaOf(drawn, 4), 50);
    EXPECT_EQ(DestBlendOf(drawn, 5), 2u);
}

TEST_F(PrimSquaresWalls, Kind64ColourModesRampAndPanels)
{
    struct SCase {
        float mode;
        int quads;
        std::uint32_t rgb;
        std::uint32_t destBlend;
    };
    // Mode 7 has no colour of its own: white additive, as mode 0.
    const SCase cases[] = { { 0, 4, 0xFFFFFF, 2 }, { 1, 4, 0xEBFFEB, 6 }, { 2, 6, 0x505050, 6 },
        { 4, 4, 0xFFFF00 | 100, 6 }, { 7, 4, 0xFFFFFF, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CEffectPrim& box = Make(64);
        SPrimPart& part = Live(box, 2);
        part.alpha = 200;
        part.params = { 1, 1, 3, c.mode, 100 };
        ASSERT_EQ(Draw(box), c.quads);
        EXPECT_EQ(RgbOf(box, 0), c.rgb);
        EXPECT_EQ(DestBlendOf(box, 0), c.destBlend);
        if (c.quads == 6) {
            EXPECT_EQ(AlphaOf(box, 4), 255);
            ExpectQuadAt(box, 4, Wall(part.quad.p[2], part.quad.p[1], -1, -4));
            ExpectQuadAt(box, 5, Wall(part.quad.p[0], part.quad.p[3], -1, -4));
        }
    }

    // Mode 4's blue climbs by 200 over 200 steps, taken as a byte, and comes back.
    CEffectPrim& ramp = Make(64);
    SPrimPart& part = Live(ramp, 0);
    part.alpha = 200;
    part.index = 10000; // hold time
    part.size = 2;
    part.params = { 1, 1, 0, 4, 100 };
    Step(ramp, 200);
    EXPECT_EQ(part.params[5], 200);
    ASSERT_EQ(Draw(ramp), 4);
    EXPECT_EQ(RgbOf(ramp, 0) & 0xFF, std::uint32_t(300 & 0xFF));
    Step(ramp, 1);
    EXPECT_EQ(part.params[6], 1);
    EXPECT_EQ(part.params[5], 200);
    Step(ramp, 201);
    EXPECT_EQ(part.params[6], 0);
    EXPECT_EQ(part.params[5], 0);
    EXPECT_EQ(part.spin, 402 % 360);
    EXPECT_NEAR(part.params[2], 2 * (0.65 + 0.35 * GetSin(42)), 1e-5);

    // A hold time of 0 fades from the first step.
    CEffectPrim& held = Make(64);
    Live(held, 0).alpha = 10;
    Step(held, 1);
    EXPECT_EQ(held.m_part[0].alpha, 8);
}

TEST_F(PrimSquaresWalls, Kind48StandsBetweenItsGroundPointsAndPulses)
{
    m_master.position = { 10, 0, 0 };
    CEffectPrim& wall = Make(48);
    SPrimPart& part = Live(wall, 0);
    part.alpha = 50;
    part.params[0] = 3;
    part.quad.p[0] = { 1, 7, 2 };
    part.quad.p[2] = { 4, 7, 6 };
    float lowest = 100;
    float highest = 0;
    for (int i = 0; i < 180; ++i) {
        Step(wall, 1);
        lowest = std::min(lowest, part.size);
        highest = std::max(highest, part.size);
    }
    EXPECT_NEAR(lowest, 10, 1e-4);
    EXPECT_NEAR(highest, 30, 1e-4);
    ASSERT_EQ(Draw(wall), 1);
    ExpectQuadAt(wall, 0, Wall({ 11, 0, 2 }, { 14, 0, 6 }, 0, -part.size));
    EXPECT_EQ(RgbOf(wall, 0), 0xFFFF64u);
    EXPECT_EQ(DestBlendOf(wall, 0), 2u);
}

TEST_F(PrimSquaresWalls, TheAreaOutlineRisesFadesAndRunsItsBand)
{
    CEffectPrim& area = Make(90);
    for (int k = 0; k < 4; ++k) {
        SPrimPart& part = Live(area, k);
        part.alpha = 100;
        part.size = 10;
        part.yaw = 3000;
        part.params = { 4, 4, 0, 3, 20 };
    }
    area.m_part[1].age = -5;
    area.m_part[1].params[2] = 7;
    // A move before step 200 starts no fade-out.
    Step(area, 2);
    m_master.position = { -1, 0, 0 };
    Step(area, 1);
    EXPECT_EQ(area.m_part[0].yaw, 3000);
    EXPECT_EQ(area.m_part[1].params[2], 7.0f); // a negative age changes nothing
    EXPECT_EQ(area.m_part[1].age, -2);
    EXPECT_NEAR(area.m_part[2].param, 1.5, 1e-6);
    Step(area, 300);
    EXPECT_EQ(area.m_part[0].params[2], 10.0f);
    // The master moves: the walls of a type-20 area sink to 0 in 18 steps.
    m_master.position = { 1, 0, 0 };
    Step(area, 1);
    EXPECT_EQ(area.m_part[0].yaw, 304);
    Step(area, 17);
    EXPECT_GT(area.m_part[0].params[2], 0.0f);
    Step(area, 1);
    EXPECT_NEAR(area.m_part[0].params[2], 0, 1e-6);

    // Type 0 fades between ages 2415 and 2505 whatever the master does, and the age stops at
    // 29000.
    CEffectPrim& timed = Make(90);
    SPrimPart& wall = Live(timed, 0);
    wall.size = 10;
    wall.yaw = 2001;
    wall.age = 2414;
    Step(timed, 1);
    EXPECT_NEAR(wall.params[2], 10, 1e-5);
    Step(timed, 45);
    EXPECT_NEAR(wall.params[2], 10 * GetSin(45), 1e-5);
    Step(timed, 45);
    EXPECT_NEAR(wall.params[2], 0, 1e-6);
    wall.age = 28999;
    Step(timed, 3);
    EXPECT_EQ(wall.age, 29000);
}

TEST_F(PrimSquaresWalls, AreaWallsAndBandsAreDrawnAlongTheBorder)
{
    CEffectPrim& area = Make(90);
    SPrimPart& walls = Live(area, 0);
    walls.alpha = 60;
    walls.params = { 4, 3, 5, 0, 12 };
    ASSERT_EQ(Draw(area), 4);
    const SPoint a { 4, -1, 3 }, b { 4, -1, -3 }, c { -4, -1, -3 }, d { -4, -1, 3 };
    ExpectQuadAt(area, 0, Wall(a, b, -1, -6));
    ExpectQuadAt(area, 2, Wall(c, d, -1, -6));
    ExpectQuadAt(area, 3, Wall(d, a, -1, -6));
    EXPECT_EQ(RgbOf(area, 0), 0x6464FAu);
    walls.state = 0;

    SPrimPart& band = Live(area, 2);
    band.alpha = 60;
    band.params = { 4, 4, 5, 3, 0 };
    band.param = 2; // on the first side, 2 to 5 of its 0..8
    ASSERT_EQ(Draw(area), 1);
    ExpectQuadAt(area, 0, Wall({ 4, 0, 2 }, { 4, 0, -1 }, -1, -6));
    EXPECT_EQ(RgbOf(area, 0), 0x96FA96u);
    // Crossing a corner: the rest of the side and the start of the next.
    band.param = 7;
    ASSERT_EQ(Draw(area), 2);
    ExpectQuadAt(area, 0, Wall({ 4, 0, -3 }, { 4, 0, -4 }, -1, -6));
    ExpectQuadAt(area, 1, Wall({ 4, 0, -4 }, { 2, 0, -4 }, -1, -6));
    // From the last side over the first corner.
    band.param = 31;
    ASSERT_EQ(Draw(area), 2);
    ExpectQuadAt(area, 0, Wall({ 3, 0, 4 }, { 4, 0, 4 }, -1, -6));
    ExpectQuadAt(area, 1, Wall({ 4, 0, 4 }, { 4, 0, 2 }, -1, -6));
    // A band longer than a side still shows two pieces.
    band.param = 6;
    band.params[3] = 20;
    EXPECT_EQ(Draw(area), 2);
    // A position that is no number picks no side out of range.
    band.param = std::numeric_limits<float>::quiet_NaN();
    EXPECT_LE(Draw(area), 2);
}
