// The twinkling sparks around the owner: the step shared by kinds 35 and 99, the spark draw and
// the three-pass glow.
#include "facingfixture.h"

#include "3dlib/trigtables.h"
#include "effect/support/scopedeffectrandom.h"

class PrimSparks : public FacingFixture {
protected:
    // One live part whose four sparks have the angles and slots given, brightness 100.
    CEffectPrim& MakeSparks(int kind, const std::array<int, 4>& angles, const std::array<int, 4>& slots)
    {
        auto& prim = Make(kind, 5);
        SPrimPart& part = prim.m_part[0];
        part.state = 1;
        part.param = 2;
        for (std::size_t j = 0; j < 4; ++j) {
            part.params[4 * j + 1] = 100;
            part.params[4 * j + 2] = float(slots[j]);
            part.params[4 * j + 3] = float(angles[j]);
        }
        return prim;
    }

    void RenderUnturned()
    {
        m_prim->m_part[0].yaw = 0;
        m_prim->m_part[1].yaw = 0;
        m_prim->Render(m_view);
    }

    // Corner P1 or P2 of a spark at an angle, at size s, with a height.
    static std::array<float, 3> SparkCorner(int angle, int cornerDegrees, float s, float y)
    {
        return { 4 * GetCos(angle) + GetCos(cornerDegrees) * s, y, 4 * GetSin(angle) + GetSin(cornerDegrees) * s };
    }
};

TEST_F(PrimSparks, FrontAndBehindChooseTheCornerOrderBySlot)
{
    auto& prim = MakeSparks(35, { 75, 75, 0, 0 }, { 0, 1, 0, 1 });
    prim.m_part[0].quad.p[2][1] = -5;
    prim.m_part[0].params[20] = 2; // the mount offset lowers every corner
    RenderUnturned();
    ASSERT_EQ(Quads(), 4);
    EXPECT_TRUE(CornerAt(0, 0, SparkCorner(75, 135, 2, -7))); // behind, slot 0: mirrored
    EXPECT_TRUE(CornerAt(1, 0, SparkCorner(75, 45, 2, -2)));  // behind, slot 1: straight
    EXPECT_TRUE(CornerAt(2, 0, SparkCorner(0, 45, 2, -2)));   // in front, slot 0: straight
    EXPECT_TRUE(CornerAt(3, 0, SparkCorner(0, 135, 2, -2)));  // in front, slot 1: mirrored
    EXPECT_EQ(Alpha(0), 100u);
    EXPECT_EQ(m_prim->Triangle(0).destBlend, 2u);
    EXPECT_EQ(m_prim->Triangle(0).texture, m_textures[0].get());
    EXPECT_EQ(m_prim->Triangle(2).texture, m_textures[1].get());
}

TEST_F(PrimSparks, RedFlagCarriesToLaterParts)
{
    auto& prim = MakeSparks(35, { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    for (std::size_t k = 1; k < 4; ++k) {
        prim.m_part[k] = prim.m_part[0];
    }
    prim.m_part[2].bytes[4] = 1;
    RenderUnturned();
    ASSERT_EQ(Quads(), 16);
    EXPECT_EQ(Color(0) & 0xFFFFFFu, 0x6464FFu);
    EXPECT_EQ(Color(4) & 0xFFFFFFu, 0x6464FFu);
    EXPECT_EQ(Color(8) & 0xFFFFFFu, 0xFF1414u);
    EXPECT_EQ(Color(12) & 0xFFFFFFu, 0xFF1414u);
}

TEST_F(PrimSparks, GlowDrawsThreePassesCappedByAge)
{
    auto& prim = MakeSparks(99, { 0, 0, 0, 0 }, { 0, 0, 0, 0 });
    prim.m_part[0].age = 2;
    RenderUnturned();
    ASSERT_EQ(Quads(), 12);
    EXPECT_EQ(Alpha(0), 2u);
    EXPECT_EQ(Color(0) & 0xFFFFFFu, 0x6464FFu);
    EXPECT_EQ(Color(4) & 0xFFFFFFu, 0x000078u);
    EXPECT_TRUE(CornerAt(0, 0, SparkCorner(0, 45, 2.0f, 0)));
    EXPECT_TRUE(CornerAt(4, 0, SparkCorner(0, 45, 2.4f, 0)));
    EXPECT_TRUE(CornerAt(8, 0, SparkCorner(0, 45, 4.0f, 0)));
    prim.m_part[0].bytes[4] = 1;
    prim.m_part[0].age = 500;
    RenderUnturned();
    EXPECT_EQ(Alpha(0), 100u);
    EXPECT_EQ(Color(8) & 0xFFFFFFu, 0x1E1E14u);
}

TEST_F(PrimSparks, SparksShineFadeAndRestartWithTheMountOffset)
{
    CRenderObject owner;
    m_master.owner = &owner;
    auto& prim = Make(35, 5);
    SPrimPart& part = prim.m_part[0];
    part.state = 1;
    part.params[20] = 1.5f;
    Steps(1);
    EXPECT_EQ(part.params[20], 1.5f); // no actor behind the owner: kept
    m_env.owners[&owner] = 7;
    m_env.AddActor(7).mountHeight = 6;
    Steps(8);
    EXPECT_EQ(part.params[1], 225.0f);
    EXPECT_EQ(part.params[20], 6.0f);
    Steps(17);
    EXPECT_EQ(part.params[1], 225.0f - 17 * 12);
    ScopedEffectRandom random({ 90, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    Steps(1);
    EXPECT_EQ(part.params[0], 0.0f);
    EXPECT_EQ(part.params[1], 0.0f);
    EXPECT_EQ(part.params[2], 3.0f);
    EXPECT_EQ(part.params[3], 90.0f);
    EXPECT_EQ(part.quad.p[2][1], -7.0f);
}
