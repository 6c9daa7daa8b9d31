#pragma once

#include "3dlib/dc.h"
#include "3dlib/surfaceatlas.h"
#include "platform/fontraster.h"

#include <cstdint>
#include <memory>
#include <vector>

// The colour key of 32-bit drawing surfaces and images: opaque magenta.
constexpr std::uint32_t kDCColorKey = 0xFFFF00FF;

// A 32-bit drawing surface in memory: width x height pixels 0xAARRGGBB, rows from the top, no
// padding. Every window owns one and composes its children into it. It reaches the screen as
// textures made on first need and updated only when the pixels changed: 256 x 256 tiles in
// ARGB1555 for an opaque surface with a colour key, one ARGB8888 texture for a surface whose
// pixels carry real alpha (the alpha flag, set by the owner, which also decides how DrawDC
// composes). A redraw is compared, tile by tile, with a hash of the pixels last put into the
// textures, since windows that animate are redrawn every frame, mostly to the same picture; a
// copy of the pixels would be a third picture of every window beside the pixels and the
// textures' own. A surface without alpha of at most CSurfaceAtlas::kMaxSide pixels a side
// takes a slot of the shared atlas instead of a tile of its own, so that many small windows
// draw as few draws. A surface that its owner leaves alone for a while can be packed: its
// pixels are kept as runs of one colour (window pictures are mostly that, and a run-length
// pass over a small window takes a fraction of a general compressor's set-up) until the next
// operation that reads or writes them, which unpacks them first, while the textures go on
// drawing the picture. Owned by its window; main thread only.
class CDCBitmap : public CDC {
public:
    CDCBitmap(int width, int height);
    ~CDCBitmap() override;

    // Only when the width or the height grows: new pixels of exactly the new size (content
    // undefined until drawn) and no textures. A smaller size keeps everything.
    bool Resize(int width, int height) override;
    bool GetDC(plat::Bitmap32& out) override;
    void DrawPixels(int x, int y, int width, int height, const std::uint32_t* pixels, bool keyed) override;
    // Two nearest-neighbour passes (across, then down). The key is not left out. Shrinking
    // takes for each target pixel the first source pixel that maps onto it.
    void DrawPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, bool keyed) override;
    // Scaled by the same two passes; each channel d (255 - a) / 255 + s t a / 255², with t the
    // tint's channel and a its alpha.
    void BlendPixelsScaled(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, std::uint32_t argb) override;
    // With the source's alpha flag: per channel d (255 - a) / 255 + s a / 255, alpha the larger
    // of both. Without: key pixels are skipped, others are copied with 0xFF added to their alpha
    // byte (0xFF wraps to 0xFE, which marks the pixel as composed).
    void DrawDC(int x, int y, int width, int height, const CDCBitmap& source) override;
    void DrawSpriteFrame(int x, int y, std::span<const SDCSpriteClip> clips, const std::uint32_t* palette) override;
    // Formats 1 (ARGB4444: blended, alpha above 0.97 counts as opaque) and 0 (ARGB1555: opaque
    // where the alpha bit is set); other formats draw nothing.
    void DrawTextureRegion(int x, int y, const CTexture& texture, int sourceX, int sourceY, int width, int height,
        bool mirrored, int mx, int my) override;
    void Clear(const SRect* rect, std::uint32_t gdiColor) override;
    // Width and height are cut to the surface.
    void DrawToScreen(int x, int y, int width, int height, std::uint32_t argb) override;
    void DrawSpriteFrameTextured(int x, int y, int limitRight, int limitBottom, std::span<const SDCSpriteClip> clips,
        int offsetX, int offsetY, float scale, const std::uint32_t* palette) override;
    void DrawSpriteTexturePart(int x, int y, int limitRight, int limitBottom, const CTexture* texture, int width,
        int height, float scaleX, float scaleY, std::uint32_t argb, bool mirrored, int targetX, int targetY,
        int textureX, int textureY) override;
    // Each channel clamped to 0..255 and the alpha set to 0xFF; nothing for a rectangle that
    // starts outside the surface or is empty.
    void AddBrightness(int x, int y, int width, int height, int amount) override;

    // Copies a width x height rectangle of `source` from (sourceX, sourceY) to (x, y) as it is.
    void CopyRect(int x, int y, int sourceX, int sourceY, int width, int height, const CDCBitmap& source);
    // Makes every pixel opaque and puts all of them into `slot`'s texture, making a format-0
    // texture through the texture manager when the slot is empty.
    void UploadToTexture(std::unique_ptr<CTexture>& slot);
    // Alpha := ((red + green + blue) / 3) / level x 255, cut to 8 bits; colours unchanged.
    // Level 0 changes nothing.
    void AlphaFromBrightness(std::uint8_t level);

    // Packs the pixels where that takes at most a quarter of their memory; nothing for a surface
    // packed already.
    void Pack();
    bool IsPacked() const { return !m_packed.empty(); }
    // The bytes of pixels that all surfaces hold unpacked.
    static std::size_t UnpackedBytes() { return s_unpackedBytes; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint32_t* Pixels()
    {
        Unpack();
        return m_pixels.data();
    }
    const std::uint32_t* Pixels() const
    {
        Unpack();
        return m_pixels.data();
    }
    std::uint32_t At(int x, int y) const
    {
        Unpack();
        return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)];
    }
    bool IsDirty() const { return m_dirty; }
    bool HasAlpha() const { return m_alpha; }
    void SetAlpha(bool alpha) { m_alpha = alpha; }
    const std::vector<std::unique_ptr<CTexture>>& Textures() const { return m_textures; }
    // The atlas slot that holds the picture; empty while the surface has textures of its own.
    const CSurfaceAtlas::lcSlot& AtlasSlot() const { return m_slot; }

