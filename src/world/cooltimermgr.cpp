/*
 * Keeps gauges by id and draws them in two steps: RenderGauge lays a gauge out and queues a copy
 * of its vertices on one of two lists, and a later flush passes that list to the renderer. Because
 * the lists hold copies, a gauge may be replaced or removed between the steps.
 */
#include "world/cooltimermgr.h"

#include "3dlib/renderer.h"
#include "gamedata/replayflag.h"
#include "net/replaymgr.h"
#include "platform/clock.h"

#include <algorithm>

CCooltimerMgr* g_CooltimerMgr = nullptr;

std::uint32_t CCooltimerMgr::Now()
{
    if (g_ReplayPlaying && g_ReplayMgr) {
        return static_cast<std::uint32_t>(g_ReplayMgr->GetPlayTimeMs());
    }
    return plat::Ms32();
}

void CCooltimerMgr::AddCooltimer(int id, std::uint32_t duration, std::uint32_t startTime, std::uint32_t elapsedAtStart)
{
    // emplace would leave an existing gauge untouched, so the old one goes first, and pointers to
    // it from FindCooltimer end here. The new gauge is placed at (0, 0), which RenderGauge skips
    // until both coordinates are set above 0.
    m_registry.erase(id);
    m_registry.emplace(id, CCooltimer(id, 0, 0, duration, startTime, elapsedAtStart, CCooltimer::kRegistryStyle));
}

CCooltimer* CCooltimerMgr::FindCooltimer(int id)
{
    const auto found = m_registry.find(id);
    return found == m_registry.end() ? nullptr : &found->second;
}

void CCooltimerMgr::RenderGauge(
    float cx, float cy, float halfW, float halfH, CCooltimer& gauge, int rowLimit, int offX, int offY)
{
    if (gauge.placeX <= 0 || gauge.placeY <= 0 || (gauge.Color() >> 24) == 0) {
        return;
    }
    // Layout also advances the gauge and sets VertexCount, so it must precede the copy below.
    gauge.Layout(cx, cy, halfW, halfH, Now());
    const bool registry = gauge.Style() == CCooltimer::kRegistryStyle;
    if (!registry && gauge.placeY >= (rowLimit == 0 ? kDefaultRowLimit : rowLimit)) {
        return;
    }
    const float moveX = static_cast<float>(registry ? gauge.placeX : gauge.placeX + 12 + offX);
    const float moveY = static_cast<float>(registry ? gauge.placeY : gauge.placeY + 12 + offY);
    // The drawn triangles are the leading ones: in sector 2 a registry gauge copies 9 vertices, a
    // window gauge 18.
    std::vector<D3DTLVERTEX> queued(gauge.Vertices().begin(), gauge.Vertices().begin() + gauge.VertexCount());
    for (D3DTLVERTEX& vertex : queued) {
        vertex.x += moveX;
        vertex.y += moveY;
    }
    (registry ? m_worldList : m_windowList).push_back(std::move(queued));
}

void CCooltimerMgr::FlushWindowGauges()
{
    Flush(m_windowList);
}

void CCooltimerMgr::FlushWorldGauges()
{
    Flush(m_worldList);
}

void CCooltimerMgr::Flush(std::vector<std::vector<D3DTLVERTEX>>& list)
{
    if (g_Renderer) {
        for (const std::vector<D3DTLVERTEX>& gauge : list) {
            SRenderPrim* prim = g_Renderer->BorrowPolygonPrimitive();
            D3DTLVERTEX* vertices = prim ? g_Renderer->AllocVertices(static_cast<std::uint32_t>(gauge.size())) : nullptr;
            if (!vertices) {
                continue;
            }
            std::copy(gauge.begin(), gauge.end(), vertices);
            prim->vertices = vertices;
            prim->vertexCount = static_cast<std::int32_t>(gauge.size());
            prim->texture = nullptr;
            prim->indices = nullptr;
            prim->indexCount = 0;
            prim->primitiveType = kPrimTriangleList;
            g_Renderer->AddPrimitive(prim, kRenderFlags);
        }
    }
    // Emptied even without a renderer, so that old gauges neither pile up nor show in a later
    // frame.
    list.clear();
}
