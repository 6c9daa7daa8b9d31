#pragma once

#include "3dlib/surface.h"
#include "platform/device3d.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {
class DeviceTexture;
}
struct SSpriteImage;

// Texture formats: the numbers callers and data use.
constexpr std::uint32_t kTexFormat1555 = 0;
constexpr std::uint32_t kTexFormat4444 = 1;
constexpr std::uint32_t kTexFormat565 = 2; // keyed: 0xF81F texels are the colour key
constexpr std::uint32_t kTexFormat8888 = 4;
constexpr std::uint32_t kTexFormatBump = 5; // du/dv bump map, kept as data only

// An image drawn as a screen-aligned quad through the renderer: a device texture in one of the
// formats above, with mip levels when the device mip-maps, the size of the image it holds, and
// the use count and last-use time the texture manager keeps it by. Width() and Height() are
// the texture's real (power-of-two) size.
//
// Threads: a texture may be made, updated and deleted on any thread (the world loader makes
// textures for models); its pixels live in memory and reach the GPU on first use on the main
// thread. One texture is used by one thread at a time, except AddUse, ReleaseUse, UseCount and
// LastUse, which any thread may call. Drawing is main-thread only.
class CTexture : public CSurface {
public:
    // The 1 x 1 format-0 texture without a device texture that the texture manager hands out
    // when it cannot make one; drawn, it shows untextured. Made on first use, no device needed.
    static CTexture& Default();

    // A texture for a width x height image: format 5 builds the water bump map, any other
    // format is Create()d; the used size is the requested size halved until it fits.
    CTexture(std::uint32_t width, std::uint32_t height, std::uint32_t format, C3dDevice& device = g_3dDevice);
    // Takes over a device texture (null gives a texture without one); its size is the used size.
    explicit CTexture(std::unique_ptr<plat::DeviceTexture> texture, C3dDevice& device = g_3dDevice);
    // A bump map from a height field: the first byte (blue) of each source pixel is the height.
    explicit CTexture(const CSurface& heights);
    ~CTexture() override;

    // (Re)makes the device texture at the fitted size, releasing the old one; the pixels start
    // at 0. An unsupported format shows "Create Texture::Unsupported pixelformat" and leaves no
    // device texture. True on success.
    bool Create(std::uint32_t width, std::uint32_t height, std::uint32_t format);

