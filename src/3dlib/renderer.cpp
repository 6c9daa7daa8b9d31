/*
 * Collects a frame's drawing work: hands out pooled records and vertices, sorts filled records
 * into lists by their flags, and empties everything again. The lists hold plain pointers, so a
 * queued record must stay untouched until the lists are emptied. One-texture primitives go either
 * to a plain list, in queuing order, or to a keyed list with a depth key taken from their
 * vertices. Vertex fog, when on, is written into the vertices at queuing time, so vertices must be
 * complete before they are queued.
 */
#include "3dlib/renderer.h"
#include "3dlib/3ddevice.h"
#include "platform/clock.h"

CRenderer* g_Renderer = nullptr;

namespace {

// Shared by the whole program, not held by a renderer, so the hooks can be set before one exists
// and outlast it.
CRenderer::FlushDeleteListHook s_flushDeleteList = nullptr;
CRenderer::LightmapOptionHook s_lightmapOption = nullptr;

std::size_t Index(RenderList list)
{
    return std::size_t(list);
}

} // namespace

void CRenderer::SetFlushDeleteListHook(FlushDeleteListHook hook)
{
    s_flushDeleteList = hook;
}

void CRenderer::SetLightmapOptionHook(LightmapOptionHook hook)
{
    s_lightmapOption = hook;
}

bool CRenderer::IsLightmapOptionOn()
{
    return !s_lightmapOption || s_lightmapOption();
}

// The device is dereferenced here, so it must already exist.
CRenderer::CRenderer(C3dDevice& device)
    : m_3dDevice(device)
    , m_device(*device.Device())
    , m_fpsStart(plat::Ms32())
    , m_primitivePool(kInitialPrimitives)
    , m_quadPool(kInitialQuads)
    , m_quad2Pool(kInitialQuads2)
    , m_primitive2Pool(kInitialPrimitives2)
    , m_vertexPool(kInitialVertices)
    , m_spriteCache(device)
{
    // Reserves room only in the array that matches the kind of each list; the other arrays stay
    // without storage for that list number.
    for (std::size_t i = 0; i < kListCount; ++i) {
        const auto list = RenderList(i);
        switch (list) {
        case RenderList::Mesh:
        case RenderList::MeshLate:
        case RenderList::MeshSpare:
            m_meshLists[i].reserve(kInitialListEntries);
            break;
        case RenderList::GroundMultiTexture:
        case RenderList::GroundMultiTextureSpare:
        case RenderList::MultiTexture:
            m_prim2Lists[i].reserve(kInitialListEntries);
            break;
        default:
            if (IsKeyedList(list)) {
                m_keyedLists[i].reserve(kInitialListEntries);
            } else {
                m_primLists[i].reserve(kInitialListEntries);
            }
            break;
        }
    }
}

void CRenderer::SetGuardBand(float left, float top, float right, float bottom)
{
    // The stored order is left, right, top, bottom, which differs from the parameter order.
    m_guardBand = { left, right, top, bottom };
}

SRenderPrim* CRenderer::BorrowPolygonPrimitive()
{
    SRenderPrim* prim = m_primitivePool.Borrow();
    // Pooled records keep old contents; a stale count would make the primitive count as indexed,
    // with indices of its former user.
    prim->indexCount = 0;
    return prim;
}

SQuadPrim* CRenderer::BorrowQuadPrimitive()
{
    return m_quadPool.Borrow();
}

SQuadPrim2* CRenderer::BorrowQuadPrimitive2()
{
    return m_quad2Pool.Borrow();
}

SRenderPrim2* CRenderer::BorrowPolygonPrimitive2()
{
    return m_primitive2Pool.Borrow();
}

D3DTLVERTEX* CRenderer::AllocVertices(std::uint32_t count)
{
    return m_vertexPool.Alloc(count);
}

D3DTLVERTEX* CRenderer::AllocVerticesToOverwrite(std::uint32_t count)
{
    return m_vertexPool.AllocToOverwrite(count);
}

