/*
 * Draws one frame of the world from the camera. Render rebuilds the view volume from the view
 * matrix, has the frustum sort the model tree's leaves into partly and fully inside, and hands
 * each leaf to DrawLeaf. Game objects, cell markers and effects follow, and the ground's
 * FinishRender comes last. The leaf lists and the visible cell rectangle are shared state that is
 * valid for one frame only.
 */
#include "world/view.h"

#include "3dlib/renderer.h"
#include "state/clientstate.h"
#include "state/companionselection.h"
#include "world/3dactor.h"
#include "world/navigationmgr.h"
#include "world/world.h"
#include "world/worldeffecthooks.h"

#include <algorithm>
#include <cmath>

SCellRect g_visibleGroundCells;

namespace {

constexpr float kNearPlane = 10.0f;
constexpr float kFarPlane = 1500.0f;
constexpr std::uint32_t kCompanionCellColor = 0xFEFF0000u;

} // namespace

// Needs m_viewMatrix to be current. The side normals are not unit length, which is harmless
// because the box tests scale distance and radius by the same normal. With b = 7.595754, a point
// at view depth 100 is inside vertically while |y| is below about 13.2.
void CView::BuildFrustum()
{
    // b = 1 / tan 7.5 degrees and a = b x height / width, as the renderer projects.
    float a = 7.595754f * 0.75f;
    float b = 7.595754f;
    if (g_Renderer && g_Renderer->HalfWidth() > 0 && g_Renderer->HalfHeight() > 0) {
        a = g_Renderer->ProjectionX() / float(g_Renderer->HalfWidth());
        b = g_Renderer->ProjectionY() / float(g_Renderer->HalfHeight());
    }
    // The planes in view space (n'·p' + d' >= 0 inside), then in the world: with p' = p M + T,
    // n = M n' and d = n'·T + d'.
    const float viewPlanes[6][4] = {
        { -a, 0, 1, 0 },
        { a, 0, 1, 0 },
        { 0, -b, 1, 0 },
        { 0, b, 1, 0 },
        { 0, 0, 1, -kNearPlane },
        { 0, 0, -1, kFarPlane },
    };
    const auto& m = m_viewMatrix.m;
    for (int i = 0; i < 6; ++i) {
        const float* n = viewPlanes[i];
        auto& plane = m_frustum.planes[std::size_t(i)];
        for (int row = 0; row < 3; ++row) {
            plane[std::size_t(row)] = m[3 * row] * n[0] + m[3 * row + 1] * n[1] + m[3 * row + 2] * n[2];
        }
        plane[3] = n[0] * m[9] + n[1] * m[10] + n[2] * m[11] + n[3];
        m_frustum.normals[std::size_t(i)] = { plane[0], plane[1], plane[2] };
    }
}

// A model can be listed in more than one leaf, so the frame stamp lets only the first visit
// animate and draw it.
void CView::DrawLeaf(SWorldTreeNode& leaf, bool partly, bool animate, std::uint32_t frame)
{
    const auto stamp = static_cast<std::int32_t>(frame);
    for (C3dActor* model : leaf.models) {
        if (model->DrawStamp() == stamp) {
            continue;
        }
        model->SetDrawStamp(stamp);
        // Comes before the box test, so a model outside the view still advances when its leaf is
        // visited.
        if (animate) {
            model->Animate();
        }
        // In a fully inside leaf this stays Inside without a test; only a Crossing box makes
        // Render's second argument true.
        SViewFrustum::Side side = SViewFrustum::Side::Inside;
        if (partly) {
            side = m_frustum.TestOrientedBox(model->OrientedBox());
        }
        if (side != SViewFrustum::Side::Outside) {
            model->Render(m_viewMatrix, side == SViewFrustum::Side::Crossing);
        }
    }
    if (C3dGround* ground = m_world->Ground()) {
        const SCellRect cells { leaf.groundCells[0], leaf.groundCells[1], leaf.groundCells[2], leaf.groundCells[3] };
        ground->Render(m_viewMatrix, cells, partly);
        // Grows the rectangle to the union of the drawn leaves.
        g_visibleGroundCells.x0 = std::min(g_visibleGroundCells.x0, cells.x0);
        g_visibleGroundCells.y0 = std::min(g_visibleGroundCells.y0, cells.y0);
        g_visibleGroundCells.x1 = std::max(g_visibleGroundCells.x1, cells.x1);
        g_visibleGroundCells.y1 = std::max(g_visibleGroundCells.y1, cells.y1);
    }
}

void CView::Render(bool stepRan)
{
    m_frameDrawn = true;
    BuildFrustum();
    // Inverted start values, so the first leaf replaces them: cells 40..47 give min(999, 40) = 40
    // and max(0, 47) = 47. With no leaf drawn, x0 stays above x1, which reads as empty.
    g_visibleGroundCells = { 999, 999, 0, 0 };
    if (!m_world) {
        return;
    }
    m_frustum.Classify(m_world->Root());
    const std::uint32_t frame = g_Renderer ? g_Renderer->FrameCount() : 0;
    // Partly inside leaves go first, so a model that is also in a fully inside leaf gets its own
    // box test before the stamp skips it.
    for (SWorldTreeNode* leaf : m_frustum.partlyInside) {
        DrawLeaf(*leaf, true, stepRan, frame);
    }
    for (SWorldTreeNode* leaf : m_frustum.fullyInside) {
        DrawLeaf(*leaf, false, stepRan, frame);
    }

    g_NavigationMgr.RenderGuide(m_viewMatrix);
    C3dGround* ground = m_world->Ground();
    if (ground && !m_inputs.hideCursorMarker) {
        ground->DrawGridOnCell(m_viewMatrix, m_inputs.cursorCellX, m_inputs.cursorCellY, m_inputs.cursorColor);
    }
    // The cell the homunculus was last sent to, while it is there.
    const int homunCellX = g_clientState.m_homunStatus[companionselection::kSelectedX];
    const int homunCellY = g_clientState.m_homunStatus[companionselection::kSelectedY];
    // A 0 in either coordinate counts as no cell.
    if (ground && g_clientState.m_hasHomun && homunCellX != 0 && homunCellY != 0) {
        ground->DrawGridOnCell(m_viewMatrix, homunCellX, homunCellY, kCompanionCellColor);
    }
    for (const std::optional<SCellMark>& mark : { m_inputs.markedCell, m_inputs.markedArea }) {
        if (!ground || !mark) {
            continue;
        }
        // The square reaches radius cells each way: radius 0 marks one cell, radius 2 marks 5 x 5
        // = 25.
        for (std::int32_t y = mark->y - mark->radius; y <= mark->y + mark->radius; ++y) {
            for (std::int32_t x = mark->x - mark->radius; x <= mark->x + mark->radius; ++x) {
                ground->DrawGridOnCell(m_viewMatrix, x, y, mark->color);
            }
        }
    }
    m_world->RenderObjects(m_viewMatrix);
    if (const auto& renderEffects = WorldEffectHooks().renderEffects) {
        renderEffects(m_viewMatrix);
    }
    if (g_Renderer) {
        float look[3];
        GetLookVector(look);
        g_Renderer->SetViewDirection({ look[0], look[1], look[2] });
    }
    // Classify only appends, so without this the next frame would draw these leaves again, through
    // node pointers that may be stale by then.
    m_frustum.fullyInside.clear();
    m_frustum.partlyInside.clear();
    if (ground) {
        ground->FinishRender(m_viewMatrix);
    }
}
