/*
 * Calls the screen drawing helpers and examines the quads they leave in the renderer's lists;
 * nothing is rendered. Each test works out the expected list with the same flag routing the
 * renderer uses, then reads corners, texture coordinates and blend factors from the queued record.
 * Corners run top-left, top-right, bottom-left, bottom-right for boxes. Lists keep growing until
 * they are reset, so a test that draws twice must reset them or count both.
 */
#include "3dlib/matrix.h"
#include "3dlib/screendraw.h"
#include "3dlib/texture.h"
#include "rendererfixture.h"
#include "resource/3dattr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ScreenDraw = HeadlessRenderer;

// The cast is unchecked, so the entry must have been queued as a quad. The reference points at the
// renderer's own record, which can be lent out again after the lists are reset.
const SQuadPrim& Queued(const CRenderer& renderer, RenderList list, std::size_t index)
{
    return *static_cast<const SQuadPrim*>(renderer.QueuedEntry(list, index));
}

} // namespace

TEST_F(ScreenDraw, BoxesQueueNothingAtAlphaZero)
{
    m_renderer->DrawBox(1, 2, 3, 4, 0x00FFFFFFu);
    DrawBoxBlended(*m_renderer, 1, 2, 3, 4, 0x00FFFFFFu);
    DrawTexturedBox(*m_renderer, 1, 2, 3, 4, 0x00FFFFFFu, nullptr);
    EXPECT_EQ(DrawImageBox(*m_renderer, 1, 2, 3, 4, 0x00FFFFFFu, &CTexture::Default()), nullptr);
    // Every list is checked, because the helpers use different flags and a stray quad could land
    // in another one.
    for (int i = 0; i < int(RenderList::Count); ++i) {
        EXPECT_EQ(m_renderer->QueuedCount(RenderList(i)), 0u);
    }

    // Alpha 1 of 255 is the smallest that still draws. The far corner is position plus size: 1 + 3
    // = 4 and 2 + 4 = 6.
    m_renderer->DrawBox(1, 2, 3, 4, 0x01FFFFFFu);
    ASSERT_EQ(m_renderer->QueuedCount(ChooseRenderList(0x201)), 1u);
    const SQuadPrim& box = Queued(*m_renderer, ChooseRenderList(0x201), 0);
    EXPECT_EQ(box.quad[3].x, 4.0f);
    EXPECT_EQ(box.quad[3].y, 6.0f);
    EXPECT_EQ(box.quad[0].rhw, 0.999999f);
}

TEST_F(ScreenDraw, BlendedBoxGoesToTheCustomListWithItsBlendFactors)
{
    DrawBoxBlended(*m_renderer, 10, 20, 30, 40, 0x80112233u);
    const RenderList list = ChooseRenderList(0x205);
    ASSERT_EQ(m_renderer->QueuedCount(list), 1u);
    const SQuadPrim& box = Queued(*m_renderer, list, 0);
    EXPECT_EQ(box.srcBlend, 5u);
    EXPECT_EQ(box.destBlend, 6u);
    EXPECT_EQ(box.texture, &CTexture::Default());
    EXPECT_EQ(box.quad[0].z, 0.000001f);
    EXPECT_EQ(box.quad[0].rhw, 0.000001f);
    EXPECT_EQ(box.quad[1].x, 40.0f);
    EXPECT_EQ(box.quad[2].y, 60.0f);
}

