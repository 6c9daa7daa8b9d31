// The kinds no recipe launches: the carried point (18), the falling marker line (20) and the
// distance-scaled card (22).
#include "primfixture.h"


// Launches each kind through the fixture, steps it with OnProcess and draws it with Render, then
// reads back positions, flags and triangles. World y grows downwards here, so a negative y is up.
// The primitives take their surroundings from m_master and m_env, which a test fills in before
// stepping, and some write results back there, such as the tracked point and the ground hits. Each
// launch replaces m_prim, so a reference from an earlier Card call is dead after the next one.
class PrimMarkers : public PrimFixture {
protected:
    void TearDown() override
    {
        // The primitive was given a raw pointer to the texture, so it goes first; both go before
        // the base class tears down.
        m_prim.reset();
        m_texture.reset();
        PrimFixture::TearDown();
    }

    CEffectPrim& Card(std::uint32_t flags)
    {
        m_prim = Launch(22);
        m_prim->SetTextures({ m_texture.get() });
        m_prim->m_flags = flags;
        return *m_prim;
    }

    std::unique_ptr<CTexture> m_texture = MakeTexture();
    std::unique_ptr<CEffectPrim> m_prim;
};

TEST_F(PrimMarkers, TheMarkerLineFallsAndPointsTenUnitsUp)
{
    m_master.position = { 0, -50, 0 };
    m_prim = Launch(20);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(m_prim->OnProcess());
    }
    // Four steps of 5 bring it from -50 to -30.
    EXPECT_EQ(m_prim->m_pos[1], -30.0f);
    m_prim->Render(m_view);
    ASSERT_EQ(m_prim->TrianglesUsed(), 1);
    const auto& line = m_prim->Triangle(0);
    const auto foot = CEffectPrim::MakeVertex(m_view, m_prim->m_pos);
    const auto top = CEffectPrim::MakeVertex(m_view, { 0, -40, 0 });
    EXPECT_NEAR(line.vertex[0].y, foot.y, 1e-4);
    // The triangle is a sliver: its second corner lies one pixel to the right of the foot.
    EXPECT_NEAR(line.vertex[1].x, foot.x + 1, 1e-4);
    EXPECT_NEAR(line.vertex[2].y, top.y, 1e-4);
    EXPECT_EQ(line.vertex[0].diffuse, 0x9CFFFFFFu);
    EXPECT_EQ(line.vertex[2].diffuse, 0x9BFFFFFFu);
    EXPECT_EQ(line.vertex[1].rhw, 0.999999f);
    EXPECT_EQ(line.texture, nullptr);
    EXPECT_EQ(QueuedTriangles(), 1u);
}

TEST_F(PrimMarkers, TheCarriedPointMovesAlongItsTurnedDirection)
{
    m_master.position = { 100, 0, 0 };
    m_prim = Launch(18);
    m_prim->m_baseOffset = { 0, -10, 0 };
    m_prim->m_speed = 2;
    m_prim->m_pitch = 90; // "up" (-y) turned onto +z
    m_prim->m_heightSpeed = 60;
    ASSERT_TRUE(m_prim->OnProcess());
    EXPECT_NEAR(m_prim->m_pos[0], 100, 1e-4);
    EXPECT_NEAR(m_prim->m_pos[1], -10, 1e-4);
    // All of the 2 units went into z, which is why y still shows the bare base offset; the sign of
    // the turn is left open.
    EXPECT_NEAR(std::abs(m_prim->m_pos[2]), 2, 1e-4);
    ASSERT_TRUE(m_prim->OnProcess());
    EXPECT_EQ(m_prim->m_height, 100.0f); // capped at m_heightMax
    m_prim->Render(m_view);
    EXPECT_EQ(m_prim->TrianglesUsed(), 0);
}

