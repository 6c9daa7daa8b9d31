// The ground: its mesh from the ground resource, the baked light, the lightmap atlas, the
// drawing paths through the renderer, the queries and the decals.
#include "groundfixture.h"
#include "resource/3dattr.h"
#include "resource/raytriangle.h"
#include "3dlib/texture.h"

#include <cmath>

namespace {

constexpr std::uint32_t kBlackVertex = 0xFF000000u;
constexpr std::uint32_t kWhiteVertex = 0xFFFFFFFFu;

// Returns the baked colours in vertex order: 0 at the low x, low z corner, 1 one cell along x, 2
// one cell along z, 3 along both. The cell must be inside the grid and have a top face, since
// neither pointer is checked.
std::array<std::uint32_t, 4> TopColors(const C3dGround15& ground, std::int32_t c, std::int32_t r)
{
    const SGroundCell* cell = ground.Cell(c, r);
    std::array<std::uint32_t, 4> out {};
    for (std::size_t k = 0; k < 4; ++k) {
        out[k] = cell->top->vertex[k].color;
    }
    return out;
}

} // namespace

// The tests shape a small SGndFile from FlatGround, pass it to Build, then read cells back or
// render and count queued quads. File cells run row by row, so cell (c, r) is res.cells[r * width
// + c]: in a 3 x 3 ground, index 4 is the centre and index 6 is (0, 2).
class GroundTest : public GroundFixture { };

TEST_F(GroundTest, VerticesComeFromTheIntegerCellExpressions)
{
    SGndFile res = FlatGround(3, 3);
    C3dGround15& ground = Build(res);
    ASSERT_EQ(ground.Width(), 3);
    const auto& first = ground.Cell(0, 0)->top->vertex;
    EXPECT_EQ(first[0].x, -10.0f);
    EXPECT_EQ(first[1].x, 0.0f);
    EXPECT_EQ(first[0].z, -10.0f);
    EXPECT_EQ(first[3].z, 0.0f);
    const auto& last = ground.Cell(2, 2)->top->vertex;
    EXPECT_EQ(last[0].x, 10.0f);
    EXPECT_EQ(last[3].x, 20.0f);
    EXPECT_EQ(ground.Cell(2, 2)->water[3], (std::array<float, 3> { 20, 0, 20 }));

    std::int32_t col = 0, row = 0;
    ground.WorldToCell(-10.0f, 19.9f, col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 2);
    // Converting NaN or 1e30 straight to an integer is undefined in C++, so WorldToCell has to
    // handle them first. The checks ask for a cell outside the grid and leave its exact number
    // open.
    ground.WorldToCell(std::nanf(""), 1e30f, col, row);
    EXPECT_TRUE(col < 0 || col >= 3);
    EXPECT_GE(row, 3);
}

TEST_F(GroundTest, WallsOnlyInsideAndIndexesOutsideGiveNoSurface)
{
    SGndFile res = FlatGround(3, 3);
    // The top faces use surfaces 0 to 8, so 9 and 10 are walls shared by all cells and 11 is the
    // first index past the end.
    res.surfaces.resize(9 + 2);
    for (SGndCell& cell : res.cells) {
        cell.frontSurface = 9;
        cell.rightSurface = 10;
    }
    res.cells[4].topSurface = -1;
    res.cells[5].topSurface = 11;
    res.cells[6].topSurface = 0; // surface 0 now named by cells 0 and 6: the later one fills it
    C3dGround15& ground = Build(res);

    for (std::int32_t r = 0; r < 3; ++r) {
        for (std::int32_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(testing::Message() << "cell " << c << ", " << r);
            // A front wall joins a cell to the next row and a right wall to the next column. Row 2
            // and column 2 have no such neighbour and stay null, although their surface indexes
            // are valid.
            EXPECT_EQ(ground.Cell(c, r)->front != nullptr, r < 2);
            EXPECT_EQ(ground.Cell(c, r)->right != nullptr, c < 2);
        }
    }
    EXPECT_EQ(ground.Cell(1, 1)->top, nullptr);
    EXPECT_EQ(ground.Cell(2, 1)->top, nullptr);
    // Both cells point to one surface object. Row 2 starts at z = (2 - 1) * 10 = 10, and reading
    // that through cell (0, 0) proves which cell wrote last.
    EXPECT_EQ(ground.Cell(0, 0)->top, ground.Cell(0, 2)->top);
    EXPECT_EQ(ground.Cell(0, 0)->top->vertex[0].z, 10.0f);
}

