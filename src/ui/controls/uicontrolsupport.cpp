/*
 * Gathers helpers for centring, mouse forwarding, tooltips, item windows, redraws and sprite
 * drawing. Both sprite paths find their texture through FindSpriteSource and draw nothing without
 * a surface or a texture. DrawSpriteImage cuts the image itself in whole texels, while
 * DrawClipImageCut hands the surface a clipping rectangle. ShowLinkedItem only opens the
 * information window and passes the skip flag along; the comparison is left to ShowItemComparison.
 */
#include "ui/controls/uicontrolsupport.h"

#include "3dlib/dcbitmap.h"
#include "3dlib/motion.h"
#include "3dlib/renderer.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/uiwindow.h"

#include <algorithm>

namespace {

constexpr int kComparisonWnd = 234;
// Texels per side of a sprite texture page.
constexpr float kPageTexels = 256.0f;

// The texture a sprite image is drawn from and the image's place in it; no texture when there
// is none (a palette image without a renderer).
struct SSpriteSource {
    const CTexture* texture = nullptr;
    int x = 0;
    int y = 0;
};

// A palette image sits somewhere inside a cached page, so its offset is returned with the texture;
// any other kind has its own texture and starts at (0, 0). That texture is borrowed, so the image
// must outlive the result.
SSpriteSource FindSpriteSource(const CSprImg& image, int kind, const std::uint32_t* palette)
{
    SSpriteSource source;
    if (kind != CSprRes::kPaletteImages) {
        source.texture = image.texture.get();
        return source;
    }
    if (g_Renderer) {
        SSpriteTexCoords coords;
        source.texture = g_Renderer->SpriteTexture(&image.image, palette, coords);
        // The cache reports fractions of a page: a left of 0.25 becomes texel 64.
        source.x = int(coords.left * kPageTexels);
        source.y = int(coords.top * kPageTexels);
    }
    return source;
}

} // namespace

void PlaceCentred(UIWindow& control, std::string_view text, int fontSize, bool bold, int& x, int& y)
{
    // Text is measured only when at least one axis asks for centring.
    if (x != kCentred && y != kCentred) {
        return;
    }
    STextSize size;
    control.GetTextExtent(size, text, 0, 0, fontSize, bold);
    // A 45 pixel text in a 100 pixel control starts at 27. A text wider than the control gives a
    // negative start, so it overhangs on both sides.
    if (x == kCentred) {
        x = int(float(control.GetWidth() - size.cx) * 0.5f);
    }
    if (y == kCentred) {
        y = int(float(control.GetHeight() - size.cy) * 0.5f);
    }
}

void ForwardMouse(UIWindow* target, const UIWindow& from, void (UIWindow::*operation)(int, int), int x, int y)
{
    // With `from` at (30, 10) in its parent, its point (5, 5) reaches the target as (35, 15).
    if (target) {
        (target->*operation)(x + from.GetX(), y + from.GetY());
    }
}

void TakeBitmapSize(std::string_view name, int& width, int& height)
{
    if (const CBitmapRes* bitmap = GetUIBitmapForService(name)) {
        width = bitmap->Width();
        height = bitmap->Height();
    }
}

void ShowToolTipAt(const UIWindow& window, std::string_view text, int dx, int dy)
{
    if (text.empty()) {
        return;
    }
    int x = dx;
    int y = dy;
    // Converts the point in place from window to screen coordinates, which the balloon needs.
    window.GetGlobalCoor(x, y);
    GetUIHost().ShowBalloonText(text, x, y, 0xFFFFFFFFu, false);
}

void ShowLinkedItem(std::intptr_t item, bool skipComparison)
{
    // The item information window applies the comparison rule itself (ShowItemComparison).
    if (UIWindow* info = GetUIHost().MakeWindow(kItemInfoWnd)) {
        info->SendMsg(nullptr, kShowItemMsg, item, 0, 0, skipComparison ? 1 : 0);
    }
}

