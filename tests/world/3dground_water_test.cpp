// The water of the ground: its animation steps, its wave and the quads it adds in front of
// the ground's top faces.
#include "3dlib/texture.h"
#include "groundfixture.h"

#include <cmath>
#include <string>

// Covers the water in two ways: some tests step it with SetWater and AdvanceWater and read the
// counters, others render and inspect the quads in the blended list. All of them work on m_ground,
// so Build has to run before any other call.
class WaterTest : public GroundFixture {
protected:
    // Gives an empty name while the ground has no water texture yet, instead of following a null
    // pointer.
    std::string TextureName() const { return m_ground->WaterTexture() ? m_ground->WaterTexture()->Name() : ""; }
    // Builds a flat ground and draws it with only water visible (lightmap option off, so the
    // ground goes to its own list).
    void DrawFlat(std::int32_t width, std::int32_t height, float level, std::int32_t type, const CMatrix& view)
    {
        Build(FlatGround(width, height));
        m_ground->SetWater(level, type, 3, 50, 2, 0.0f);
        m_ground->Render(view, { 0, 0, width - 1, height - 1 }, false);
    }
    const SQuadPrim& Water(std::size_t index) const { return QueuedQuad(RenderList::Blended, index); }
};

TEST_F(WaterTest, TextureFramesFollowTheCounter)
{
    Build(FlatGround(1, 1));
    EXPECT_EQ(m_ground->WaterAnimSpeed(), 3);
    EXPECT_EQ(m_ground->WavePitch(), 50);
    m_ground->AdvanceWater();
    EXPECT_EQ(TextureName(), "워터\\water000.jpg");
    m_ground->AdvanceWater();
    m_ground->AdvanceWater();
    // The frame is the counter divided by the animation speed: 1 / 3 = 0, 3 / 3 = 1, 95 / 3 = 31.
    // After 32 frames of 3 steps the counter wraps from 95 to 0.
    EXPECT_EQ(m_ground->WaterFrameCounter(), 3);
    EXPECT_EQ(TextureName(), "워터\\water001.jpg");
    while (m_ground->WaterFrameCounter() != 95) {
        m_ground->AdvanceWater();
    }
    EXPECT_EQ(TextureName(), "워터\\water031.jpg");
    m_ground->AdvanceWater();
    EXPECT_EQ(m_ground->WaterFrameCounter(), 0);
    EXPECT_EQ(TextureName(), "워터\\water000.jpg");

    m_ground->SetWater(0, 12, 1, 50, 2, 1.0f);
    m_ground->SetSize(1, 1);
    for (int i = 0; i < 32; ++i) {
        m_ground->AdvanceWater();
    }
    // At speed 1 the 32 steps are one full cycle, so frame 00 follows type 12 in the name.
    EXPECT_EQ(TextureName(), "워터\\water1200.jpg");
    m_ground->SetWater(0, 3, 1, 50, 2, 1.0f);
    for (int i = 0; i < 7; ++i) {
        m_ground->AdvanceWater();
    }
    EXPECT_EQ(TextureName(), "워터\\water307.jpg");

    m_ground->SetWater(0, 3, 0, 50, 2, 1.0f);
    EXPECT_EQ(m_ground->WaterAnimSpeed(), 1) << "a speed of 0 would divide by zero";
}

TEST_F(WaterTest, PhaseRunsAndWrapsBothWays)
{
    Build(FlatGround(1, 1));
    std::vector<std::int32_t> phases;
    for (int i = 0; i < 91; ++i) {
        m_ground->AdvanceWater();
        phases.push_back(m_ground->WavePhase());
    }
    EXPECT_EQ(phases[0], 2);
    EXPECT_EQ(phases[89], 180);
    // The phase grows by the wave speed of 2 degrees a step. After 180 comes 182, which wraps to
    // 182 - 360 = -178.
    EXPECT_EQ(phases[90], -178);

    m_ground->SetWater(0, 0, 3, 50, 400, 1.0f);
    // The speed is limited to 40 either way, so one step cannot carry the phase further than a
    // single wrap can bring back.
    EXPECT_EQ(m_ground->WaveSpeed(), 40);
    m_ground->SetWater(0, 0, 3, 50, -400, 1.0f);
    EXPECT_EQ(m_ground->WaveSpeed(), -40);
    for (int i = 0; i < 100000; ++i) {
        m_ground->AdvanceWater();
        ASSERT_GE(m_ground->WavePhase(), -180);
        ASSERT_LE(m_ground->WavePhase(), 180);
    }
}