TEST_F(PrimMarkers, TheCardHomesOnTheTrackedPointAndWritesItsPoint)
{
    auto& homing = Card(0x400 | 0x100);
    m_master.trackedPoint = { 10, 0, 0 };
    homing.m_vec = { 1, 0, 0 };
    int steps = 0;
    // Arrival within 3 units makes OnProcess return false, unlike the plane quad, which stands on.
    // The bound of 50 stops a card that never arrives.
    while (homing.OnProcess()) {
        ++steps;
        ASSERT_LT(steps, 50);
    }
    EXPECT_EQ(homing.m_arrived, 1);
    EXPECT_LE(homing.GetDistance(10, 0), 3.0f);

    auto& writer = Card(0x10 | 0x100);
    writer.m_baseOffset = { 0, -5, 0 };
    writer.m_vec = { 0, 0, 2 };
    ASSERT_TRUE(writer.OnProcess());
    EXPECT_EQ(m_master.trackedPoint, (std::array<float, 3> { 0, -5, 2 }));
}

TEST_F(PrimMarkers, TheCardStopsOnTheGroundAndEndsTwentyFiveStepsLater)
{
    auto& card = Card(0x4 | 0x100);
    // Long enough that only the ground hit can explain the 25 steps counted below.
    card.m_duration = 1000;
    card.m_vec = { 0, 1, 0 };
    card.m_speed = 3;
    m_env.groundHeight = 2.5f;
    int steps = 0;
    while (card.m_flags & 0x4) {
        ASSERT_TRUE(card.OnProcess());
        ++steps;
    }
    // y goes 1, 2, 3 and first passes 2.5 in the third step.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(m_master.groundHits, 1);
    EXPECT_EQ(card.m_speed, 0.0f);
    EXPECT_EQ(StepsLived(card), 25);
}

TEST_F(PrimMarkers, TheCardsSlowColourAndHeightFlip)
{
    auto& slow = Card(0x800);
    slow.m_red = 254;
    slow.m_green = 0;
    slow.m_greenSpeed = 1;
    slow.m_colorStepPeriod = 5;
    std::vector<int> greens;
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(slow.OnProcess());
        greens.push_back(slow.m_green);
    }
    // With a period of 5 the green moves only in the fifth and the tenth step.
    EXPECT_EQ(greens, (std::vector<int> { 0, 0, 0, 0, 1, 1, 1, 1, 1, 2 }));

    auto& flip = Card(0x20);
    flip.m_heightSpeed = 1;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(flip.OnProcess());
    }
    EXPECT_EQ(flip.m_heightSpeed, 1.0f); // period 0: never flips

    auto& flipping = Card(0x20);
    flipping.m_flipPeriod = 2;
    flipping.m_heightSpeed = 1;
    ASSERT_TRUE(flipping.OnProcess()); // counter 0: flipped
    EXPECT_EQ(flipping.m_heightSpeed, -1.0f);
}

TEST_F(PrimMarkers, TheCardIsDrawnAtItsDistanceScaledSize)
{
    auto& card = Card(0);
    card.m_width = 10;
    card.m_height = 20;
    card.m_alpha = 128;
    card.UpdateAlpha();
    card.Render(m_view);
    ASSERT_EQ(card.TrianglesUsed(), 2);
    float x = 0, y = 0, rhw = 0;
    m_renderer->ProjectPoint(card.m_pos.data(), m_view, x, y, rhw);
    const float s = m_renderer->GetScreenScale(rhw);
    const auto& second = card.Triangle(1);
    // Width and height are both full distances from the projected point, scaled at its depth: 10
    // to the right and 20 up the screen.
    EXPECT_NEAR(second.vertex[2].x, x + 10 * s, 1e-4);
    EXPECT_NEAR(second.vertex[2].y, y - 20 * s, 1e-4);
    EXPECT_EQ(second.vertex[2].z, 0.8f);
    EXPECT_EQ(second.vertex[2].diffuse, card.m_color);
    EXPECT_EQ(second.texture, m_texture.get());

    card.m_curMotion = 1; // past the textures: nothing
    card.Render(m_view);
    EXPECT_EQ(card.TrianglesUsed(), 0);
}
