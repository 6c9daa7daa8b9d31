#pragma once

#include "3dlib/dc.h"
#include "platform/fontraster.h"

#include <memory>

class CSurface;

// A drawing surface in the display's format: either over pixels it does not own (the locked
// back buffer, for text drawn straight onto the screen, living for one drawing job on the
// stack inside the lock) or over a CSurface of its own. It takes pixel blocks (without
// scaling), fills, text and whole other surfaces; an own surface also reaches the screen. The
// other operations do nothing. Main thread only.
class CDCSurface : public CDC {
public:
    // Over borrowed pixels; `pixels` may be empty: the surface then only measures.
    explicit CDCSurface(const plat::Bitmap32& pixels);
    // Over a surface of its own of width x height, rounded up to multiples of 4 and keyed by
    // the display's magenta.
    CDCSurface(int width, int height);
    ~CDCSurface() override;

    // Borrowed pixels cannot grow: true when they are already that large. An own surface that
    // is smaller is replaced by a larger one (its pixels are not kept).
    bool Resize(int width, int height) override;
    bool GetDC(plat::Bitmap32& out) override;
    void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed) override;
    // Copies the source block unscaled, as the screen surfaces always did.
    void DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, bool keyed) override;
    using CDC::DrawDC;
    // Copies the whole of another surface to (x, y), leaving its magenta key pixels out.
    void DrawDC(int x, int y, const CDCSurface& source);
    void Clear(const SRect* rect, std::uint32_t gdiColor) override;
    // An own surface's top-left width x height goes to the back buffer at (x, y); borrowed
    // pixels are on the screen already.
    void DrawToScreen(int x, int y, int width, int height, std::uint32_t argb) override;

    const plat::Bitmap32& Pixels() const { return m_pixels; }

private:
    bool MakeOwnSurface(int width, int height);

    std::unique_ptr<CSurface> m_surface;
    plat::Bitmap32 m_pixels;
};
