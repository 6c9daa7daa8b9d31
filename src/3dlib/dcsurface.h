#pragma once

#include "3dlib/dc.h"
#include "platform/fontraster.h"

// A drawing surface over pixels it does not own: the locked back buffer, for text drawn
// straight onto the screen. It takes pixel blocks (without scaling), fills and text; the
// other operations do nothing. Lives for one drawing job on the stack, inside the lock.
class CDCSurface : public CDC {
public:
    // `pixels` may be empty: the surface then only measures.
    explicit CDCSurface(const plat::Bitmap32& pixels)
        : m_pixels(pixels)
    {
    }

    // True when the pixels are already at least that large: borrowed pixels cannot grow.
    bool Resize(int width, int height) override;
    bool GetDC(plat::Bitmap32& out) override;
    void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed) override;
    // Copies the source block unscaled, as the screen surfaces always did.
    void DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, bool keyed) override;
    void Clear(const SRect* rect, std::uint32_t gdiColor) override;

private:
    plat::Bitmap32 m_pixels;
};
