/*
 * Projects ground surfaces and decals to screen quads and queues them on the renderer. The two
 * cell passes walk a clamped rectangle and mark each cell with the frame number, so overlapping
 * rectangles do not draw it twice. Surfaces take their vertex colours from the build step and
 * combine them with the map's light, unless they are drawn half transparent. Decals ignore the
 * mesh and lie on the attribute heights instead, blended over what is behind them.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"
#include "3dlib/texmgr.h"
#include "resource/3dattr.h"
#include "world/3dground15.h"
#include "world/lighting.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <algorithm>

namespace {

// Decals are pulled toward the camera by this much of the depth range so that they win the
// depth test against the ground they lie on; the raised form clears low models too.
constexpr float kDecalDepthBias = 0.000030517578f;
// About a tenth of the depth range on top of the ordinary bias.
constexpr float kRaisedDecalDepthBias = 0.10003052f;
constexpr std::uint32_t kSrcAlpha = 5;
constexpr std::uint32_t kInvSrcAlpha = 6;
constexpr std::uint32_t kHalfAlpha = 0x80000000u;
// The (u, v) pairs in the corner order used throughout: (x0, z0), (x1, z0), (x0, z1), (x1, z1).
constexpr float kWholeTexture[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };

std::uint32_t Translucent(std::uint32_t argb)
{
    // Replaces the alpha and keeps the colour: 0xFF204060 becomes 0x80204060.
    return (argb & 0x00FFFFFFu) | kHalfAlpha;
}

// Copies the corners into a quad borrowed from the renderer, so the caller's arrays may be locals.
// All four arrays follow the same corner order.
void QueueQuad(const D3DTLVERTEX screen[4], const std::uint32_t colors[4], CTexture* texture, const float uv[8],
    std::uint32_t flags)
{
    SQuadPrim* quad = BorrowScreenQuad(*g_Renderer, texture);
    for (int k = 0; k < 4; ++k) {
        SetQuadCorner(*quad, k, screen[k].x, screen[k].y, screen[k].z, screen[k].rhw, colors[k], uv[2 * k],
            uv[2 * k + 1]);
    }
    g_Renderer->AddPrimitive(quad, flags);
}

} // namespace

void C3dGround15::Render(const CMatrix& matrix, const SCellRect& rect, bool clip)
{
    // The rectangle is cut to the grid first: a leaf of an odd-sized map reaches half a cell
    // past it.
    const SCellRect cells = ClampToGrid(rect);
    const auto stamp = std::int32_t(g_Renderer->FrameCount());
    for (std::int32_t r = cells.y0; r <= cells.y1; ++r) {
        for (std::int32_t c = cells.x0; c <= cells.x1; ++c) {
            SGroundCell& cell = *CellAt(c, r);
            // The stamp is shared with RenderTranslucent: whichever of the two reaches a cell
            // first in a frame draws it, and the other skips it. It is set even if every surface
            // of the cell then turns out to be off the screen.
            if (cell.drawStamp == stamp) {
                continue;
            }
            cell.drawStamp = stamp;
            // Water is drawn only for cells with a top face, and is queued ahead of it.
            if (cell.top) {
                DrawWaterQuad(matrix, cell, c, r);
                DrawSurface(matrix, *cell.top, clip);
            }
            if (cell.front) {
                DrawSurface(matrix, *cell.front, clip);
            }
            if (cell.right) {
                DrawSurface(matrix, *cell.right, clip);
            }
        }
    }
}

void C3dGround15::RenderTranslucent(const CMatrix& matrix, const SCellRect& rect, bool clip)
{
    const SCellRect cells = ClampToGrid(rect);
    const auto stamp = std::int32_t(g_Renderer->FrameCount());
    for (std::int32_t r = cells.y0; r <= cells.y1; ++r) {
        for (std::int32_t c = cells.x0; c <= cells.x1; ++c) {
            SGroundCell& cell = *CellAt(c, r);
            if (cell.drawStamp == stamp) {
                continue;
            }
            cell.drawStamp = stamp;
            for (const SGroundSurface* surface : { cell.top, cell.front, cell.right }) {
                if (surface) {
                    DrawSurfaceTranslucent(matrix, *surface, clip);
                }
            }
        }
    }
}

bool C3dGround15::ProjectSurface(
    const CMatrix& matrix, const SGroundSurface& surface, bool clip, D3DTLVERTEX out[4]) const
{
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int k = 0; k < 4; ++k) {
        const SGroundVertex& v = surface.vertex[std::size_t(k)];
        const float p[3] = { v.x, v.y, v.z };
        out[k] = D3DTLVERTEX {};
        g_Renderer->ProjectVertex(p, matrix, out[k]);
        // The first corner seeds the box, so the starting zeros never count. Otherwise a quad
        // wholly to the right of the screen would seem to reach x = 0.
        minX = k ? std::min(minX, out[k].x) : out[k].x;
        maxX = k ? std::max(maxX, out[k].x) : out[k].x;
        minY = k ? std::min(minY, out[k].y) : out[k].y;
        maxY = k ? std::max(maxY, out[k].y) : out[k].y;
    }
    // Skips a quad only if its whole box lies past one edge. On a screen 800 wide, a least x of
    // 800 is off, while a quad from -50 to 10 is kept. Without clip the answer is true, but the
    // corners are filled in either way.
    return !clip
        || !(minX >= float(g_Renderer->Width()) || maxX < 0.0f || minY >= float(g_Renderer->Height()) || maxY < 0.0f);
}

void C3dGround15::DrawSurface(const CMatrix& matrix, const SGroundSurface& surface, bool clip)
{
    D3DTLVERTEX screen[4];
    if (!ProjectSurface(matrix, surface, clip, screen)) {
        return;
    }
    // Surfaces marked by MarkRayHits turn half transparent, except while PlayerBlindFlag is set;
    // then they are drawn like the others.
    const bool seeThrough = surface.seeThrough != 0 && !PlayerBlindFlag;
    const auto& light = g_MapEnvironment.Combined();
    std::uint32_t colors[4];
    float uv[8], lightmapUv[8];
    for (std::size_t k = 0; k < 4; ++k) {
        const SGroundVertex& v = surface.vertex[k];
        // The see-through colour is the stored vertex colour with a new alpha; the map's light is
        // not applied to it.
        colors[k] = seeThrough ? Translucent(v.color) : lighting::Modulate(v.color, light);
        uv[2 * k] = v.u;
        uv[2 * k + 1] = v.v;
        lightmapUv[2 * k] = v.lu;
        lightmapUv[2 * k + 1] = v.lv;
    }
    const bool lightmaps = CRenderer::IsLightmapOptionOn();
    // With two textures available, ground and lightmap go out as one primitive. Otherwise the code
    // below queues two quads over the same corners.
    if (lightmaps && CanModulateAlphaAddColor) {
        SQuadPrim2* quad = g_Renderer->BorrowTwoTexturePrimitive();
        // The vertices point at the primitive's own storage. Every field is set here, because a
        // borrowed primitive cannot be assumed to be blank. Four strip vertices without indices
        // give the same two triangles that MarkRayHits tests.
        quad->vertices = quad->quad;
        quad->vertexCount = 4;
        quad->indices = nullptr;
        quad->indexCount = 0;
        quad->primitiveType = kPrimTriangleStrip;
        quad->texture0 = surface.texture;
        quad->texture1 = surface.lightmapPage;
        for (std::size_t k = 0; k < 4; ++k) {
            quad->quad[k] = { screen[k].x, screen[k].y, screen[k].z, screen[k].rhw, colors[k], 0xFF000000u, uv[2 * k],
                uv[2 * k + 1], lightmapUv[2 * k], lightmapUv[2 * k + 1] };
        }
        g_Renderer->AddTwoTexturePrimitive(quad, 0);
        return;
    }
    // Same corners and colours as the ground quad that follows; only texture, coordinates and flag
    // differ. With the lightmap option off, the ground quad is queued alone.
    if (lightmaps) {
        QueueQuad(screen, colors, surface.lightmapPage, lightmapUv, kRenderLightmap);
    }
    QueueQuad(screen, colors, surface.texture, uv, kRenderGround);
}

void C3dGround15::DrawSurfaceTranslucent(const CMatrix& matrix, const SGroundSurface& surface, bool clip)
{
    D3DTLVERTEX screen[4];
    if (!ProjectSurface(matrix, surface, clip, screen)) {
        return;
    }
    std::uint32_t colors[4];
    float uv[8];
    for (std::size_t k = 0; k < 4; ++k) {
        // Uses the built vertex colour without the map's light, and pays no heed to the
        // see-through mark, since everything here has half alpha already.
        colors[k] = Translucent(surface.vertex[k].color);
        uv[2 * k] = surface.vertex[k].u;
        uv[2 * k + 1] = surface.vertex[k].v;
    }
    QueueQuad(screen, colors, surface.texture, uv, kRenderGround);
}

void C3dGround15::DrawTextureOnCell(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color,
    CTexture* texture, const float uvs[8])
{
    DrawDecal(matrix, sx, sy, color, texture, uvs, kDecalDepthBias);
}

void C3dGround15::DrawGridOnCell(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color)
{
    DrawDecal(matrix, sx, sy, color, g_TexMgr.GetTexture("grid.tga", false, false), kWholeTexture, kDecalDepthBias);
}

void C3dGround15::DrawTextureOnCellRaised(const CMatrix& matrix, std::int32_t sx, std::int32_t sy,
    std::uint32_t color, CTexture* texture, const float uvs[8])
{
    DrawDecal(matrix, sx, sy, color, texture, uvs, kRaisedDecalDepthBias);
}

void C3dGround15::DrawDecal(const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color,
    CTexture* texture, const float uvs[8], float depthBias)
{
    float quad[12];
    if (!GetAttrCellQuad(sx, sy, quad)) {
        return;
    }
    // The edges are saved before the loop because it rewrites the quad in place; read later, they
    // would already have moved.
    const float x0 = quad[0], x1 = quad[3], z0 = quad[2], z1 = quad[8];
    const STextureUse ratio = UsedTextureShare(texture);
    SQuadPrim* prim = BorrowScreenQuad(*g_Renderer, texture);
    prim->srcBlend = kSrcAlpha;
    prim->destBlend = kInvSrcAlpha;
    for (int k = 0; k < 4; ++k) {
        float* p = &quad[3 * k];
        // Narrows the whole cell to the attribute cell's half. For a cell from 0 to 10, an odd sx
        // moves the corners at 0 to 5 and leaves those at 10; an even sx moves those at 10 to 5.
        // The heights stay, as they already belong to the attribute cell's corners.
        if (sx & 1) {
            p[0] = p[0] < x1 ? p[0] + (x1 - p[0]) / 2 : p[0];
        } else {
            p[0] = p[0] > x0 ? p[0] + (x0 - p[0]) / 2 : p[0];
        }
        if (sy & 1) {
            p[2] = p[2] < z1 ? p[2] + (z1 - p[2]) / 2 : p[2];
        } else {
            p[2] = p[2] > z0 ? p[2] + (z0 - p[2]) / 2 : p[2];
        }
        D3DTLVERTEX s {};
        g_Renderer->ProjectVertex(p, matrix, s);
        // A smaller depth is nearer the camera, so the bias is subtracted. The screen position
        // does not change.
        SetQuadCorner(
            *prim, k, s.x, s.y, s.z - depthBias, s.rhw, color, uvs[2 * k] * ratio.u, uvs[2 * k + 1] * ratio.v);
    }
    g_Renderer->AddPrimitive(prim, kRenderBlend);
}

void C3dGround15::DrawTextureOnSubCell(
    const CMatrix& matrix, std::int32_t sx, std::int32_t sy, std::uint32_t color, CTexture* texture)
{
    const CAttrCell* attr = m_attr && IsAttrCellInside(sx, sy) ? m_attr->GetCell(sx, sy) : nullptr;
    if (!attr) {
        return;
    }
    const float half = m_cellSize / 2.0f, quarter = m_cellSize / 4.0f;
    // Start of the attribute cell: its ground cell's edge, plus half a cell for an odd index.
    const float ax = float(sx / 2 - m_width / 2) * m_cellSize + ((sx & 1) ? half : 0.0f);
    const float az = float(sy / 2 - m_height / 2) * m_cellSize + ((sy & 1) ? half : 0.0f);
    // The quad reaches a quarter cell past the attribute cell on each side, which makes it a whole
    // cell wide and centred on it. With a cell size of 10, an attribute cell from 0 to 5 is
    // covered from -2.5 to 7.5. The heights are those of the attribute cell's own corners, not
    // carried on along the slope.
    const float x0 = ax - quarter, x1 = ax + half + quarter, z0 = az - quarter, z1 = az + half + quarter;
    const float corners[4][3]
        = { { x0, attr->h00, z0 }, { x1, attr->h10, z0 }, { x0, attr->h01, z1 }, { x1, attr->h11, z1 } };
    SQuadPrim* prim = BorrowScreenQuad(*g_Renderer, texture);
    prim->srcBlend = kSrcAlpha;
    prim->destBlend = kInvSrcAlpha;
    for (int k = 0; k < 4; ++k) {
        D3DTLVERTEX s {};
        g_Renderer->ProjectVertex(corners[k], matrix, s);
        // Unlike DrawDecal, this uses the plain projected depth and the full 0 to 1 coordinates,
        // with neither bias nor texture share.
        SetQuadCorner(*prim, k, s.x, s.y, s.z, s.rhw, color, kWholeTexture[2 * k], kWholeTexture[2 * k + 1]);
    }
    g_Renderer->AddPrimitive(prim, kRenderBlend);
}