TEST_F(GroundTest, FlatGroundIsLitByTheNormal)
{
    SGndFile res = FlatGround(4, 4);
    struct SCase {
        const float* light;
        std::uint32_t interior;
    };
    for (const SCase& test : { SCase { kDown, kBlackVertex }, SCase { kUp, kWhiteVertex } }) {
        C3dGround15& ground = Build(res, test.light);
        EXPECT_EQ(TopColors(ground, 1, 1), (std::array<std::uint32_t, 4> { test.interior, test.interior, test.interior,
                                                test.interior }));
        // The far corners take the colour of the cell beyond, which does not exist there.
        EXPECT_EQ(TopColors(ground, 3, 1), (std::array<std::uint32_t, 4> { test.interior, kBlackVertex, test.interior,
                                                kBlackVertex }));
        EXPECT_EQ(TopColors(ground, 1, 3), (std::array<std::uint32_t, 4> { test.interior, test.interior, kBlackVertex,
                                                kBlackVertex }));
    }
}

TEST_F(GroundTest, CornersAreSmoothedOnlyAcrossExactlyEqualHeights)
{
    for (const float gap : { 0.0f, 0.0001f }) {
        SGndFile res = FlatGround(3, 3);
        // The left neighbour of the centre slopes; its corner 1 meets the centre's corner 0.
        res.cells[3].heights[0] = res.cells[3].heights[2] = 5.0f;
        // With gap 0 the slope's tilted normal joins the average at the shared corner, so the
        // upward light no longer meets it squarely. With gap 0.0001 the heights differ and the
        // centre keeps its own upright normal.
        res.cells[3].heights[1] = gap;
        C3dGround15& ground = Build(res, kUp);
        const std::uint32_t p0 = TopColors(ground, 1, 1)[0];
        if (gap == 0.0f) {
            EXPECT_LT(p0, kWhiteVertex) << "the slope's normals bend the shared corner";
        } else {
            EXPECT_EQ(p0, kWhiteVertex) << "a corner 0.0001 apart is not shared";
        }
    }
}

TEST_F(GroundTest, CellColourAndWallLightFollowTheirRules)
{
    SGndFile res = FlatGround(2, 2);
    // A lightmap is 64 intensity bytes followed by 64 RGB triples. Texel (4, 4) is number 4 * 8 +
    // 4 = 36, so its red byte is at 64 + 3 * 36 = 172.
    res.lightmaps[0][64 + 3 * 36] = 100; // texel (4, 4): R, G, B
    res.lightmaps[0][65 + 3 * 36] = 200;
    res.lightmaps[0][66 + 3 * 36] = 20;
    res.surfaces.push_back(res.surfaces[0]);
    res.cells[0].frontSurface = 4;
    res.cells[0].heights[2] = res.cells[0].heights[3] = 5.0f; // the next row's edge lies above (y grows down)
    C3dGround15& ground = Build(res, kUp);
    // The cell colour is the centre texel doubled and capped: 100 gives 200, 200 would give 400
    // and stops at 255, 20 gives 40.
    EXPECT_EQ(ground.Cell(1, 1)->color, (std::array<std::uint8_t, 3> { 200, 255, 40 }));

    const float towardNextRow[3] = { 0, 0, 1 };
    const float backward[3] = { 0, 0, -1 };
    // A wall is white when the light vector matches its normal and black when it is opposite. With
    // this cell's edge at 5 and the next row's at 0 the normal is +z; testing both vectors pins
    // its direction down.
    EXPECT_EQ(Build(res, towardNextRow).Cell(0, 0)->front->vertex[0].color, kWhiteVertex);
    EXPECT_EQ(Build(res, backward).Cell(0, 0)->front->vertex[0].color, kBlackVertex);
    res.cells[0].heights[2] = res.cells[0].heights[3] = -5.0f; // now below it: the normal flips
    EXPECT_EQ(Build(res, towardNextRow).Cell(0, 0)->front->vertex[0].color, kBlackVertex);
    EXPECT_EQ(Build(res, backward).Cell(0, 0)->front->vertex[0].color, kWhiteVertex);
}