private:
    void MakePixels(int width, int height);
    // Makes the pixels of a packed surface again; nothing for one that is not packed.
    void Unpack() const;
    // Unpacks, then whether the surface has any pixel.
    bool HasPixels() const
    {
        Unpack();
        return !m_pixels.empty();
    }
    std::size_t PixelBytes() const { return m_pixels.size() * sizeof(std::uint32_t); }
    plat::Bitmap32 View() { return { m_pixels.data(), m_width, m_height, m_width }; }
    void Upload();
    // Puts the picture into the surface's atlas slot, taking one where the surface has neither
    // slot nor textures; false when it has no slot.
    bool UploadToAtlas();
    // Whether the width x height block at (x, y) differs from what texture `tile` was last
    // given (always for a tile not given anything yet); a changed block's hash is kept.
    bool TakeChangedBlock(int x, int y, int width, int height, std::size_t tile);
    std::uint32_t& Pixel(int x, int y) { return m_pixels[std::size_t(y) * std::size_t(m_width) + std::size_t(x)]; }
    // Scales the block into the surface: put(surface pixel, source pixel) for each target
    // pixel inside it.
    template <class Put>
    void ScaleInto(int x, int y, int sourceWidth, int sourceHeight, int targetWidth, int targetHeight,
        const std::uint32_t* pixels, Put&& put);

    int m_width = 0;
    int m_height = 0;
    // Empty while packed: the pixels are then in m_packed as pairs of a run's length and its
    // pixel, and m_packed is empty otherwise. Both change in const operations, which unpack a
    // surface they read.
    mutable std::vector<std::uint32_t> m_pixels;
    mutable std::vector<std::uint32_t> m_packed;
    static inline std::size_t s_unpackedBytes = 0;
    // Per texture, the hash of the pixels it was last given; empty until the textures are made.
    std::vector<std::uint64_t> m_uploadedHashes;
    bool m_dirty = true;
    bool m_alpha = false;
    std::vector<std::unique_ptr<CTexture>> m_textures;
    CSurfaceAtlas::lcSlot m_slot;
};

// A width x height surface filled with the colour key.
std::unique_ptr<CDCBitmap> CreateDCBitmap(int width, int height);
