// The beam from the master to an actor and the tiled shield before the owner.
#include "partprimfixture.h"

#include "3dlib/trigtables.h"

class PrimBeamShield : public PartPrimFixture {
protected:
    // A live beam of radius 1 aimed by the exact id (or by the float when aid is 0).
    SPrimPart& Beam(CEffectPrim& prim, std::uint32_t aid, float idAsFloat = 0, float mode = 0)
    {
        SPrimPart& part = Live(prim, 0);
        prim.SetPartTargetId(0, aid);
        part.params[0] = idAsFloat;
        part.params[4] = mode;
        part.size = 1;
        part.alpha = 100;
        return part;
    }

    // The beam's ring offset at ring angle b for a cross direction and radius.
    static SPoint RingOffset(int cross, int b, float radius)
    {
        return { GetCos(cross) * GetCos(b) * radius, GetSin(b) * radius, GetSin(cross) * GetCos(b) * radius };
    }
};

TEST_F(PrimBeamShield, TheBeamFindsItsTargetByTheExactId)
{
    m_env.ownAid = 7;
    m_env.AddActor(7).pos = { 10, 0, 0 };
    m_env.AddActor(16777217).pos = { 1, 0, 0 };
    m_env.AddActor(16777216).pos = { 2, 0, 0 };
    m_env.AddActor(30).pos = { 3, 0, 3 };

    // The own id, carried as a float, attaches to the player (no other actor of that id).
    CEffectPrim& toPlayer = Make(38);
    Beam(toPlayer, 0, 7.0f);
    Step(toPlayer, 1);
    EXPECT_EQ(toPlayer.m_part[0].quad.p[3], (SPoint { 10, -8, 0 }));

    // Above 2^24 a float cannot tell the two apart; the exact id can.
    CEffectPrim& exact = Make(38);
    Beam(exact, 16777217, 16777217.0f);
    Step(exact, 1);
    EXPECT_EQ(exact.m_part[0].quad.p[3], (SPoint { 1, -8, 0 }));

    // The start follows the master, 8 above it.
    m_master.position = { 4, -2, 4 };
    CEffectPrim& moving = Make(38);
    Beam(moving, 30);
    Step(moving, 1);
    EXPECT_EQ(moving.m_part[0].quad.p[1], (SPoint { 4, -10, 4 }));
    EXPECT_EQ(moving.m_part[0].quad.p[3], (SPoint { 3, -8, 3 }));
    m_env.actors[30].pos = { 6, 0, 6 };
    Step(moving, 1);
    EXPECT_EQ(moving.m_part[0].quad.p[3], (SPoint { 6, -8, 6 }));

    // A target that is gone switches the beam off for good, as do ids of 0 or below.
    m_env.actors.erase(30);
    Step(moving, 1);
    EXPECT_EQ(moving.m_part[0].state, 0);
    EXPECT_EQ(moving.m_part[0].alpha, 0);
    m_env.AddActor(30);
    Step(moving, 1);
    EXPECT_EQ(moving.m_part[0].state, 0);
    EXPECT_EQ(Draw(moving), 0);
    for (const float id : { 0.0f, -7.0f }) {
        CEffectPrim& none = Make(38);
        Beam(none, 0, id);
        Step(none, 1);
        EXPECT_EQ(none.m_part[0].state, 0) << id;
    }
}

TEST_F(PrimBeamShield, TheBeamGrowsOutThenSpansTheWholeWay)
{
    m_env.AddActor(5).pos = { 100, 0, 0 };
    CEffectPrim& beam = Make(38);
    Beam(beam, 5);
    Step(beam, 1);
    ASSERT_EQ(Draw(beam), 20);
    // Start to end runs along +x, so g = 180 and the cross direction is 270.
    const SPoint start { 0, -8, 0 };
    const float reach = 100 * GetSin(6);
    EXPECT_NEAR(reach, 10.45, 0.01);
    const SPoint far { reach, -8, 0 };
    ExpectQuadAt(beam, 0,
        { PointSum(start, RingOffset(270, 0, 1)), PointSum(start, RingOffset(270, 36, 1)),
            PointSum(far, RingOffset(270, 36, 1)), PointSum(far, RingOffset(270, 0, 1)) });
    ExpectCornerAt(beam, 10, 3, PointSum(far, RingOffset(270, 0, 2))); // the halo
    Step(beam, 14);
    ASSERT_EQ(Draw(beam), 20);
    ExpectCornerAt(beam, 0, 3, PointSum({ 100, -8, 0 }, RingOffset(270, 0, 1)));

    // Start and end at the same x-z: the direction of a zero vector, 180.
    CEffectPrim& upright = Make(38);
    m_env.actors[5].pos = { 0, -30, 0 };
    Beam(upright, 5);
    Step(upright, 15);
    ASSERT_EQ(Draw(upright), 20);
    ExpectCornerAt(upright, 0, 3, PointSum({ 0, -38, 0 }, RingOffset(270, 0, 1)));
}