TEST_F(GroundTest, LightmapAtlasPagesHold1024Each)
{
    // A page is 256 x 256 texels and a lightmap 8 x 8, so 32 * 32 = 1024 fit. Exactly 1024 must
    // not open an empty second page, and one more must open it.
    for (const std::size_t count : { std::size_t(1024), std::size_t(1025) }) {
        SGndFile res = FlatGround(2, 2);
        res.lightmaps.assign(count, SGndFile::Lightmap {});
        C3dGround15& ground = Build(res);
        ASSERT_EQ(ground.PageCount(), count == 1024 ? 1u : 2u);
        EXPECT_EQ(ground.Page(0)->Format(), kTexFormat4444);
        EXPECT_EQ(ground.Lightmaps().back().page, ground.Page(ground.PageCount() - 1));
        EXPECT_EQ(ground.Lightmaps().front().page, ground.Page(0));
    }

    SGndFile file;
    file.versionMinor = 7;
    file.lightmaps.assign(34, SGndFile::Lightmap {});
    // Index 33 = 1 * 32 + 1 is the second block of the second row, so its texels start at pixel
    // (8, 8). A mistake in the row step or the column step shows here, while block 0 would hide
    // both.
    SGndFile::Lightmap& lightmap = file.lightmaps[33];
    for (int p = 0; p < 64; ++p) {
        lightmap[std::size_t(p)] = std::uint8_t(p);
        lightmap[std::size_t(64 + 3 * p)] = std::uint8_t(100 + p);
        lightmap[std::size_t(65 + 3 * p)] = 7;
        lightmap[std::size_t(66 + 3 * p)] = 9;
    }
    std::vector<std::uint32_t> pixels;
    std::vector<SLightmapRecord> records(34);
    C3dGround::FillLightmapPage(file, 0, pixels, records);
    for (const auto& [tr, tc] : { std::pair { 0, 0 }, std::pair { 2, 5 }, std::pair { 7, 7 } }) {
        const std::uint32_t p = std::uint32_t(tr * 8 + tc);
        // Intensity becomes alpha. Texel (2, 5) is p = 21, stored at row 10, column 13 as 21 << 24
        // | 121 << 16 | 7 << 8 | 9.
        EXPECT_EQ(pixels[std::size_t(8 + tr) * 256 + std::size_t(8 + tc)], p << 24 | (100 + p) << 16 | 7 << 8 | 9);
    }
    const SLightmapRecord& record = records[33];
    // The coordinates lie one texel inside the block, at 8 + 1 and 8 + 7, which keeps texture
    // filtering from mixing in the neighbouring lightmap.
    EXPECT_FLOAT_EQ(record.lightmapUv[0], 9.0f / 256);
    EXPECT_FLOAT_EQ(record.lightmapUv[1], 9.0f / 256);
    EXPECT_FLOAT_EQ(record.lightmapUv[6], 15.0f / 256);
    EXPECT_FLOAT_EQ(record.lightmapUv[7], 15.0f / 256);
    EXPECT_EQ(record.centre, (std::array<std::uint8_t, 3> { 136, 7, 9 }));
    EXPECT_EQ(record.samples[1], (std::array<std::uint8_t, 4> { 9, 7, 113, 13 })) << "texel (1, 5) as B, G, R, A";
}

