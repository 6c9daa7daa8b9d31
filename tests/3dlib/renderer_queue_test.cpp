// The queuing side of the renderer: which list a primitive goes to, its depth key, the pools
// and the per-vertex fog factor.
#include "rendererfixture.h"

#include <gtest/gtest.h>

namespace {

struct Routing {
    std::uint32_t flags;
    RenderList list;
};

TEST(RenderFlags, ChooseTheListByPrecedence)
{
    const Routing table[] = {
        { 0x0, RenderList::Opaque }, { 0x1 | 0x4 | 0x2, RenderList::Custom }, // custom blend wins over additive
        { 0x1 | 0x4 | 0x8, RenderList::CustomEarly }, { 0x1 | 0x2, RenderList::Additive },
        { 0x1 | 0x2 | 0x100, RenderList::AdditiveEarly }, { 0x1 | 0x2 | 0x200, RenderList::AdditiveOverlay },
        { 0x1 | 0x2 | 0x100 | 0x200, RenderList::AdditiveEarly }, { 0x1 | 0x10, RenderList::AlphaTestedBlended },
        { 0x1 | 0x10 | 0x100, RenderList::AlphaTestedBlended }, { 0x1 | 0x100, RenderList::BlendedEarly },
        { 0x1 | 0x100 | 0x200, RenderList::BlendedEarly }, { 0x201, RenderList::Screen },
        { 0x209, RenderList::BlendedNoDepth }, { 0x1 | 0x200 | 0x20, RenderList::Screen }, { 0x1, RenderList::Blended },
        { 0x1 | 0x20, RenderList::BlendedWrapped },
        { 0x1 | 0x800, RenderList::Blended }, // ground and lightmap bits count only without 0x1
        { 0x800, RenderList::Ground }, { 0x800 | 0x1000, RenderList::Ground }, { 0x1000, RenderList::Lightmap },
        { 0x1000 | 0x20, RenderList::Lightmap }, { 0x20, RenderList::OpaqueWrapped },
        { 0x8 | 0x40 | 0x80 | 0x400 | 0x2000, RenderList::Opaque }, // other bits are ignored
    };
    for (const Routing& row : table) {
        EXPECT_EQ(ChooseRenderList(row.flags), row.list) << std::hex << "flags 0x" << row.flags;
    }
    EXPECT_EQ(ChooseMeshList(0), RenderList::Mesh);
    EXPECT_EQ(ChooseMeshList(0x1 | 0x2), RenderList::MeshLate);
    EXPECT_EQ(ChooseMeshList(0x2), RenderList::MeshSpare);
}

using RendererQueue = HeadlessRenderer;

TEST_F(RendererQueue, AddPrimitiveQueuesWhereTheFlagsSayWithTheDepthKey)
{
    SQuadPrim* quad = m_renderer->BorrowQuadPrimitive();
    quad->quad[0].rhw = 0.5f;
    quad->quad[1].rhw = 0.1f;
    struct Case {
        std::uint32_t flags;
        RenderList list;
        float key;
    };
    const Case cases[] = {
        { 0x1, RenderList::Blended, 0.5f }, // first vertex
        { 0x21, RenderList::BlendedWrapped, 0.5f },
        { 0x201, RenderList::Screen, 0.3f }, // mean of the first two
        { 0x3, RenderList::Additive, 0.3f },
        { 0x11, RenderList::AlphaTestedBlended, 0.3f },
    };
    for (const Case& c : cases) {
        m_renderer->AddPrimitive(quad, c.flags);
        ASSERT_EQ(m_renderer->QueuedCount(c.list), 1u) << c.flags;
        EXPECT_EQ(m_renderer->QueuedEntry(c.list, 0), quad);
        EXPECT_FLOAT_EQ(m_renderer->QueuedKey(c.list, 0), c.key) << c.flags;
    }
    m_renderer->AddPrimitive(quad, 0x800);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Ground), 1u);

    // Too few vertices for the key: it comes from what exists, and never from past the end.
    SRenderPrim* single = m_renderer->BorrowPolygonPrimitive();
    D3DTLVERTEX one;
    one.rhw = 0.25f;
    single->vertices = &one;
    single->vertexCount = 1;
    m_renderer->AddPrimitive(single, 0x3);
    EXPECT_FLOAT_EQ(m_renderer->QueuedKey(RenderList::Additive, 1), 0.25f);
    SRenderPrim* empty = m_renderer->BorrowPolygonPrimitive();
    empty->vertices = nullptr;
    empty->vertexCount = 4;
    m_renderer->AddPrimitive(empty, 0x3);
    EXPECT_EQ(m_renderer->QueuedKey(RenderList::Additive, 2), 0.0f);

    m_renderer->ResetLists();
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Blended), 0u);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Ground), 0u);
}