TEST_F(ScreenDraw, TexturedAndImageBoxesMapTheirTextures)
{
    // This value is shared by the whole process; the fixture puts it back on teardown, so it does
    // not leak into other tests.
    TexelOffset = { 0.5f, 0.25f };
    CTexture texture(48, 20, kTexFormat1555, m_device); // a 64 x 32 texture using 48 x 20
    DrawTexturedBox(*m_renderer, 0, 0, 10, 10, 0xFFFFFFFFu, &texture);
    SQuadPrim* image = DrawImageBox(*m_renderer, 5, 6, 48, 20, 0xFFFFFFFFu, &texture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(DrawImageBox(*m_renderer, 5, 6, 48, 20, 0xFFFFFFFFu, nullptr), nullptr);
    const RenderList list = ChooseRenderList(0x201);
    ASSERT_EQ(m_renderer->QueuedCount(list), 2u);
    const SQuadPrim& textured = Queued(*m_renderer, list, 0);
    const float w = float(texture.Width()), h = float(texture.Height());
    // The plain textured box ignores the texel offset and starts at exactly 0, ending at 48 / 64 =
    // 0.75 across and 20 / 32 = 0.625 down.
    EXPECT_EQ(textured.quad[0].u, 0.0f);
    EXPECT_FLOAT_EQ(textured.quad[3].u, 48.0f / w) << "the picture, not the padding";
    EXPECT_FLOAT_EQ(textured.quad[3].v, 20.0f / h);
    // The image box shifts both ends by the texel offset, so the mapped span stays 48 x 20 texels:
    // u runs from 0.5 / 64 to 48.5 / 64.
    EXPECT_FLOAT_EQ(image->quad[0].u, 0.5f / w);
    EXPECT_FLOAT_EQ(image->quad[0].v, 0.25f / h);
    EXPECT_FLOAT_EQ(image->quad[3].u, 48.5f / w);
    EXPECT_FLOAT_EQ(image->quad[3].v, 20.25f / h);
}

TEST_F(ScreenDraw, ThickLinesAndDashesHaveTheirCorners)
{
    DrawThickLine(*m_renderer, 0, 0, 10, 0, 2, nullptr, 0xFFFFFFFFu);
    DrawThickLine(*m_renderer, 3, 3, 3, 3, 2, nullptr, 0xFFFFFFFFu); // zero length: nothing
    const RenderList list = ChooseRenderList(0x201);
    ASSERT_EQ(m_renderer->QueuedCount(list), 1u);
    const SQuadPrim& line = Queued(*m_renderer, list, 0);
    // The width argument reaches out to each side of the line, so 2 gives a band 4 high. Corners
    // come in pairs, first both at the start, then both at the end.
    const float expected[4][2] = { { 0, -2 }, { 0, 2 }, { 10, -2 }, { 10, 2 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(line.quad[i].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(line.quad[i].y, expected[i][1], 1e-4f) << i;
        EXPECT_EQ(line.quad[i].z, 0.8f);
    }
    EXPECT_EQ(line.srcBlend, 2u);
    EXPECT_EQ(line.destBlend, 4u);

    // Dashes of 4 on a line of 20: at 0, 6 and 12 (the one ending at 22 is not drawn).
    m_renderer->ResetLists();
    // The step is one and a half dashes, 4 drawn and 2 left open, so the third dash covers 12 to
    // 16.
    DrawDashedLine(*m_renderer, 0, 0, 20, 0, 4, 1, nullptr, 0xFFFFFFFFu);
    ASSERT_EQ(m_renderer->QueuedCount(list), 3u);
    EXPECT_NEAR(Queued(*m_renderer, list, 1).quad[0].x, 6.0f, 1e-4f);
    EXPECT_NEAR(Queued(*m_renderer, list, 2).quad[2].x, 16.0f, 1e-4f);
    EXPECT_NEAR(Queued(*m_renderer, list, 2).quad[1].y, 1.0f, 1e-4f); // one side only
}

TEST_F(ScreenDraw, GroundGridJoinsProjectedNeighbours)
{
    CMatrix view;
    view.MakeTranslation(0, 0, 100);
    // Without ground data the grid queues nothing, even though the view and the counts are valid.
    DrawGroundGrid(*m_renderer, view, nullptr, 0, 0, 0, 3, 2, 0xFFFFFFFFu);
    const RenderList list = ChooseRenderList(0x201);
    EXPECT_EQ(m_renderer->QueuedCount(list), 0u);
    C3dAttr ground;
    ground.SetSize(4, 4);
    DrawGroundGrid(*m_renderer, view, &ground, 0, 0, 0, 3, 2, 0xFFFFFFFFu);
    // Rows: 2 x 2 segments; columns: 3 x 1.
    EXPECT_EQ(m_renderer->QueuedCount(list), 7u);
}