TEST_F(GroundTest, BadIndexesGiveTheDefaultTextureAndANeutralLightmap)
{
    SGndFile res = FlatGround(2, 1);
    res.surfaces[0].textureIndex = 7;
    res.surfaces[1].textureIndex = -3;
    res.surfaces[1].lightmapIndex = 60000;
    // NaN makes every ordered comparison false, so a plain test for size <= 0 would let it
    // through. The build falls back to a cell size of 10.
    res.tileSize = std::nanf("");
    C3dGround15& ground = Build(res);
    EXPECT_EQ(ground.CellSize(), 10.0f);
    EXPECT_EQ(ground.Cell(0, 0)->top->texture, &CTexture::Default());
    EXPECT_EQ(ground.Cell(1, 0)->top->texture, &CTexture::Default());
    EXPECT_EQ(ground.Cell(1, 0)->color, (std::array<std::uint8_t, 3> { 255, 255, 255 }));
    EXPECT_EQ(ground.Cell(1, 0)->top->lightmapPage, nullptr);
}

TEST_F(GroundTest, SurfacesTakeThePathOfTheDeviceAndTheOption)
{
    SGndFile res = FlatGround(1, 1);
    struct SCase {
        std::uint8_t twoTextures;
        bool lightmaps;
        std::size_t multi, lightmap, ground;
    };
    static bool s_option = true;
    CRenderer::SetLightmapOptionHook([] { return s_option; });
    // With the device flag and the option both on, ground and lightmap go out as one two-texture
    // quad. With the option alone they become two quads in separate lists. Without the option the
    // device flag makes no difference.
    for (const SCase& test : { SCase { 1, true, 1, 0, 0 }, SCase { 0, true, 0, 1, 1 }, SCase { 1, false, 0, 0, 1 },
             SCase { 0, false, 0, 0, 1 } }) {
        CanModulateAlphaAddColor = test.twoTextures;
        s_option = test.lightmaps;
        C3dGround15& ground = Build(res);
        ground.SetWater(100.0f, 0, 3, 50, 2, 0.0f); // y grows downward: the ground stays above it
        ground.Render(TopView(), { 0, 0, 0, 0 }, true);
        EXPECT_EQ(Queued(RenderList::GroundMultiTexture), test.multi);
        EXPECT_EQ(Queued(RenderList::Lightmap), test.lightmap);
        EXPECT_EQ(Queued(RenderList::Ground), test.ground);
        EXPECT_EQ(Queued(RenderList::Blended), 0u);
        m_renderer->ResetLists();
    }
}