TEST_F(RendererQueue, TwoTextureMeshAndTriangleQueues)
{
    SQuadPrim2* quad2 = m_renderer->BorrowQuadPrimitive2();
    m_renderer->AddPrimitive2(quad2, 0);
    m_renderer->AddPrimitive2(quad2, 1);
    m_renderer->AddPrimitive2(quad2, 2); // queues nothing
    m_renderer->AddMultiTexPrimitive(quad2);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::GroundMultiTexture), 1u);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::GroundMultiTextureSpare), 1u);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::MultiTexture), 1u);

    SMeshDraw mesh;
    m_renderer->AddMesh(&mesh, 0x1);
    EXPECT_EQ(m_renderer->QueuedEntry(RenderList::MeshLate, 0), &mesh);

    STriangle triangle;
    triangle.srcBlend = 2;
    triangle.destBlend = 6;
    m_renderer->AddTriangle(&triangle, 0x5);
    ASSERT_EQ(m_renderer->QueuedCount(RenderList::Custom), 1u);
    const auto* prim = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(RenderList::Custom, 0));
    EXPECT_EQ(prim->vertices, triangle.vertex);
    EXPECT_EQ(prim->vertexCount, 3);
    EXPECT_EQ(prim->srcBlend, 2u);
    EXPECT_EQ(prim->destBlend, 6u);
    EXPECT_EQ(prim->stageMode, 0u);
}

TEST_F(RendererQueue, BorrowedRecordsKeepTheirAddressesAndFieldsAcrossGrowthAndFrames)
{
    const CRenderer::SPoolSizes initial = m_renderer->PoolSizes();
    EXPECT_EQ(initial.primitives, 1024u);
    EXPECT_EQ(initial.quads, 512u);
    EXPECT_EQ(initial.quads2, 8192u);
    EXPECT_EQ(initial.primitives2, 1000u);
    EXPECT_EQ(initial.vertexCapacity, 10240u);

    // Frame 1 borrows more than the pool holds; the records lent first stay where they were.
    std::vector<SRenderPrim*> lent;
    for (int i = 0; i < 1500; ++i) {
        SRenderPrim* prim = m_renderer->BorrowPolygonPrimitive();
        prim->srcBlend = std::uint32_t(i);
        prim->indexCount = 6;
        prim->texture = reinterpret_cast<CTexture*>(std::uintptr_t(16 * (i + 1)));
        lent.push_back(prim);
    }
    EXPECT_EQ(lent[0]->srcBlend, 0u);
    EXPECT_EQ(lent[1023]->srcBlend, 1023u);
    EXPECT_EQ(m_renderer->PoolSizes().primitives, 1500u);
    m_renderer->ResetLists();

    // Frame 2 gets the same records back, with everything but the index count kept.
    for (int i = 0; i < 1500; ++i) {
        SRenderPrim* prim = m_renderer->BorrowPolygonPrimitive();
        ASSERT_EQ(prim, lent[std::size_t(i)]);
        EXPECT_EQ(prim->srcBlend, std::uint32_t(i));
        EXPECT_EQ(prim->indexCount, 0);
        prim->texture = nullptr;
    }
    EXPECT_EQ(m_renderer->PoolSizes().primitives, 1500u);
}