void CRenderer::AddPrimitive(SRenderPrim* prim, std::uint32_t flags)
{
    // Without vertices the count is 0, so neither the fog nor the key reads through the null
    // pointer.
    const std::int32_t count = prim->vertices ? prim->vertexCount : 0;
    if (m_vertexFog) {
        ApplyVertexFog(prim->vertices, count);
    }
    const RenderList list = ChooseRenderList(flags);
    if (!IsKeyedList(list)) {
        m_primLists[Index(list)].push_back(prim);
        return;
    }
    // The depth key is read from the vertices that exist: a primitive with fewer than two
    // vertices keys on what it has, or 0.
    float key = 0;
    if (count >= 1) {
        const float first = prim->vertices[0].rhw;
        key = first;
        // The two blended lists key on the first vertex alone; the other keyed lists use the mean
        // of the first two. For rhw 0.002 and 0.004 the key is -0.002 * 0.5 + 0.004 = 0.003.
        if (count >= 2 && list != RenderList::Blended && list != RenderList::BlendedWrapped) {
            const float second = prim->vertices[1].rhw;
            key = (first - second) * 0.5f + second;
        }
    }
    // Only NaN differs from itself.
    if (key != key) {
        key = 0; // a NaN key would break the sort
    }
    m_keyedLists[Index(list)].push_back({ key, prim });
}

void CRenderer::AddTriangle(STriangle* triangle, std::uint32_t flags)
{
    SRenderPrim* prim = BorrowPolygonPrimitive();
    prim->vertices = triangle->vertex;
    prim->vertexCount = 3;
    prim->texture = triangle->texture;
    prim->srcBlend = triangle->srcBlend;
    prim->destBlend = triangle->destBlend;
    // Set because the borrowed record may still hold another mode. The index count is already 0
    // from the borrowing, so the three vertices are used in order.
    prim->stageMode = 0;
    AddPrimitive(prim, flags);
}

void CRenderer::AddPrimitive2(SRenderPrim2* prim, int listNumber)
{
    if (m_vertexFog && prim->vertices) {
        ApplyVertexFog(prim->vertices, prim->vertexCount);
    }
    if (listNumber == 0) {
        m_prim2Lists[Index(RenderList::GroundMultiTexture)].push_back(prim);
    } else if (listNumber == 1) {
        m_prim2Lists[Index(RenderList::GroundMultiTextureSpare)].push_back(prim);
    }
}

void CRenderer::AddMultiTexPrimitive(SRenderPrim2* prim)
{
    if (m_vertexFog && prim->vertices) {
        ApplyVertexFog(prim->vertices, prim->vertexCount);
    }
    m_prim2Lists[Index(RenderList::MultiTexture)].push_back(prim);
}

void CRenderer::AddMesh(SMeshDraw* mesh, std::uint32_t flags)
{
    m_meshLists[Index(ChooseMeshList(flags))].push_back(mesh);
}

void CRenderer::ResetLists()
{
    // Runs while the lists and pools are still intact.
    if (s_flushDeleteList) {
        s_flushDeleteList();
    }
    for (std::size_t i = 0; i < kListCount; ++i) {
        m_primLists[i].clear();
        m_keyedLists[i].clear();
        m_prim2Lists[i].clear();
        m_meshLists[i].clear();
    }
    // Rewinding lets the pools hand the same records out again, so it follows the clearing: no
    // list may still point to a record that gets a new user.
    m_vertexPool.Rewind();
    m_primitivePool.Rewind();
    m_quadPool.Rewind();
    m_quad2Pool.Rewind();
    m_primitive2Pool.Rewind();
}

std::size_t CRenderer::QueuedCount(RenderList list) const
{
    const std::size_t i = Index(list);
    // The four arrays share one numbering, and a list number normally has entries in just one of
    // them, so the sum is that list's length.
    return m_primLists[i].size() + m_keyedLists[i].size() + m_prim2Lists[i].size() + m_meshLists[i].size();
}

const void* CRenderer::QueuedEntry(RenderList list, std::size_t index) const
{
    const std::size_t i = Index(list);
    // The first array with entries answers. An index past its end throws std::out_of_range, and so
    // does any index into an empty list, through the last line.
    if (!m_keyedLists[i].empty()) {
        return m_keyedLists[i].at(index).prim;
    }
    if (!m_prim2Lists[i].empty()) {
        return m_prim2Lists[i].at(index);
    }
    if (!m_meshLists[i].empty()) {
        return m_meshLists[i].at(index);
    }
    return m_primLists[i].at(index);
}

float CRenderer::QueuedKey(RenderList list, std::size_t index) const
{
    // Only keyed lists have keys; for another list this throws std::out_of_range.
    return m_keyedLists[Index(list)].at(index).key;
}

CRenderer::SPoolSizes CRenderer::PoolSizes() const
{
    return { m_primitivePool.Size(), m_quadPool.Size(), m_quad2Pool.Size(), m_primitive2Pool.Size(),
        m_vertexPool.Capacity() };
}
