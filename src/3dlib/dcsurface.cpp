/*
 * Forwards block copies and fills to the shared pixel loops on one view, m_pixels. That view
 * points either at borrowed memory or into the CSurface held by m_surface, and the two must be
 * replaced together. Growing and reaching the screen depend on m_surface being set.
 */
#include "3dlib/dcsurface.h"
#include "3dlib/dcpixels.h"
#include "3dlib/surface.h"

#include <vector>

namespace {

constexpr std::uint32_t kKeyColor = 0x00FF00FFu;
constexpr std::uint32_t kDcColorBits = 0x00FFFFFFu;
constexpr std::uint32_t kCopyKey = 0xFFFF00FFu; // the key CopyPixelBlock leaves out

} // namespace

CDCSurface::CDCSurface(const plat::Bitmap32& pixels)
    : m_pixels(pixels)
{
}

CDCSurface::CDCSurface(int width, int height)
{
    MakeOwnSurface(width, height);
}

CDCSurface::~CDCSurface() = default;

// The members change only once the new surface has given its pixels, so a failure leaves the old
// surface and view usable.
bool CDCSurface::MakeOwnSurface(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    auto surface = std::make_unique<CSurface>(std::uint32_t(width), std::uint32_t(height));
    std::uint32_t* pixels = surface->DrawingPixels();
    if (!pixels) {
        return false;
    }
    // The size is read back because the surface may be larger than asked; its rows are taken as
    // packed, with the pitch equal to the width.
    const int w = int(surface->Width());
    m_pixels = plat::Bitmap32 { pixels, w, int(surface->Height()), w };
    // The old surface is freed here. A view handed out earlier by GetDC still points into it, so
    // callers must fetch a new one after growing.
    m_surface = std::move(surface);
    return true;
}

bool CDCSurface::Resize(int width, int height)
{
    // Either side being too small replaces the surface at exactly the size asked: 100 x 50 asked
    // for 40 x 60 is remade for 40 x 60, not 100 x 60.
    if (width <= m_pixels.width && height <= m_pixels.height) {
        return true;
    }
    return m_surface && MakeOwnSurface(width, height);
}

bool CDCSurface::GetDC(plat::Bitmap32& out)
{
    out = m_pixels;
    return m_pixels.pixels != nullptr;
}

void CDCSurface::DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed)
{
    CopyPixelBlock(m_pixels, x, y, width, height, pixels, keyed);
}

void CDCSurface::DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int /*targetWidth*/,
    int /*targetHeight*/, const std::uint32_t* pixels, bool keyed)
{
    DrawPixels(x, y, sourceWidth, sourceHeight, pixels, keyed);
}

void CDCSurface::DrawDC(int x, int y, const CDCSurface& source)
{
    const plat::Bitmap32& from = source.m_pixels;
    if (!from.pixels || from.width <= 0 || from.height <= 0) {
        return;
    }
    // Rows packed, and the key in the one form the block copy leaves out, whatever alpha
    // byte the source's key pixels carry.
    std::vector<std::uint32_t> block(std::size_t(from.width) * std::size_t(from.height));
    // The whole source is gathered before the target is written, so a surface can even be drawn
    // onto itself.
    for (int row = 0; row < from.height; ++row) {
        for (int col = 0; col < from.width; ++col) {
            const std::uint32_t pixel = from.pixels[std::size_t(row) * std::size_t(from.pitchPixels) + std::size_t(col)];
            // The key test ignores alpha: 0x00FF00FF becomes 0xFFFF00FF and is left out by the
            // copy.
            block[std::size_t(row) * std::size_t(from.width) + std::size_t(col)]
                = (pixel & kDcColorBits) == kKeyColor ? kCopyKey : pixel;
        }
    }
    CopyPixelBlock(m_pixels, x, y, from.width, from.height, block.data(), true);
}

void CDCSurface::Clear(const SRect* rect, std::uint32_t gdiColor)
{
    FillPixelRect(m_pixels, rect, gdiColor);
}

void CDCSurface::DrawToScreen(int x, int y, int width, int height, std::uint32_t argb)
{
    if (m_surface) {
        m_surface->DrawRegion(x, y, width, height, argb);
    }
}