TEST_F(GroundTest, SeeThroughBlindAndTranslucentColours)
{
    CanModulateAlphaAddColor = 0;
    CRenderer::SetLightmapOptionHook([] { return false; });
    SGndFile res = FlatGround(2, 1);
    C3dGround15& ground = Build(res);
    ground.SetWater(100.0f, 0, 3, 50, 2, 0.0f);
    g_MapEnvironment.SetMapColors({ 0.5f, 0.5f, 0.5f }, { 0, 0, 0 });
    g_MapEnvironment.Update();

    const SRay ray { { 5, -100, 5 }, { 0, 1, 0 } };
    // The ray starts 100 above the ground at x = 5, z = 5, inside cell (1, 0), which spans 0 to 10
    // both ways. The hit is 100 away, so a limit of 50 leaves the cell unmarked and 200 marks it.
    ground.MarkRayHits(ray, 1, 0, 50.0f);
    EXPECT_EQ(ground.Cell(1, 0)->top->seeThrough, 0) << "the ground lies beyond the distance";
    ground.MarkRayHits(ray, 1, 0, 200.0f);
    EXPECT_EQ(ground.Cell(1, 0)->top->seeThrough, 1);
    const SRay behind { { 5, 100, 5 }, { 0, 1, 0 } };
    ground.MarkRayHits(behind, 0, 0, 200.0f);
    EXPECT_EQ(ground.Cell(0, 0)->top->seeThrough, 0) << "a hit behind the origin does not count";

    ground.Render(TopView(), { 0, 0, 1, 0 }, false);
    ASSERT_EQ(Queued(RenderList::Ground), 2u);
    EXPECT_EQ(QueuedQuad(RenderList::Ground, 0).quad[0].diffuse, 0xFF7F7F7Fu);
    // A marked cell gets alpha 0x80 and skips the map light, while its neighbour is scaled by 0.5:
    // 127.5 cut to 127, or 7F.
    EXPECT_EQ(QueuedQuad(RenderList::Ground, 1).quad[0].diffuse, 0x80FFFFFFu);

    ground.Render(TopView(), { 0, 0, 1, 0 }, false);
    EXPECT_EQ(Queued(RenderList::Ground), 2u) << "a cell is drawn once per frame";
    // ResetLists empties the queues and Flip moves to the next frame. Without the Flip the cells
    // would still count as drawn and the next Render would queue nothing.
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    PlayerBlindFlag = 1;
    ground.Render(TopView(), { 0, 0, 1, 0 }, false);
    ASSERT_EQ(Queued(RenderList::Ground), 2u);
    EXPECT_EQ(QueuedQuad(RenderList::Ground, 1).quad[0].diffuse, 0xFF7F7F7Fu) << "blind: the light applies";
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    PlayerBlindFlag = 0;
    CanModulateAlphaAddColor = 1;
    CRenderer::SetLightmapOptionHook(nullptr);
    ground.SetWater(0.0f, 0, 3, 50, 2, 0.0f);
    // RenderTranslucent uses the plain ground list even when two textures are allowed, and gives
    // the unmarked cell 0 half alpha as well.
    ground.RenderTranslucent(TopView(), { 0, 0, 1, 0 }, false);
    ASSERT_EQ(Queued(RenderList::Ground), 2u);
    EXPECT_EQ(QueuedQuad(RenderList::Ground, 0).quad[0].diffuse, 0x80FFFFFFu);
    EXPECT_EQ(Queued(RenderList::GroundMultiTexture) + Queued(RenderList::Lightmap) + Queued(RenderList::Blended), 0u);
}

TEST_F(GroundTest, RectanglesAreCutToTheGridAndQuadsOffScreenAreClipped)
{
    CanModulateAlphaAddColor = 0;
    CRenderer::SetLightmapOptionHook([] { return false; });
    SGndFile res = FlatGround(3, 3);
    C3dGround15& ground = Build(res);
    ground.SetWater(100.0f, 0, 3, 50, 2, 0.0f);
    ground.Render(TopView(), { -1, -1, 3, 3 }, false);
    EXPECT_EQ(Queued(RenderList::Ground), 9u);
    m_renderer->ResetLists();
    m_renderer->Flip(false);

    CMatrix away = TopView();
    away.m[9] = 100000.0f; // everything far to the right of the screen
    ground.Render(away, { 0, 0, 2, 2 }, true);
    EXPECT_EQ(Queued(RenderList::Ground), 0u);
}

TEST_F(GroundTest, HeightRangesAndColourQueries)
{
    SGndFile res = FlatGround(3, 3);
    const float heights[4] = { -3, 1, 2, 4 };
    std::copy(heights, heights + 4, res.cells[4].heights);
    res.cells[0].topSurface = -1;
    C3dGround15& ground = Build(res);
    float low = 1, high = 1;
    // Column 1 contains the centre cell with heights from -3 to 4, yet a rectangle with equal left
    // and right columns gives 0 and 0. A caller needs at least two columns to get real heights.
    ground.GetRectHeightRange({ 1, 0, 1, 2 }, low, high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 0.0f) << "a one-column rectangle";
    ground.GetRectHeightRange({ 0, 0, 1, 1 }, low, high);
    EXPECT_EQ(low, -3.0f);
    EXPECT_EQ(high, 4.0f);
    // A cell inside the grid but without a top face reports the minimum as 999999, whereas a cell
    // outside the grid gives 0.
    ground.GetCellHeightRange(0, 0, low, high);
    EXPECT_EQ(low, 999999.0f);
    ground.GetCellHeightRange(5, 0, low, high);
    EXPECT_EQ(high, 0.0f);

    std::int32_t rgb[3] = {};
    ground.GetCellColorAt(500.0f, 0.0f, 0.0f, rgb);
    EXPECT_EQ(rgb[0], 255);
    float r = 0, g = 0, b = 0;
    EXPECT_EQ(ground.GetSubCellColor(-1, 0, r, g, b), 1);
    EXPECT_EQ(r + g + b, 3.0f);
}