TEST_F(PrimBeamShield, BeamModesColourFadeAndSwell)
{
    struct SCase {
        float mode;
        std::uint32_t coreRgb, haloRgb;
        int coreAlpha, haloAlpha;
        std::uint32_t destBlend;
    };
    // The halo's 2 x alpha saturates at 255.
    const SCase cases[] = { { 2, 0x006496, 0xFF3200, 200, 255, 2 }, { 3, 0xFF59B6, 0xFF59B6, 200, 255, 2 },
        { 4, 0x323232, 0x323232, 100, 100, 6 }, { 9, 0xFFFF00, 0x0000FF, 200, 255, 2 } };
    m_env.AddActor(5).pos = { 10, 0, 0 };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CEffectPrim& beam = Make(38);
        Beam(beam, 5, 0, c.mode);
        Step(beam, 1);
        beam.m_part[0].alpha = 200;
        ASSERT_EQ(Draw(beam), 20);
        EXPECT_EQ(RgbOf(beam, 0), c.coreRgb);
        EXPECT_EQ(RgbOf(beam, 10), c.haloRgb);
        EXPECT_EQ(AlphaOf(beam, 0), c.coreAlpha);
        EXPECT_EQ(AlphaOf(beam, 10), c.haloAlpha);
        EXPECT_EQ(DestBlendOf(beam, 0), c.destBlend);
    }

    CEffectPrim& fading = Make(38);
    Beam(fading, 5, 0, 2).alpha = 0;
    Step(fading, 45);
    EXPECT_EQ(fading.m_part[0].alpha, 19 * 6 - 5 * 3);
    CEffectPrim& swelling = Make(38);
    Beam(swelling, 5, 0, 3);
    Step(swelling, 2);
    EXPECT_NEAR(swelling.m_part[0].size, 1 + 0.005 * (GetSin(1) + GetSin(2)), 1e-6);
    EXPECT_EQ(swelling.m_part[0].alpha, 102);
    // Other modes flicker by 2 with a period of 10, unclamped.
    CEffectPrim& flicker = Make(38);
    Beam(flicker, 5).alpha = 0;
    Step(flicker, 4);
    EXPECT_EQ(flicker.m_part[0].alpha, 8);
    Step(flicker, 5);
    EXPECT_EQ(flicker.m_part[0].alpha, -2);
}

TEST_F(PrimBeamShield, TheShieldFacesTheOwnerOrSpins)
{
    CGameObject owner;
    m_master.owner = &owner;
    m_env.owners[&owner] = 50;
    m_env.AddActor(50).facingDegrees = 180;
    CEffectPrim& shield = Make(61);
    SPrimPart& facing = Live(shield, 0);
    SPrimPart& spinning = Live(shield, 1);
    spinning.bytes[0] = 1;
    Step(shield, 1);
    EXPECT_EQ(facing.index, 90);
    EXPECT_EQ(spinning.index, 90); // its first step still takes the facing
    m_env.actors[50].facingDegrees = 0;
    Step(shield, 3);
    EXPECT_EQ(facing.index, 270);
    EXPECT_EQ(spinning.index, 120);
    EXPECT_EQ(facing.alpha, 80);

    // Without an owner the facing stays.
    m_master.owner = nullptr;
    Step(shield, 1);
    EXPECT_EQ(facing.index, 270);

    // After age 26 the outer layer drifts out while the shield fades.
    Step(shield, 23);
    EXPECT_EQ(facing.age, 28);
    EXPECT_NEAR(facing.params[0], 0.2, 1e-6);
    EXPECT_EQ(facing.alpha, 100 - 12);
}

TEST_F(PrimBeamShield, TheShieldDrawsFortyFiveTilesPerPartEvenUnseen)
{
    CEffectPrim& shield = Make(61);
    for (const int k : { 0, 2 }) {
        SPrimPart& part = Live(shield, k);
        part.alpha = 0;
        part.size = 5;
        part.index = 90;
        part.bytes[0] = 3;
    }
    ASSERT_EQ(Draw(shield), 90);
    EXPECT_EQ(AlphaOf(shield, 0), 0);
    // Middle row, middle column (azimuth 90): tiles 6 across; the inner layer 2 lower.
    const auto tile = [](const SPoint& c) {
        return std::array<SPoint, 4> { PointSum(c, { 3, 3, 0 }), PointSum(c, { -3, 3, 0 }), PointSum(c, { -3, -3, 0 }),
            PointSum(c, { 3, -3, 0 }) };
    };
    const int middle = (1 * 5 + 2) * 3;
    ExpectQuadAt(shield, middle, tile({ 0, -7, 5 }));
    ExpectQuadAt(shield, middle + 1, tile({ 0, -5, 5.2f }));
    ExpectQuadAt(shield, middle + 2, tile({ 0, -5, 5.4f }));
    EXPECT_EQ(shield.m_part[0].param, 2.0f); // the last row drawn has tiles 4 across
    // Look 3: the outer layer alpha-blended from the second texture.
    EXPECT_EQ(RgbOf(shield, middle), 0xFF6400u);
    EXPECT_EQ(DestBlendOf(shield, middle), 2u);
    EXPECT_EQ(DestBlendOf(shield, middle + 2), 6u);
    EXPECT_EQ(shield.Triangle(2 * (middle + 2)).texture, m_textures[1].get());
    EXPECT_EQ(shield.Triangle(2 * middle).texture, m_textures[0].get());
}
