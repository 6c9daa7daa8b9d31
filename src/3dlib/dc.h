#pragma once

#include <cstdint>
#include <span>

namespace plat {
struct Bitmap32;
}
class CDCBitmap;
class CTexture;
struct SRect;
struct SSpriteImage;

// One clip of a sprite motion as the drawing surfaces read it. The sprite resource's owner
// fills these from its motion and image records: `image` is null for a clip without an image
// (index -1, or an index the sprite file lacks).
struct SDCSpriteClip {
    const SSpriteImage* image = nullptr; // a palette image
    CTexture* texture = nullptr; // a 32-bit image's own texture (then `image` is not read)
    int offsetX = 0;
    int offsetY = 0;
    bool mirrored = false;
    std::uint32_t argb = 0xFFFFFFFF; // the clip's colour
    float scaleX = 1;
    float scaleY = 1;
};

// A 2-D drawing surface that windows paint into: pixel blocks, other surfaces, sprite frames,
// texture regions and text (through the drawing context GetDC gives to CTextDC), and that
// finally reaches the screen. Every operation clips to the surface (and to its source); an
// operation a kind of surface cannot do does nothing. Main thread only.
class CDC {
public:
    virtual ~CDC() = default;

    // Grows the surface to at least width x height; true when it has that size afterwards.
    virtual bool Resize(int width, int height) = 0;
    // The pixels text is drawn into; false when there are none. The surface counts itself as
    // changed from here on.
    virtual bool GetDC(plat::Bitmap32& out) = 0;
    virtual void ReleaseDC() { }
    // Copies a width x height block (rows of `width`) to (x, y); with `keyed` the colour key
    // 0xFFFF00FF is left out.
    virtual void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed) = 0;
    // The block scaled (nearest neighbour) to targetWidth x targetHeight at (x, y).
    virtual void DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, bool keyed)
        = 0;
    // The same laid over what is there as a tinted quad: each pixel but the colour key is
    // multiplied by the red, green and blue of `argb` and blended in by its alpha; the
    // surface's own alpha stays.
    virtual void BlendPixelsScaled(int /*x*/, int /*y*/, int /*sourceWidth*/, int /*sourceHeight*/, int /*targetWidth*/,
        int /*targetHeight*/, const std::uint32_t* /*pixels*/, std::uint32_t /*argb*/)
    {
    }
    // Composes the top-left width x height of another surface at (x, y).
    virtual void DrawDC(int /*x*/, int /*y*/, int /*width*/, int /*height*/, const CDCBitmap& /*source*/) { }
    // Draws the palette images of a motion's clips centred on (x, y).
    virtual void DrawSpriteFrame(
        int /*x*/, int /*y*/, std::span<const SDCSpriteClip> /*clips*/, const std::uint32_t* /*palette*/)
    {
    }
    // Copies a region of a 16-bit texture, each texel as an mx x my block, optionally mirrored.
    virtual void DrawTextureRegion(int /*x*/, int /*y*/, const CTexture& /*texture*/, int /*sourceX*/, int /*sourceY*/,
        int /*width*/, int /*height*/, bool /*mirrored*/, int /*mx*/, int /*my*/)
    {
    }
    // Fills the rectangle (null: everything) with a GDI colour (red in the low byte) that
    // carries the pixel's alpha in its top byte.
    virtual void Clear(const SRect* rect, std::uint32_t gdiColor) = 0;
    // Puts the surface's top-left width x height on the screen at (x, y), tinted by `argb`.
    virtual void DrawToScreen(int /*x*/, int /*y*/, int /*width*/, int /*height*/, std::uint32_t /*argb*/) { }
    // Draws a motion's clips through the renderer's sprite texture cache, scaled and tinted,
    // inside (limitRight, limitBottom).
    virtual void DrawSpriteFrameTextured(int /*x*/, int /*y*/, int /*limitRight*/, int /*limitBottom*/,
        std::span<const SDCSpriteClip> /*clips*/, int /*offsetX*/, int /*offsetY*/, float /*scale*/,
        const std::uint32_t* /*palette*/)
    {
    }
    // Draws a width x height image from (textureX, textureY) of a sprite-cache texture, scaled by
    // (scaleX, scaleY) to (x + targetX, y + targetY), tinted by `argb`, inside the limits.
    virtual void DrawSpriteTexturePart(int /*x*/, int /*y*/, int /*limitRight*/, int /*limitBottom*/,
        const CTexture* /*texture*/, int /*width*/, int /*height*/, float /*scaleX*/, float /*scaleY*/,
        std::uint32_t /*argb*/, bool /*mirrored*/, int /*targetX*/, int /*targetY*/, int /*textureX*/, int /*textureY*/)
    {
    }
    // Adds `amount` to red, green and blue of every non-key pixel of the rectangle.
    virtual void AddBrightness(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*amount*/) { }
};
