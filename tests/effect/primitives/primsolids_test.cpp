// The textured solids: spike (9, 117), spiral ribbon (10, 11), disc ring (12), cone band (13)
// and sphere (14).
#include "primfixture.h"

#include "effect/support/scopedeffectrandom.h"

#include <limits>

// Launches one solid at a time, writes its fields by hand, steps it with OnProcess and reads the
// fields back, or renders it and reads its triangle records. Expected corners are given as world
// points and sent through CEffectPrim::MakeVertex with the same view, so the tests compare
// projected positions. The fixture owns a single primitive: Make replaces it, Steps acts on the
// latest one, and the texture it draws with has to outlive it.
class PrimSolids : public PrimFixture {
protected:
    void TearDown() override
    {
        // The primitive was handed a raw pointer to the texture, so it is destroyed first.
        m_prim.reset();
        m_texture.reset();
        PrimFixture::TearDown();
    }

    // Destroys the previous primitive, so a reference from an earlier call must not be used after
    // the next one.
    CEffectPrim& Make(int kind)
    {
        m_prim = Launch(kind);
        m_prim->m_duration = 1000;
        m_prim->SetTextures({ m_texture.get() });
        return *m_prim;
    }

    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) {
            // A primitive that ends early fails here, but the fatal assertion leaves just this
            // helper, not the test that called it.
            ASSERT_TRUE(m_prim->OnProcess());
        }
    }

    std::unique_ptr<CTexture> m_texture = MakeTexture();
    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimSolids, SpikeStopsAndMovesOffWithoutFading)
{
    auto& spike = Make(9);
    spike.m_flags = 1 | 2;
    spike.m_duration = 40;
    spike.m_stepParam = 4;
    spike.m_speed = 1;
    spike.m_alphaSpeed = -5;
    spike.m_redSpeed = 3;
    spike.m_pendingVec = { 0, 2, 0 };
    Steps(5);
    // The fifth step runs on counter 4, equal to m_stepParam: it still moves by 1 and then clears
    // the speed.
    EXPECT_EQ(spike.m_speed, 0.0f);
    EXPECT_EQ(spike.m_pos[2], 5.0f); // 1 a step on counters 0..4, then stopped
    Steps(6); // counter 10 = duration - 30: moves off
    EXPECT_EQ(spike.m_speed, 2.0f);
    // Alpha starts at 254, as the keyed case below shows with 254 - 2 * 4 = 246, so the -5 set
    // above had no effect in eleven steps.
    EXPECT_EQ(spike.m_alpha, 254.0f);
    EXPECT_EQ(spike.m_red, 255);

    auto& keyed = Make(9);
    // A key frame of 0 makes the very first step take the pending speed and acceleration, and here
    // the alpha speed does apply.
    keyed.m_keyFrame = 0;
    keyed.m_pendingSpeed = 2;
    keyed.m_pendingAccel = 1;
    keyed.m_alphaSpeed = -4;
    Steps(2);
    EXPECT_EQ(keyed.m_speed, 4.0f); // 2 + 1, then + 1
    EXPECT_EQ(keyed.m_alpha, 246.0f);
}

TEST_F(PrimSolids, ThrustingSpikeChangesSpeedTwiceInSixSteps)
{
    auto& spike = Make(117);
    spike.m_pendingSpeed = -0.5f;
    spike.m_pendingAccel = 0;
    std::vector<float> speeds;
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(spike.OnProcess());
        speeds.push_back(spike.m_speed);
    }
    // From index 2 on the pattern repeats every six steps: three at the pending speed -0.5, then
    // three climbing by 0.01 from 1.19. Index 8 matches index 2 and index 11 matches index 5.
    const std::vector<float> expected { 0, 0, -0.5f, -0.5f, -0.5f, 1.19f, 1.2f, 1.21f, -0.5f, -0.5f, -0.5f, 1.19f };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(speeds[i], expected[i], 1e-5) << i;
    }
    // Counter 551 is 6 * 91 + 5, where the pattern above would switch to 1.19. From 550 it no
    // longer does: the speed runs -0.25, 0, 0.25.
    spike.m_counter = 550;
    spike.m_pendingAccel = 0.25f;
    Steps(3);
    EXPECT_NEAR(spike.m_speed, -0.5f + 3 * 0.25f, 1e-5); // the pending pair once more, then accelerating
}

