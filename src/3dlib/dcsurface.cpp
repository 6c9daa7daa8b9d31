#include "3dlib/dcsurface.h"
#include "3dlib/dcpixels.h"

bool CDCSurface::Resize(int width, int height)
{
    return width <= m_pixels.width && height <= m_pixels.height;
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

void CDCSurface::Clear(const SRect* rect, std::uint32_t gdiColor)
{
    FillPixelRect(m_pixels, rect, gdiColor);
}
