/*
 * Brings a window tree to its current picture and supplies the drawing primitives that OnDraw code
 * can use. DoDraw repaints dirty windows from the top down; each result then travels upwards,
 * either copied into the parent's surface or, where the parent is a render primitive, as a
 * textured quad drawn into the parent's texture. Surfaces that stay unchanged for long enough are
 * packed, on a count kept by CountDraw. Sprites take another path: DrawTexture queues quads on the
 * root window, and FlushTextures hands them to the renderer.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/motion.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/surface.h"
#include "3dlib/texture.h"
#include "3dlib/trigtables.h"
#include "resource/bitmapres.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t kScreenFlags = 0x201;

// Never returns less than 1, even for a missing texture, because callers divide by it.
float TexelExtent(const CTexture* texture, bool horizontal)
{
    if (!texture) {
        return 1.0f;
    }
    return float(std::max<std::uint32_t>(horizontal ? texture->Width() : texture->Height(), 1));
}

} // namespace

// Returns true when the parent has to take this window's picture again. A window without a parent
// returns false.
bool UIWindow::DoDraw(bool force)
{
    const bool drawsItself = m_dirty == 1;
    if (drawsItself) {
        OnDraw();
        m_dirty = 0;
        // The window's own repaint may have painted over its children, so they must all deliver
        // their pictures again, dirty or not.
        force = true;
    }
    bool changed = false;
    // By index: a child's drawing may take a sibling out of the list.
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i]->m_shown == 1) {
            // The call stands before the "or" on purpose: the other way round, the first changed
            // child would keep its later siblings from being drawn.
            changed = m_children[i]->DoDraw(force) || changed;
        }
    }
    if (m_renderPrimitive) {
        if (!force && !changed) {
            return false;
        }
        // Works on a copy, so the children's quads are added for this pass only and do not pile up
        // in m_quads.
        std::vector<SUIQuad> quads = m_quads;
        for (std::size_t i = 0; i < m_children.size(); ++i) {
            if (m_children[i]->m_shown == 1) {
                quads.push_back(m_children[i]->MakeRenderQuad());
            }
        }
        RenderQuadsToTexture(m_width, m_height, quads, m_windowTexture);
        return m_parent != nullptr;
    }
    // Being forced by the parent does not count as a change, since the content of this surface
    // stays the same.
    CountDraw(drawsItself || changed);
    if (!m_parent) {
        return false;
    }
    // Such a parent fetches the picture through MakeRenderQuad, so nothing is copied into its
    // surface here.
    if (m_parent->m_renderPrimitive) {
        return force || changed;
    }
    const bool taken = force || changed;
    if (taken && m_parent->m_surface && m_surface) {
        m_parent->m_surface->DrawDC(m_x, m_y, m_width, m_height, *m_surface);
    }
    // A parent takes the picture of a packed child as it is.
    if (IsPackDue()) {
        m_surface->Pack();
    }
    return taken;
}

void UIWindow::CountDraw(bool drew)
{
    if (!drew) {
        // Limits the count before adding, so it stops at the largest int instead of overflowing.
        m_idleDraws = std::min(m_idleDraws, std::numeric_limits<int>::max() - 1) + 1;
        return;
    }
    // Reached when a window changes after its packing point. If the change came soon after, the
    // wait doubles up to the longest, so a window that keeps changing is packed less often; after
    // a long rest it drops back to the shortest. With a wait of 100 and 110 idle draws the
    // difference is 10, and any kSettledDraws above 10 makes it 200, if the limit allows.
    if (m_idleDraws >= m_packWaitDraws) {
        const bool soon = m_idleDraws - m_packWaitDraws < kSettledDraws;
        m_packWaitDraws = soon ? std::min(m_packWaitDraws * 2, kLongestPackWait) : kShortestPackWait;
    }
    m_idleDraws = 0;
}

// Due when the wait is reached and again after every further kLongestPackWait idle draws, not on
// each draw in between. True also implies that there is a surface, which DoDraw relies on.
bool UIWindow::IsPackDue() const
{
    return m_surface && m_idleDraws >= m_packWaitDraws && (m_idleDraws - m_packWaitDraws) % kLongestPackWait == 0;
}

void UIWindow::PackSurfacesWhenIdle()
{
    if (IsPackDue()) {
        PackSurfaces();
    }
}

// Takes in the whole subtree, hidden windows included, without asking whether each child is due.
void UIWindow::PackSurfaces()
{
    if (m_surface) {
        m_surface->Pack();
    }
    for (UIWindow* child : m_children) {
        child->PackSurfaces();
    }
}

bool UIWindow::DrawIfDirty()
{
    if (m_dirty != 1) {
        return false;
    }
    OnDraw();
    m_dirty = 0;
    return true;
}

SUIQuad UIWindow::MakeRenderQuad()
{
    // A render primitive has its texture from DoDraw already; other windows must upload their
    // surface first, or the quad would show an old picture.
    if (!m_renderPrimitive && m_surface) {
        m_surface->UploadToTexture(m_windowTexture);
    }
    const CTexture* texture = m_windowTexture.get();
    const float tw = TexelExtent(texture, true);
    const float th = TexelExtent(texture, false);
    SUIQuad quad;
    // The texture may be larger than the window, so the coordinates stop at the window's share:
    // 100 pixels of a 128 wide texture end at 100/128, shifted by the texel offset.
    quad.Set(float(m_x), float(m_y), float(m_x + m_width), float(m_y + m_height), TexelOffset.u / tw,
        TexelOffset.v / th, (float(m_width) + TexelOffset.u) / tw, (float(m_height) + TexelOffset.v) / th, 0);
    for (D3DTLVERTEX& vertex : quad.vertex) {
        vertex.diffuse = GetColor();
    }
    quad.SetTexture(m_windowTexture.get(), false);
    return quad;
}

void UIWindow::ClearDC(std::uint32_t color)
{
    if (m_surface) {
        m_surface->Clear(nullptr, color);
    }
}

// Takes edges, not a size, and passes them on unclipped, unlike DrawBox.
void UIWindow::ClearDCRect(std::uint32_t color, int left, int top, int right, int bottom)
{
    if (m_surface) {
        const SRect rect { left, top, right, bottom };
        m_surface->Clear(&rect, color);
    }
}

void UIWindow::DrawBox(int x, int y, int width, int height, std::uint32_t color)
{
    if (!m_surface) {
        return;
    }
    // Clips to the window by moving the edges: x = -5 with width 20 gives 0 to 15, not 0 to 20. A
    // box left empty, or given with a negative size, is dropped by the test below, which the line
    // methods rely on for small sizes.
    const SRect rect { std::max(x, 0), std::max(y, 0), std::min(x + width, m_width), std::min(y + height, m_height) };
    if (rect.left < rect.right && rect.top < rect.bottom) {
        m_surface->Clear(&rect, color);
    }
}

void UIWindow::DrawBoxLine(int x, int y, int width, int height, std::uint32_t color)
{
    const int r = x + width;
    const int b = y + height;
    DrawBox(x, y, width, 1, color);
    DrawBox(x, y, 1, height, color);
    DrawBox(r - 1, y, 1, height, color);
    DrawBox(x, b - 1, width, 1, color);
}

void UIWindow::DrawRoundBoxLine(int x, int y, int width, int height, std::uint32_t color)
{
    const int r = x + width;
    const int b = y + height;
    // Edges between the cut corners.
    DrawBox(x + 3, y, r - 3 - (x + 3), 1, color);
    DrawBox(x + 3, b - 1, r - 3 - (x + 3), 1, color);
    DrawBox(x, y + 3, 1, b - 3 - (y + 3), color);
    DrawBox(r - 1, y + 3, 1, b - 3 - (y + 3), color);
    // Each corner: a two-pixel step on the row next to the edge, a one-pixel step below it.
    DrawBox(x + 1, y + 1, 2, 1, color);
    DrawBox(x + 1, y + 2, 1, 1, color);
    DrawBox(r - 3, y + 1, 2, 1, color);
    DrawBox(r - 2, y + 2, 1, 1, color);
    DrawBox(x + 1, b - 2, 2, 1, color);
    DrawBox(x + 1, b - 3, 1, 1, color);
    DrawBox(r - 3, b - 2, 2, 1, color);
    DrawBox(r - 2, b - 3, 1, 1, color);
}

void UIWindow::DrawRoundBox(int x, int y, int width, int height, std::uint32_t color)
{
    // The filling starts one pixel in, so the outermost rows and columns come from
    // DrawRoundBoxLine alone, and the corners stay cut.
    DrawBox(x + 1, y + 1, width - 2, height - 2, color);
    DrawRoundBoxLine(x, y, width, height, color);
}

void UIWindow::DrawBitmap(int x, int y, CBitmapRes* bitmap, bool keyed)
{
    // A null bitmap, or one without pixels, draws nothing, so a caller may pass on a lookup result
    // unchecked.
    if (!m_surface || !bitmap || !bitmap->Pixels()) {
        return;
    }
    m_surface->SetAlpha(bitmap->HasAlpha());
    m_surface->DrawPixels(x, y, bitmap->Width(), bitmap->Height(), bitmap->Pixels(), keyed);
}

void UIWindow::DrawBitmapScaled(int x, int y, int width, int height, CBitmapRes* bitmap, bool keyed)
{
    if (!m_surface || !bitmap || !bitmap->Pixels()) {
        return;
    }
    m_surface->DrawPixelsScaled(x, y, bitmap->Width(), bitmap->Height(), width, height, bitmap->Pixels(), keyed);
}

void UIWindow::DrawBitmapScaledCut(
    int x, int y, int width, int height, int cutLeft, int cutTop, CBitmapRes* bitmap, bool keyed)
{
    // Because each cut is at least 0 and below its size, width and height are above 0 past this
    // point and the divisions are valid.
    if (!m_surface || !bitmap || !bitmap->Pixels() || cutLeft < 0 || cutTop < 0 || cutLeft >= width
        || cutTop >= height) {
        return;
    }
    // The cut is in drawn pixels; the source block starts where the scaled picture's cut ends.
    const int sourceLeft = int(std::int64_t(cutLeft) * bitmap->Width() / width);
    const int sourceTop = int(std::int64_t(cutTop) * bitmap->Height() / height);
    const int sourceWidth = bitmap->Width() - sourceLeft;
    const int sourceHeight = bitmap->Height() - sourceTop;
    if (sourceWidth <= 0 || sourceHeight <= 0) {
        return;
    }
    // DrawPixelsScaled takes no row stride, so the remaining part is copied into a block whose
    // rows follow each other directly.
    std::vector<std::uint32_t> block(std::size_t(sourceWidth) * std::size_t(sourceHeight));
    for (int row = 0; row < sourceHeight; ++row) {
        const std::uint32_t* from
            = bitmap->Pixels() + std::size_t(sourceTop + row) * std::size_t(bitmap->Width()) + std::size_t(sourceLeft);
        std::copy_n(from, sourceWidth, block.begin() + std::ptrdiff_t(row) * sourceWidth);
    }
    m_surface->DrawPixelsScaled(
        x, y, sourceWidth, sourceHeight, width - cutLeft, height - cutTop, block.data(), keyed);
}

void UIWindow::DrawBitmapBlended(int x, int y, int width, int height, CBitmapRes* bitmap, std::uint32_t argb)
{
    if (!m_surface || !bitmap || !bitmap->Pixels()) {
        return;
    }
    m_surface->BlendPixelsScaled(x, y, bitmap->Width(), bitmap->Height(), width, height, bitmap->Pixels(), argb);
}

void UIWindow::DrawTintedBitmap(int kind, int x, int y, CBitmapRes* bitmap, bool keyed, bool renew)
{
    if (!m_surface || !bitmap) {
        return;
    }
    // The tinted copy is kept on the bitmap, and kind matters only while it is being made. To get
    // another kind for a bitmap that already has a copy, renew must be set.
    if (renew) {
        bitmap->FreeTintedCopy();
    }
    if (!bitmap->TintedPixels() && !bitmap->MakeTintedCopy(kind)) {
        return;
    }
    m_surface->DrawPixels(x, y, bitmap->Width(), bitmap->Height(), bitmap->TintedPixels(), keyed);
}

void UIWindow::DrawTexture(int x, int y, CActRes*, CSprRes*, const CSprImg* image, const CSprClip* clip, float scale,
    int angle, std::uint32_t argb, const std::uint32_t* palette, float extent)
{
    if (!g_Renderer || !image || !clip) {
        return;
    }
    // Queued on the root, which the window manager flushes, at this window's screen position.
    UIWindow* root = GetRootWindow();
    int X = x;
    int Y = y;
    GetGlobalCoor(X, Y);

    CTexture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // For palette images the renderer supplies the texture and where the picture lies in it. Other
    // images have their own texture, used from its origin up to the image size.
    if (clip->kind == CSprRes::kPaletteImages) {
        SSpriteTexCoords coords;
        texture = g_Renderer->SpriteTexture(&image->image, palette, coords);
        u0 = coords.left;
        v0 = coords.top;
        u1 = coords.right;
        v1 = coords.bottom;
    } else {
        texture = image->texture.get();
        u1 = float(image->image.width) / TexelExtent(texture, true);
        v1 = float(image->image.height) / TexelExtent(texture, false);
    }
    if (!texture) {
        return;
    }

    const float w = float(image->image.width);
    const float h = float(image->image.height);
    const float kx = float(image->halfWidth);
    const float ky = float(image->halfHeight);
    const float lx = float(clip->x);
    const float ly = float(clip->y);
    float left = lx * scale * clip->zoomX;
    // The half flags act as multipliers: a width of 32 with halfWidth 1 spans 64, so clip x = -16
    // at scale 1 gives -16 to 47. The extent factor applies only to right and bottom.
    float right = ((kx + 1) * w + lx - 1) * scale * clip->zoomX * extent;
    const float top = ly * scale * clip->zoomY;
    const float bottom = ((ky + 1) * h + ly - 1) * scale * clip->zoomY * extent;

    std::array<float, 4> cornerX {};
    std::array<float, 4> cornerY {};
    if (angle == 0) {
        // Swapping the positions while the texture coordinates keep their order flips the picture.
        if (clip->mirror & 1) {
            std::swap(left, right);
        }
        cornerX = { X + left, X + right, X + left, X + right };
        cornerY = { Y + top, Y + top, Y + bottom, Y + bottom };
    } else {
        const float sine = GetSin(angle);
        const float cosine = GetCos(angle);
        const std::array<float, 4> ox { left, right, left, right };
        const std::array<float, 4> oy { top, top, bottom, bottom };
        for (int i = 0; i < 4; ++i) {
            // Turns each corner about the anchor (X, Y). With sine 1 and cosine 0, the offset (10,
            // 0) becomes (0, 10), a clockwise turn as y grows downwards.
            cornerX[i] = X + ox[i] * cosine - oy[i] * sine;
            cornerY[i] = Y + ox[i] * sine + oy[i] * cosine;
        }
    }

    SQuadPrim* quad = g_Renderer->BorrowQuadPrimitive();
    // Follows the corner order used above: top left, top right, bottom left, bottom right.
    const std::array<float, 4> us { u0, u1, u0, u1 };
    const std::array<float, 4> vs { v0, v0, v1, v1 };
    for (int i = 0; i < 4; ++i) {
        D3DTLVERTEX& v = quad->quad[i];
        v.x = cornerX[i] + 0.5f;
        v.y = cornerY[i] + 0.5f;
        v.z = kUIVertexZ;
        v.rhw = kUIVertexRhw;
        v.diffuse = argb;
        v.specular = 0xFF000000u;
        v.u = us[i];
        v.v = vs[i];
    }
    quad->texture = texture;
    root->m_spriteQuads.push_back(quad);
}

void UIWindow::FlushTextures()
{
    if (g_Renderer) {
        for (SQuadPrim* quad : m_spriteQuads) {
            g_Renderer->AddPrimitive(quad, kScreenFlags);
        }
    }
    // The quads are borrowed from the renderer, so only the pointers are dropped. Without this the
    // next flush would submit them again; it happens even when there is no renderer.
    m_spriteQuads.clear();
}
