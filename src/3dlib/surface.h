#pragma once

#include <cstdint>
#include <vector>

class C3dDevice;
extern C3dDevice g_3dDevice;

// A rectangle in pixels, right and bottom excluded.
struct SRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SRect&) const = default;
};

// An image drawn by copying its pixels onto the back buffer: a 32-bit memory image in the
// display's layout, whose size is rounded up to multiples of 4, with the display's magenta as
// its colour key. It is also the base of CTexture and CSurfaceWallpaper, so callers that only
// put pixels in and draw them (the wallpaper, window surfaces) take either. Owned by whoever
// made it; main thread only.
class CSurface {
public:
    // Makes a width x height surface (rounded up to multiples of 4) on `device`'s display.
    CSurface(std::uint32_t width, std::uint32_t height, C3dDevice& device = g_3dDevice);
    virtual ~CSurface() = default;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;

    // Puts a width x height block of 32-bit ARGB pixels (rows `pitch` pixels apart, 0 meaning
    // `width`) at (x, y). False, and nothing written, without a surface, without pixels, for
    // an empty block or a pitch below the width. The key flag matters to textures only.
    virtual bool Update(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height,
        const std::uint32_t* pixels, bool keyFlag, std::uint32_t pitch);
    // Fills a rectangle (null: the whole surface) with a GDI colour (red in the low byte).
    virtual void Fill(const SRect* rect, std::uint32_t gdiColor);
    // Copies the surface's top-left width x height part to the back buffer at (x, y), clipped
    // to the screen, leaving key pixels out. The colour is for textures only.
    virtual void DrawRegion(
        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t color);
    // Stretches the whole surface onto the rectangle (x, y, width, height) of the back buffer.
    virtual void DrawStretched(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

    std::uint32_t Width() const { return m_width; }
    std::uint32_t Height() const { return m_height; }
    // The pixels, Width() x Height() rows from the top; empty for a texture or a failed surface.
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    // The same pixels for drawing into directly (text); null when there are none.
    std::uint32_t* DrawingPixels() { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    std::uint32_t ColorKey() const { return m_colorKey; }
    C3dDevice& Device() const { return *m_3dDevice; }

protected:
    // For CTexture: a size and no pixels.
    struct SNoPixels { };
    CSurface(SNoPixels, std::uint32_t width, std::uint32_t height, C3dDevice& device);
    std::vector<std::uint32_t>& MutablePixels() { return m_pixels; }

    std::uint32_t m_width;
    std::uint32_t m_height;
    C3dDevice* m_3dDevice;

private:
    bool HasPixels() const { return !m_pixels.empty(); }

    std::uint32_t m_colorKey;
    std::vector<std::uint32_t> m_pixels;
};