// Adds an attribute map twice as fine as the ground: 4 x 4 attribute cells, each 5 wide, cover the
// 2 x 2 ground built here. The corner heights 1 to 4 all differ, so a wrong corner order fails.
// Each test attaches the map itself with SetAttr, which lets it check the behaviour without one
// first.
class GroundAttrTest : public GroundFixture {
protected:
    void SetUp() override
    {
        GroundFixture::SetUp();
        m_attr.SetSize(4, 4);
        for (std::int32_t sy = 0; sy < 4; ++sy) {
            for (std::int32_t sx = 0; sx < 4; ++sx) {
                *m_attr.GetCell(sx, sy) = { 1, 2, 3, 4, 0 };
            }
        }
    }
    C3dAttr m_attr;
};

TEST_F(GroundAttrTest, CornersAndQuadsTakeTheAttributeHeights)
{
    SGndFile res = FlatGround(2, 2);
    res.cells[3].topSurface = -1;
    C3dGround15& ground = Build(res);
    float corners[12] = {};
    // The arguments are attribute coordinates. (1, 1) halves to ground cell (0, 0), whose corner 0
    // is at x = -10; (3, 3) halves to ground cell (1, 1), whose top face was removed above.
    EXPECT_TRUE(ground.GetCellCorners(corners, 1, 1));
    EXPECT_EQ(corners[1], 0.0f) << "without the attribute map, the top face's heights";
    EXPECT_EQ(corners[0], -10.0f);
    EXPECT_FALSE(ground.GetCellCorners(corners, 3, 3)) << "no top face";
    EXPECT_FALSE(ground.GetCellCorners(corners, 4, 0));

    ground.SetAttr(&m_attr);
    EXPECT_TRUE(ground.GetCellCorners(corners, 1, 1));
    EXPECT_EQ((std::array<float, 4> { corners[1], corners[4], corners[7], corners[10] }),
        (std::array<float, 4> { 1, 2, 3, 4 }));
    EXPECT_EQ(corners[3], 0.0f);

    float quad[12] = {};
    ASSERT_TRUE(ground.GetSubCellQuad(1, 2, quad));
    // Attribute cell (1, 2) starts at x = -10 + 1 * 5 = -5 and z = -10 + 2 * 5 = 0, and its far
    // edges are 5 further on.
    EXPECT_EQ((std::array<float, 4> { quad[0], quad[2], quad[3], quad[8] }), (std::array<float, 4> { -5, 0, 0, 5 }));
    EXPECT_FALSE(ground.GetAttrCellQuad(4, 0, quad));
}

