/*
 * Projects the four corners of a ground cell to the screen and hands them to the renderer as one
 * primitive with two texture layers. SetVertexCount must have made at least four vertices before
 * RenderOnCell draws anything. SetTextures and the public coordinate arrays supply the picture
 * data, which RenderOnCell copies into the vertices on every call.
 */
#include "effect/classes/multitexparticle.h"

#include "3dlib/renderer.h"
#include "actor/actorhost.h"
#include "world/3dground.h"
#include "world/view.h"
#include "world/world.h"

namespace {

// 2^-15: the cell is drawn just in front of the ground it lies on.
constexpr float kCellDepthLift = 0.000030517578f;

} // namespace

void CMultiTexParticle::ResetParticle()
{
    CParticle::ResetParticle();
    // The scroll is the one member cleared here; the textures are let go in ReleaseHeld.
    m_scroll = {};
}

void CMultiTexParticle::ReleaseHeld()
{
    CParticle::ReleaseHeld();
    m_tex0.Reset();
    m_tex1.Reset();
}

void CMultiTexParticle::SetVertexCount(std::uint32_t count)
{
    m_prim2.FreeArrays();
    // The count stays 0 until the new array exists, so a failed allocation leaves an empty
    // primitive and not a count without storage.
    m_prim2.vertexCount = 0;
    m_prim2.AllocArrays(count, 0);
    if (!m_prim2.vertices) {
        return;
    }
    m_prim2.vertexCount = std::int32_t(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        m_prim2.vertices[i] = STLVertex2 {};
        m_prim2.vertices[i].diffuse = 0xFFFFFFFFu;
        m_prim2.vertices[i].specular = 0xFFFFFFFFu;
    }
}

void CMultiTexParticle::SetTextures(CTexture* first, CTexture* second)
{
    m_tex0 = CTextureUse(first);
    m_tex1 = CTextureUse(second);
}

void CMultiTexParticle::RenderOnCell(std::int32_t cellX, std::int32_t cellY)
{
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    const CView* view = host ? host->View() : nullptr;
    const C3dGround* ground = world ? world->Ground() : nullptr;
    float corners[12] {};
    if (!ground || !view || !g_Renderer || VertexCount() < 4 || !ground->GetSubCellQuad(cellX, cellY, corners)) {
        return;
    }
    m_prim2.texture0 = m_tex0.Get();
    m_prim2.texture1 = m_tex1.Get();
    for (std::size_t i = 0; i < 4; ++i) {
        D3DTLVERTEX projected;
        // The corners lie in one flat array of x, y, z triples, so corner 2 starts at element 6.
        g_Renderer->ProjectVertex(&corners[i * 3], view->ViewMatrix(), projected);
        STLVertex2& vertex = m_prim2.vertices[i];
        vertex.x = projected.x;
        vertex.y = projected.y;
        vertex.z = projected.z - kCellDepthLift;
        vertex.rhw = projected.rhw;
        vertex.specular = 0xFFFFFFFFu;
        // The scroll moves the first layer alone; the second keeps its coordinates, so the two
        // layers slide against each other.
        vertex.u = m_uv0[i][0] + m_scroll[0];
        vertex.v = m_uv0[i][1] + m_scroll[1];
        vertex.u2 = m_uv1[i][0];
        vertex.v2 = m_uv1[i][1];
    }
    g_Renderer->AddMultiTexPrimitive(&m_prim2);
}