TEST_F(RendererQueue, VerticesStayValidForTheFrameWhateverIsAskedLater)
{
    D3DTLVERTEX* first = m_renderer->AllocVertices(10000);
    ASSERT_NE(first, nullptr);
    first[9999].x = 42.0f;
    SRenderPrim* prim = m_renderer->BorrowPolygonPrimitive();
    prim->vertices = first;
    prim->vertexCount = 3;

    // More than the reserved 10240 in this frame: earlier vertices and records do not move.
    D3DTLVERTEX* second = m_renderer->AllocVertices(5000);
    D3DTLVERTEX* huge = m_renderer->AllocVertices(30000);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(prim->vertices, first);
    EXPECT_EQ(first[9999].x, 42.0f);
    EXPECT_EQ(second[0].specular, 0xFF000000u);
    EXPECT_EQ(second[0].x, 0.0f);
    huge[29999].x = 1.0f;
    const std::size_t grown = m_renderer->PoolSizes().vertexCapacity;
    EXPECT_GE(grown, 45000u);

    // The next frame reuses the blocks, and its vertices come fresh again.
    m_renderer->ResetLists();
    D3DTLVERTEX* again = m_renderer->AllocVertices(10000);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again[9999].x, 0.0f);
    EXPECT_NE(m_renderer->AllocVertices(5000), nullptr);
    EXPECT_NE(m_renderer->AllocVertices(30000), nullptr);
    EXPECT_EQ(m_renderer->PoolSizes().vertexCapacity, grown);
}

int s_flushes = 0;
std::size_t s_queuedAtFlush = 0;
CRenderer* s_flushRenderer = nullptr;

TEST_F(RendererQueue, ResetListsReleasesDeletedEffectsFirst)
{
    s_flushes = 0;
    s_flushRenderer = m_renderer.get();
    CRenderer::SetFlushDeleteListHook([] {
        ++s_flushes;
        s_queuedAtFlush = s_flushRenderer->QueuedCount(RenderList::Opaque);
    });
    m_renderer->AddPrimitive(m_renderer->BorrowPolygonPrimitive(), 0);
    m_renderer->ResetLists();
    CRenderer::SetFlushDeleteListHook(nullptr);
    EXPECT_EQ(s_flushes, 1);
    EXPECT_EQ(s_queuedAtFlush, 1u);
    EXPECT_EQ(m_renderer->QueuedCount(RenderList::Opaque), 0u);
}

TEST_F(RendererQueue, VertexFogWritesTheFogFactorIntoSpecularAlpha)
{
    SRenderPrim* prim = m_renderer->BorrowPolygonPrimitive();
    D3DTLVERTEX v[4];
    const float w[4] = { 10.0f, 1500.0f, 5.0f, 755.0f };
    for (int i = 0; i < 4; ++i) {
        v[i].rhw = 1.0f / w[i];
        v[i].specular = 0x12345678u;
    }
    prim->vertices = v;
    prim->vertexCount = 4;

    m_renderer->AddPrimitive(prim, 0); // vertex fog is off before SetFog
    EXPECT_EQ(v[0].specular, 0x12345678u);

    m_renderer->SetFog(true);
    ASSERT_TRUE(m_renderer->IsVertexFog());
    m_renderer->Fog().start = 0;
    m_renderer->Fog().end = 1;
    m_renderer->AddPrimitive(prim, 0);
    EXPECT_EQ(v[0].specular, 0xFF000000u); // near plane: no fog
    EXPECT_EQ(v[1].specular, 0x00000000u); // far plane: all fog
    EXPECT_EQ(v[2].specular, 0xFF000000u); // nearer than the near plane
    EXPECT_EQ(v[3].specular, 0x7F000000u); // half way, truncated

    // Start 0.2, end 0.8 rescale the depth: a quarter of the way is before the fog starts,
    // the middle stays in the middle.
    m_renderer->Fog().start = 0.2f;
    m_renderer->Fog().end = 0.8f;
    v[2].rhw = 1.0f / (0.15f * 1490 + 10);
    m_renderer->AddPrimitive(prim, 0);
    EXPECT_EQ(v[0].specular, 0xFF000000u);
    EXPECT_EQ(v[1].specular, 0x00000000u);
    EXPECT_EQ(v[2].specular, 0xFF000000u);
    EXPECT_EQ(v[3].specular, 0x7F000000u);

    // Start equal to end skips the rescaling: a quarter of the way keeps three quarters.
    m_renderer->Fog().start = m_renderer->Fog().end = 0.5f;
    v[2].rhw = 1.0f / (0.25f * 1490 + 10);
    m_renderer->AddPrimitive(prim, 0);
    EXPECT_EQ(v[2].specular, 191u << 24);

    SQuadPrim2* quad2 = m_renderer->BorrowQuadPrimitive2();
    quad2->quad[0].rhw = 1.0f / 1500.0f;
    m_renderer->AddMultiTexPrimitive(quad2);
    EXPECT_EQ(quad2->quad[0].specular, 0u);
}

} // namespace