TEST_F(PrimSolids, PyramidFacesAndFlickeringLook)
{
    auto& spike = Make(9);
    spike.m_scale = 2;
    spike.m_height = 5;
    spike.Render(m_view);
    ASSERT_EQ(spike.TrianglesUsed(), 4);
    // The scale is half the side of the base, which puts a corner at (2, 2, 0), and the height
    // places the apex on the z axis.
    const auto apex = CEffectPrim::MakeVertex(m_view, { 0, 0, 5 });
    const auto corner = CEffectPrim::MakeVertex(m_view, { 2, 2, 0 });
    EXPECT_NEAR(spike.Triangle(3).vertex[1].x, apex.x, 1e-4);
    EXPECT_NEAR(spike.Triangle(3).vertex[0].y, corner.y, 1e-4);
    // Each face takes a fifth of the texture's width, so face 3 runs from 3 * 0.2 to 4 * 0.2.
    EXPECT_FLOAT_EQ(spike.Triangle(3).vertex[0].u, 0.6f);
    EXPECT_FLOAT_EQ(spike.Triangle(3).vertex[2].u, 0.8f);
    EXPECT_EQ(spike.Triangle(3).destBlend, 6u);

    spike.m_part[0].bytes[0] = 3;
    // Scripted draws make the flickering colour predictable; the script must stay in scope during
    // Render, which picks the colour.
    ScopedEffectRandom random({ 4, 10 });
    spike.Render(m_view);
    EXPECT_EQ(spike.m_color, 0xFF2C32FFu); // red 44, green 50, blue 255
    EXPECT_EQ(spike.Triangle(0).destBlend, 2u);
    EXPECT_EQ(spike.Triangle(0).vertex[0].diffuse, 0xFF2C32FFu);
}

TEST_F(PrimSolids, RibbonTrailKeepsTheLastQuads)
{
    for (const int kind : { 10, 11 }) {
        auto& ribbon = Make(kind);
        ribbon.m_instanceCount = 50;
        ribbon.m_radius = 10;
        ribbon.m_angleSpeed = 10;
        ribbon.m_heightSpeed = -1;
        ribbon.m_scale = 4;
        // Ten steps more than there are records, so the ten oldest steps have dropped out of the
        // trail.
        Steps(60);
        ribbon.Render(m_view);
        ASSERT_EQ(ribbon.TrianglesUsed(), 100) << kind;
        // Record 0 holds the newest step (angle 590 = 230), record 49 the step of angle 100.
        const auto newest = CEffectPrim::MakeVertex(m_view, { GetSin(230) * 10, -59, -GetCos(230) * 10 });
        const auto oldest = CEffectPrim::MakeVertex(m_view, { GetSin(100) * 10, -10, -GetCos(100) * 10 });
        EXPECT_NEAR(ribbon.Triangle(0).vertex[0].x, newest.x, 1e-3) << kind;
        EXPECT_NEAR(ribbon.Triangle(0).vertex[0].y, newest.y, 1e-3) << kind;
        // Two triangles per record make triangle 98 the start of record 49, which is step 59 - 49
        // = 10: angle 100, height -10.
        EXPECT_NEAR(ribbon.Triangle(98).vertex[0].x, oldest.x, 1e-3) << kind;
        EXPECT_NEAR(ribbon.Triangle(98).vertex[0].y, oldest.y, 1e-3) << kind;
    }
}

TEST_F(PrimSolids, DiscRingAndItsRecordBudget)
{
    auto& disc = Make(12);
    disc.m_flags = 1;
    disc.m_radiusSpeed = 10;
    Steps(1);
    EXPECT_EQ(disc.m_scale, 10.0f); // a full disc
    disc.Render(m_view);
    ASSERT_EQ(disc.TrianglesUsed(), 20);
    const auto centre = CEffectPrim::MakeVertex(m_view, { 0, 0, 0 });
    EXPECT_NEAR(disc.Triangle(0).vertex[0].x, centre.x, 1e-4); // inner radius 0
    EXPECT_EQ(disc.Triangle(0).vertex[0].v, 1.0f);
    // Two triangles per segment put triangle 6 in segment 3 and triangle 8 in segment 4. The
    // texture repeats every four segments, so u is 3 * 0.25 and then 0 again.
    EXPECT_EQ(disc.Triangle(6).vertex[0].u, 0.75f);
    EXPECT_EQ(disc.Triangle(8).vertex[0].u, 0.0f);

    auto& ring = Make(12);
    ring.m_valueB = 3;
    ring.m_radiusSpeed = 10;
    ring.m_instanceCount = 50;
    Steps(1);
    ring.SetupInstances();
    EXPECT_EQ(ring.m_scale, 3.0f);
    ring.Render(m_view);
    // 50 instances of 20 triangles would need 1000 records; drawing stops at the budget of 512.
    EXPECT_EQ(ring.TrianglesUsed(), 512); // 1000 asked for
    // A segment angle of 0 would never get round the circle, so nothing is drawn.
    ring.m_segmentAngle = 0;
    ring.Render(m_view);
    EXPECT_EQ(ring.TrianglesUsed(), 0);
}