TEST_F(WaterTest, WaveHeightFollowsTheDiagonal)
{
    Build(FlatGround(1, 1));
    m_ground->SetWater(7.0f, 0, 3, 45, 2, 0.0f);
    EXPECT_EQ(m_ground->WaveHeightAt(3, 5), 7.0f);
    m_ground->SetWater(7.0f, 0, 3, 45, 2, 2.0f);
    // The angle fits pitch * (column + row - 1) at phase 0: 45 * (1 + 2 - 1) = 90 here and 45 * 0
    // = 0 for (0, 1).
    EXPECT_FLOAT_EQ(m_ground->WaveHeightAt(1, 2), 7.0f + 2.0f * GetSin(90));
    EXPECT_FLOAT_EQ(m_ground->WaveHeightAt(0, 1), 7.0f);
    // With this pitch the angle is near 4e14, far beyond 32 bits.
    m_ground->SetWater(7.0f, 0, 3, 2000000000, 2, 2.0f);
    EXPECT_TRUE(std::isfinite(m_ground->WaveHeightAt(100000, 100000))) << "no overflow";
}

TEST_F(WaterTest, QuadsOnlyWhereTheGroundReachesBelowTheWater)
{
    CRenderer::SetLightmapOptionHook([] { return false; });
    DrawFlat(2, 2, 0.0f, 0, TopView());
    EXPECT_EQ(Queued(RenderList::Blended), 0u) << "ground at the water level: no quad";
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    SGndFile res = FlatGround(2, 2);
    // Since y grows downward, 0.5 is below the water at 0. Cell 1 reaches down to 5 but has lost
    // its top face, so cell (1, 1) alone gets a quad.
    res.cells[3].heights[2] = 0.5f;
    res.cells[1].topSurface = -1;
    res.cells[1].heights[0] = 5.0f;
    Build(res);
    m_ground->SetWater(0.0f, 0, 3, 50, 2, 0.0f);
    m_ground->Render(TopView(), { 0, 0, 1, 1 }, false);
    ASSERT_EQ(Queued(RenderList::Blended), 1u) << "one vertex below suffices; no top face, no water";
    const SQuadPrim& quad = Water(0);
    EXPECT_EQ(quad.quad[0].diffuse, 0x90FFFFFFu);
    EXPECT_EQ(quad.texture, m_ground->WaterTexture()) << "the first drawing advances once to get a texture";
    EXPECT_EQ(m_ground->Cell(1, 1)->water[1][1], 0.0f);
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    CMatrix seenFromBelow = TopView();
    seenFromBelow.m[7] = 1.0f;
    // At level -1 the water covers all four cells, so the empty list comes from the facing test
    // and not from the height test.
    DrawFlat(2, 2, -1.0f, 0, seenFromBelow);
    EXPECT_EQ(Queued(RenderList::Blended), 0u) << "back-facing water is dropped";
}

TEST_F(WaterTest, ColoursByTypeAndBlindnessAndRepeatingCoordinates)
{
    CRenderer::SetLightmapOptionHook([] { return false; });
    g_MapEnvironment.SetMapColors({ 1, 1, 1 }, { 0.5f, 0.25f, 1.0f });
    DrawFlat(6, 1, -1.0f, 4, TopView());
    ASSERT_EQ(Queued(RenderList::Blended), 6u);
    // Type 4 is opaque and takes the ambient colour: 0.5, 0.25 and 1 become 7F, 3F and FF.
    EXPECT_EQ(Water(0).quad[0].diffuse, 0xFF7F3FFFu);
    const float columnFiveStart[3] = { 20.0f, -1.0f, 0.0f };
    D3DTLVERTEX screen;
    m_renderer->ProjectVertex(columnFiveStart, TopView(), screen);
    std::vector<std::pair<float, float>> columnU;
    for (std::size_t i = 0; i < 6; ++i) {
        const SQuadPrim& quad = Water(i);
        // The quad of column 5 is found by its projected x, so the test does not depend on the
        // queue order.
        if (std::fabs(quad.quad[0].x - screen.x) < 0.01f) {
            columnU.emplace_back(quad.quad[0].u, quad.quad[1].u);
        }
    }
    ASSERT_EQ(columnU.size(), 1u);
    // The texture repeats every four cells: column 5 is 5 % 4 = 1, so u runs from 1 / 4 to 2 / 4.
    EXPECT_EQ(columnU[0], (std::pair { 0.25f, 0.5f }));
    EXPECT_EQ(Water(0).quad[2].v, 0.25f);
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    PlayerBlindFlag = 1;
    DrawFlat(1, 1, -1.0f, 4, TopView());
    ASSERT_EQ(Queued(RenderList::Blended), 1u);
    EXPECT_EQ(Water(0).quad[0].diffuse, 0x90FFFFFFu);
}