TEST_F(GroundAttrTest, ColorGridIsWhiteOverBridgesAndTheSampleMeanElsewhere)
{
    SGndFile res = FlatGround(2, 2);
    for (int p = 0; p < 64; ++p) {
        res.lightmaps[0][std::size_t(p)] = 51; // intensity 0.2
        res.lightmaps[0][std::size_t(64 + 3 * p)] = 64; // red 0.5
    }
    res.lightmaps[0][64 + 3 * 9] = 255; // texel (1, 1): red beyond 1 in sum
    C3dGround15& ground = Build(res);
    *m_attr.GetCell(2, 2) = { -5, -5, -5, -5, 0 }; // 5 above a ground at 0: a bridge
    *m_attr.GetCell(1, 1) = {};
    ground.SetAttr(&m_attr);
    // The grid depends on the attribute heights, so it is built after SetAttr. A sample is colour
    // / 128 plus intensity / 255: red is 64 / 128 + 51 / 255 = 0.7 and green, with no colour of
    // its own, 0.2.
    ground.BuildColorGrid();

    float r = 0, g = 0, b = 0;
    ground.GetSubCellColor(2, 2, r, g, b);
    EXPECT_EQ((std::array<float, 3> { r, g, b }), (std::array<float, 3> { 1, 1, 1 }));
    ground.GetSubCellColor(1, 1, r, g, b);
    EXPECT_FLOAT_EQ(r, 64.0f / 128 + 0.2f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    ground.GetSubCellColor(0, 0, r, g, b);
    // Samples of (0, 0), (0, -1) outside: 255 each, (0, 1), (1, 0), (-1, 0) outside: 255.
    EXPECT_FLOAT_EQ(r, 1.0f) << "divided by the largest channel";
    EXPECT_LT(g, 1.0f);
}

TEST_F(GroundAttrTest, DecalsShrinkToTheQuarterAndWinTheDepthTest)
{
    SGndFile res = FlatGround(2, 2);
    C3dGround15& ground = Build(res);
    const float uvs[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    ground.DrawTextureOnCell(TopView(), 1, 1, 0x80FF0000u, nullptr, uvs);
    EXPECT_EQ(Queued(RenderList::Blended), 0u) << "no attribute map: nothing";

    ground.SetAttr(&m_attr);
    ground.DrawTextureOnCell(TopView(), 1, 1, 0x80FF0000u, nullptr, uvs);
    ground.DrawTextureOnCellRaised(TopView(), 1, 1, 0x80FF0000u, nullptr, uvs);
    ground.DrawGridOnCell(TopView(), 4, 4, 0x80FF0000u);
    // Three calls give two quads, because (4, 4) lies outside the 4 x 4 map.
    ASSERT_EQ(Queued(RenderList::Blended), 2u);

    D3DTLVERTEX expected[4];
    const float corners[4][3] = { { -5, 1, -5 }, { 0, 2, -5 }, { -5, 3, 0 }, { 0, 4, 0 } };
    for (int k = 0; k < 4; ++k) {
        m_renderer->ProjectVertex(corners[k], TopView(), expected[k]);
    }
    // The plain decal is pulled toward the viewer by 1 / 32768 and the raised one by 0.1 more. The
    // tolerance of 1e-7 is far below the smaller bias, so losing it would fail.
    const float biases[2] = { 1.0f / 32768, 0.10003052f };
    for (std::size_t i = 0; i < 2; ++i) {
        const SQuadPrim& quad = QueuedQuad(RenderList::Blended, i);
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(quad.quad[k].x, expected[k].x);
            EXPECT_FLOAT_EQ(quad.quad[k].y, expected[k].y);
            EXPECT_NEAR(quad.quad[k].z, expected[k].z - biases[i], 1e-7f);
            EXPECT_EQ(quad.quad[k].diffuse, 0x80FF0000u);
        }
    }

    ground.DrawTextureOnSubCell(TopView(), 1, 1, 0xFF00FF00u, nullptr);
    ASSERT_EQ(Queued(RenderList::Blended), 3u);
    const SQuadPrim& sub = QueuedQuad(RenderList::Blended, 2);
    // A sub cell is half an attribute cell, 2.5 wide, so (1, 1) starts at -10 + 2.5 = -7.5. Its
    // height is corner 0 of attribute cell (0, 0), not a value interpolated at the middle, and its
    // depth has no bias.
    const float first[3] = { -7.5f, 1, -7.5f };
    D3DTLVERTEX corner;
    m_renderer->ProjectVertex(first, TopView(), corner);
    EXPECT_FLOAT_EQ(sub.quad[0].x, corner.x);
    EXPECT_FLOAT_EQ(sub.quad[0].z, corner.z);
}