    // Converts a block of 32-bit ARGB pixels into the texture's format at (x, y), taking every
    // n-th column and row where the block is larger than the texture, then remakes the mip
    // levels. Opaque magenta (formats 0 and 1: any alpha in format 1) becomes transparent 0;
    // with the key flag black does too, and in format 2 a magenta pixel leaves the old texel.
    // Refused (false, nothing changed): null pixels, an empty block, a pitch below the width.
    bool Update(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
        bool keyFlag, std::uint32_t pitch) override;
    // Converts a width x height block of 32-bit ARGB pixels (`pitch` pixels a row) into the
    // texture at (x, y), one texel per pixel, as Update converts them without the key flag, and
    // remakes the block's mip levels. The used size stays; what is known of the texels' alpha
    // (IsOpaque, VisibleTexels) is forgotten, since the texture holds other pictures beside the
    // block. Returns the block's texels (relative to the block) outside which every texel has
    // alpha 0, an empty rectangle when all have; nothing, and nothing changed, for null pixels,
    // an empty block, a pitch below the width or a block not wholly inside the texture.
    std::optional<SRect> UpdatePart(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
        const std::uint32_t* pixels, std::uint32_t pitch);
    // Fills a rectangle (null: all) with a GDI colour in the texture's format, alpha 0.
    void Fill(const SRect* rect, std::uint32_t gdiColor) override;
    // Queues the texture's top-left width x height texels one to one at (x, y) in the screen
    // list, with `color` as the diffuse colour.
    void DrawRegion(
        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t color) override;
    // Queues the width x height texels from (sourceX, sourceY) one to one at (x, y) in the screen
    // list, with `color` as the diffuse colour.
    void DrawPart(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t sourceX,
        std::uint32_t sourceY, std::uint32_t color);
    // Queues the whole used image stretched over (x, y, width, height).
    void DrawStretched(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    void DrawStretchedTinted(
        std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t color);

    // Use count + 1 and last use := now; returns the new count.
    std::int32_t AddUse();
    // Use count - 1; returns the new count.
    std::int32_t ReleaseUse();

    // Copies a rectangle of a surface's pixels onto the same rectangle of the texture (plain
    // conversion, no key). False without pixels on either side or for a rectangle outside
    // either.
    bool BltFrom(const CSurface& source, const SRect& rect);
    // Stretches a rectangle of another texture of the same format onto a rectangle of this one
    // (nearest texel), then remakes every mip level. False on any failure.
    bool CopyFrom(const CTexture& source, std::uint32_t sourceX, std::uint32_t sourceY, std::uint32_t sourceWidth,
        std::uint32_t sourceHeight, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    // Writes a zero-run-coded palette image at (x, y) and clears the rest of the width x height
    // area around it to 0; what falls outside the texture is cut, a stream that ends early
    // leaves the rest 0. 16-bit textures only (false otherwise).
    bool UploadSprite(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
        const SSpriteImage& image, const std::uint32_t* palette);
    // Remakes the rectangle of every mip level, each from the top level (nearest texel).
    void UpdateMipmaps(const SRect& rect);
    // Used size := the size halved until it fits.
    void SetUsedSize(std::uint32_t width, std::uint32_t height);
    // Writes the top level as a JPEG file (the whole texture, colours widened to 8 bits,
    // alpha dropped). False without a device texture or when the file cannot be written.
    bool SaveJpeg(std::string_view name) const;

    std::uint32_t Format() const { return m_format; }
    bool KeyFlag() const { return m_keyFlag; }
    std::uint32_t UsedWidth() const { return m_usedWidth; }
    std::uint32_t UsedHeight() const { return m_usedHeight; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::int32_t UseCount() const { return m_useCount.load(std::memory_order_acquire); }
    std::uint32_t LastUse() const { return m_lastUse.load(std::memory_order_acquire); }
    void SetLastUse(std::uint32_t ms) { m_lastUse.store(ms, std::memory_order_release); }
    bool IsFullSize() const { return m_fullSize; }
    void SetFullSize(bool fullSize) { m_fullSize = fullSize; }
    // Whether every texel of the used area is known to have full alpha: set by an Update that
    // wrote the whole used area with such texels, cleared by any other change of the texels
    // or of the used size. The renderer lets a quad of such a texture hide what the screen
    // list drew under it.
    bool IsOpaque() const { return m_opaque; }
    // The texels of the used area outside which every texel is known to have alpha 0, from the
    // same full updates as IsOpaque and forgotten with it: none when not known, an empty
    // rectangle when the whole used area is transparent. The renderer leaves the pixels of a
    // quad that sample only such texels out of its fill.
    const std::optional<SRect>& VisibleTexels() const { return m_visibleTexels; }
    // For a picture drawn into the texture on the device, which its texels in memory do not
    // show: whether every texel of the used area came out with full alpha. Set after the used
    // size, which clears it. Where its texels are transparent is then not known.
    void SetDrawnOpaque(bool opaque)
    {
        m_opaque = opaque;
        m_visibleTexels.reset();
    }

    // The device texture (null when there is none, and for bump maps).
    plat::DeviceTexture* DeviceTexture() const { return m_texture.get(); }
    // A number no other device texture of the process ever had: it changes whenever the device
    // texture is replaced (Create) and is 0 without one. The renderer remembers bound textures
    // by it, so a texture made at the address of a deleted one is never taken for it.
    std::uint64_t BindSerial() const { return m_bindSerial; }
    // A bump map's texels, du then dv per texel, rows from the top; empty for other formats.
    const std::vector<std::uint8_t>& BumpTexels() const { return m_bumpTexels; }

private:
    CTexture(); // Default()

    bool CreateWaterBumpMap(std::uint32_t width, std::uint32_t height);
    void CreateBumpMapFromSurface(const CSurface& heights);
    void ReleaseDeviceTexture();
    void FitUsedSize(std::uint32_t width, std::uint32_t height);
    // Forgets what is known of the texels' alpha (IsOpaque, VisibleTexels): they change.
    void ForgetTexelAlpha();
    // Queues the texels from (left, top) to (right, bottom) over (x, y, width, height).
    void Queue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float left, float top,
        float right, float bottom, std::uint32_t color);

    std::uint32_t m_format = kTexFormat1555;
    bool m_keyFlag = false;
    std::uint32_t m_usedWidth = 0;
    std::uint32_t m_usedHeight = 0;
    std::string m_name;
    std::atomic<std::int32_t> m_useCount { 0 };
    std::atomic<std::uint32_t> m_lastUse { 0 };
    bool m_fullSize = false;
    bool m_opaque = false;
    std::optional<SRect> m_visibleTexels;
    std::unique_ptr<plat::DeviceTexture> m_texture;
    std::uint64_t m_bindSerial = 0;
    std::vector<std::uint8_t> m_bumpTexels;
};

// One use of a texture held for as long as the holder lives: taken on construction, given back
// on destruction or Reset. Whatever draws a texture across frames keeps one, so the texture
// manager's idle unloading never frees it. Move-only; a null texture holds nothing.
class CTextureUse {
public:
    CTextureUse() = default;
    explicit CTextureUse(CTexture* texture)
        : m_texture(texture)
    {
        if (m_texture) {
            m_texture->AddUse();
        }
    }
    ~CTextureUse() { Reset(); }
    CTextureUse(CTextureUse&& other) noexcept
        : m_texture(std::exchange(other.m_texture, nullptr))
    {
    }
    CTextureUse& operator=(CTextureUse&& other) noexcept
    {
        if (this != &other) {
            Reset();
            m_texture = std::exchange(other.m_texture, nullptr);
        }
        return *this;
    }
    CTextureUse(const CTextureUse&) = delete;
    CTextureUse& operator=(const CTextureUse&) = delete;

    CTexture* Get() const { return m_texture; }
    void Reset()
    {
        if (m_texture) {
            m_texture->ReleaseUse();
            m_texture = nullptr;
        }
    }

private:
    CTexture* m_texture = nullptr;
};