void ShowItemComparison(const SItemInfo& item, bool skipComparison)
{
    UIHost& host = GetUIHost();
    const SItemInfo* worn = g_clientState.GetEquippedItemAtLocation(&item);
    // MakeWindow is evaluated only when all three conditions hold, so a refused comparison never
    // creates the window.
    UIWindow* comparison = worn && g_clientState.m_bItemCompare && !skipComparison ? host.MakeWindow(kComparisonWnd)
                                                                                    : nullptr;
    if (comparison) {
        comparison->SendMsg(nullptr, kShowItemMsg, reinterpret_cast<std::intptr_t>(worn), 1, 0, 0);
    } else {
        // Removes a comparison left over from an earlier item; also reached when MakeWindow
        // returns null.
        host.DeleteWindow(kComparisonWnd);
    }
}

void InvalidateWithRoot(UIWindow& window)
{
    UIWindow* root = window.GetRootWindow();
    if (root != &window) {
        root->InvalidateAll();
    } else {
        window.Invalidate();
    }
}

void DrawSpriteImage(UIWindow& window, const CSprImg& image, int kind, const std::uint32_t* palette, bool mirrored,
    int left, int top)
{
    CDCBitmap* surface = window.Surface();
    if (!surface) {
        return;
    }
    const SSpriteSource source = FindSpriteSource(image, kind, palette);
    if (!source.texture) {
        return;
    }
    // Screen pixels per stored texel: with halfWidth 1 each texel covers two pixels across, and
    // the cuts below have to be divided by that.
    const int mx = 1 + image.halfWidth;
    const int my = 1 + image.halfHeight;
    const int width = image.image.width;
    const int height = image.image.height;
    // The cut-off parts, in texels of the stored image.
    const int cutLeft = std::max(0, -left) / mx;
    // For example, 20 texels at mx 2 placed at left 70 in a window 100 wide end at 110, so 5
    // texels are cut and 15 shown. The division truncates, so a single overhanging pixel at mx 2
    // cuts nothing.
    const int cutRight = std::max(0, left + width * mx - window.GetWidth()) / mx;
    const int cutTop = std::max(0, -top) / my;
    const int cutBottom = std::max(0, top + height * my - window.GetHeight()) / my;
    const int shownWidth = width - cutLeft - cutRight;
    const int shownHeight = height - cutTop - cutBottom;
    if (shownWidth <= 0 || shownHeight <= 0) {
        return;
    }
    // Mirrored, the right side on screen comes from the left side of the stored image, so the
    // source starts after cutRight: with 5 of 20 columns cut there, stored columns 5 to 19 are
    // used.
    surface->DrawTextureRegion(std::max(left, 0), std::max(top, 0), *source.texture,
        source.x + (mirrored ? cutRight : cutLeft), source.y + cutTop, shownWidth, shownHeight, mirrored, mx, my);
}

void DrawClipImage(UIWindow& window, const CSprImg& image, const CSprClip& clip, const std::uint32_t* palette,
    int left, int top)
{
    // The rectangle runs from (left, top) to the far edges of the window, so only the window
    // itself limits the image.
    DrawClipImageCut(window, image, clip, palette, left, top, window.GetWidth() - left, window.GetHeight() - top);
}

void DrawClipImageCut(UIWindow& window, const CSprImg& image, const CSprClip& clip, const std::uint32_t* palette,
    int left, int top, int width, int height)
{
    CDCBitmap* surface = window.Surface();
    if (!surface || width <= 0 || height <= 0) {
        return;
    }
    const SSpriteSource source = FindSpriteSource(image, clip.kind, palette);
    if (!source.texture) {
        return;
    }
    const std::uint32_t argb = std::uint32_t(clip.alpha) << 24 | std::uint32_t(clip.red) << 16
        | std::uint32_t(clip.green) << 8 | clip.blue;
    // Only the far edges need limiting, since the image itself begins at (left, top). Left 90 and
    // width 40 in a window 100 wide give 100; left -50 and width 30 give 0, an empty area.
    const int right = std::clamp(left + width, 0, window.GetWidth());
    const int bottom = std::clamp(top + height, 0, window.GetHeight());
    surface->DrawSpriteTexturePart(0, 0, right, bottom, source.texture, image.image.width, image.image.height,
        float(1 + image.halfWidth), float(1 + image.halfHeight), argb, (clip.mirror & 1) != 0, left, top, source.x,
        source.y);
}