TEST_F(PrimSolids, ConeBandTurnsTwiceItsSpeedAndClosesItsTop)
{
    auto& cone = Make(13);
    cone.m_angleSpeed = 5;
    cone.m_flags = 1;
    cone.m_duration = 9;
    cone.m_fadeOutFrame = 4;
    cone.m_valueC = 10;
    cone.m_valueB = 6;
    cone.m_heightSpeed = 30;
    cone.m_heightMax = 50;
    Steps(3);
    // Three steps of twice the speed: 3 * 2 * 5. The height would reach 60 on the second step and
    // is held at its maximum of 50.
    EXPECT_EQ(cone.m_angle, 30.0f);
    EXPECT_EQ(cone.m_height, 50.0f);
    Steps(2); // counter 4: the top closes over the 6 steps left
    // Counters 4 to 9, both included, are the six steps that bring the top radius from 10 to 0.
    EXPECT_FLOAT_EQ(cone.m_valueCSpeed, -10.0f / 6.0f);

    // Clears the turn and placement left by the steps, so that the first bottom corner lies at (6,
    // 0, 0).
    cone.m_angle = 0;
    cone.m_pitch = 0;
    cone.m_matrix.MakeIdentity();
    cone.m_pos = { 0, 0, 0 };
    cone.m_height = 20;
    cone.Render(m_view);
    ASSERT_EQ(cone.TrianglesUsed(), 20);
    const auto bottom = CEffectPrim::MakeVertex(m_view, { 6, 0, 0 });
    // The top radius is read from the primitive because the closing has begun; up is negative y.
    const auto top = CEffectPrim::MakeVertex(m_view, { cone.m_valueC, -20, 0 });
    EXPECT_NEAR(cone.Triangle(0).vertex[0].x, bottom.x, 1e-4);
    EXPECT_NEAR(cone.Triangle(0).vertex[1].y, top.y, 1e-4);
    EXPECT_EQ(cone.Triangle(0).vertex[1].v, 0.0f);
}

TEST_F(PrimSolids, SphereCountsAndBudget)
{
    auto& sphere = Make(14);
    sphere.m_radiusSpeed = 10;
    sphere.m_angleSpeed = 3;
    Steps(1);
    EXPECT_EQ(sphere.m_angle, 3.0f);
    struct SCase {
        float segment;
        int records;
    };
    // At 36 degrees there are 10 segments round and 5 from pole to pole, with two triangles each:
    // 100. At 10 degrees 36 * 18 * 2 = 1296 is cut to 512. Zero, negative and infinite angles draw
    // nothing.
    for (const SCase c : { SCase { 36, 100 }, SCase { 10, 512 }, SCase { 0, 0 }, SCase { -36, 0 },
             SCase { std::numeric_limits<float>::infinity(), 0 } }) {
        sphere.m_segmentAngle = c.segment;
        sphere.Render(m_view);
        EXPECT_EQ(sphere.TrianglesUsed(), c.records) << c.segment;
    }
    // The loop ended on an infinite angle, which draws nothing.
    sphere.m_segmentAngle = 36;
    sphere.Render(m_view);
    // The first patch's corner A lies at latitude -90: straight along the pole.
    const auto pole = CEffectPrim::MakeVertex(m_view, { 0, 10, 0 });
    const auto& a = sphere.Triangle(0).vertex[0];
    EXPECT_NEAR(std::abs(a.y - pole.y) + std::abs(a.x - pole.x), 0, 1e-3);
    // One patch spans a fifth of the way between the poles and a tenth of the circle.
    EXPECT_FLOAT_EQ(sphere.Triangle(0).vertex[1].v, 0.2f);
    EXPECT_FLOAT_EQ(sphere.Triangle(0).vertex[2].u, 0.1f);
}
