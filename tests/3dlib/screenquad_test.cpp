/*
 * Checks that DrawBox queues one untextured four-vertex strip on the screen list, and nothing when
 * the colour's alpha is 0.
 */
#include "3dlib/screenquad.h"
#include "rendererfixture.h"

#include <gtest/gtest.h>

using ScreenBox = HeadlessRenderer;

TEST_F(ScreenBox, BoxIsAnUntexturedFrontQuadOnTheScreenList)
{
    m_renderer->DrawBox(10, 20, 30, 5, 0x00FFFFFFu); // alpha 0: nothing
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Screen), 0u);

    // A reused pool record gets a fresh strip whatever its last borrower left.
    SQuadPrim* used = m_renderer->BorrowQuadPrimitive();
    used->vertexCount = 0;
    used->indexCount = 3;
    m_renderer->ResetLists();

    // Alpha 1, the smallest above 0, is already enough to queue the box.
    m_renderer->DrawBox(10, 20, 30, 5, 0x01000000u);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Screen), 1u);
    const auto* box = static_cast<const SQuadPrim*>(
        static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList::Screen, 0)));
    EXPECT_EQ(box->texture, nullptr);
    EXPECT_EQ(box->vertexCount, 4);
    EXPECT_EQ(box->indexCount, 0);
    EXPECT_EQ(box->vertices, box->quad);
    // In strip order, from a position and a size: 10 + 30 puts the right edge at 40 and 20 + 5 the
    // bottom at 25.
    const float corners[4][2] = { { 10, 20 }, { 40, 20 }, { 10, 25 }, { 40, 25 } };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(box->quad[i].x, corners[i][0]) << i;
        EXPECT_EQ(box->quad[i].y, corners[i][1]) << i;
        EXPECT_EQ(box->quad[i].z, 0.000001f);
        EXPECT_EQ(box->quad[i].rhw, 0.999999f);
        EXPECT_EQ(box->quad[i].diffuse, 0x01000000u);
    }
}
