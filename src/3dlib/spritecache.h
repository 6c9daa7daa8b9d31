#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class C3dDevice;
class CTexture;
struct SSpriteImage;

// Where a cached sprite image is inside its page texture, in texture coordinates.
struct SSpriteTexCoords {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// What a slot holds: an image with the palette it was uploaded with; no image when the slot
// was never used, and an image that matches none when what it held went away.
struct SSpriteKey {
    const SSpriteImage* image = nullptr;
    const std::uint32_t* palette = nullptr;
};

// One slot of a page.
struct SSpriteSlot {
    std::uint32_t lastUseMs = 0;
    SSpriteTexCoords coords;
    std::uint32_t x = 0, y = 0;
};

// One page: a texture divided into equal slots, row by row. The slots' keys sit in an array of
// their own, beside the slots, so that a look-up reads only them.
struct SSpritePage {
    std::unique_ptr<CTexture> texture;
    std::uint32_t columns = 0, rows = 0;
    std::uint32_t slotWidth = 0, slotHeight = 0;
    std::vector<SSpriteKey> keys;
    std::vector<SSpriteSlot> slots;
    std::uint32_t lastUseMs = 0;
};

// The renderer's cache of palette sprite images: images are uploaded into slots of shared page
// textures, grouped in 25 bins by size, so that many sprites share one texture. An image is
// known by the pair (image record, palette). A slot is reused 3750 ms after its last use, a page
// is given back 15000 ms after its last use. 256 x 256 pages take their textures from a pool of
// fifty made at construction and give them back to it (last out, first in). Owned by the
// renderer; main thread only, except ForgetImage and ForgetPalette.
class CSpriteCache {
public:
    static constexpr std::size_t kBins = 25;
    static constexpr std::size_t kPoolTextures = 50;
    static constexpr std::uint32_t kIdleLimitMs = 15000;
    static constexpr std::uint32_t kSlotReuseMs = kIdleLimitMs / 4;

    // Makes the pool's textures on `device`.
    explicit CSpriteCache(C3dDevice& device);
    // Gives back every page, then deletes the pool.
    ~CSpriteCache();
    CSpriteCache(const CSpriteCache&) = delete;
    CSpriteCache& operator=(const CSpriteCache&) = delete;

    // The page texture holding the pair, with its rectangle in `out`; null when not cached.
    CTexture* Find(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out);
    // Places the image in the first reusable slot of its bin (a new page when there is none),
    // uploads it and returns the page texture with the rectangle in `out`; null when no
    // texture can be had for a new page. Call only after Find failed.
    CTexture* Add(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out);
    // Gives back the pages not used for 15000 ms.
    void Expire();
    // Gives back every page.
    void Flush();

    // An image record or a palette is going away (on any thread): every cache stops finding
    // the slots that hold it before its next look-up, since a record made later may take the
    // same address. Such a slot keeps its picture until it is reused like any other.
    static void ForgetImage(const SSpriteImage* image);
    static void ForgetPalette(const std::uint32_t* palette);

    // The bin of a width x height image: 5 x width class + height class.
    static std::size_t BinOf(std::int32_t width, std::int32_t height);
    const std::vector<SSpritePage>& Pages(std::size_t bin) const { return m_bins.at(bin); }
    std::size_t PoolSize() const { return m_pool.size(); }
    const std::vector<std::unique_ptr<CTexture>>& Pool() const { return m_pool; }

private:
    // The first slot, in list order, that was never used or not for 3750 ms; null when none.
    static SSpritePage* FindReusableSlot(std::vector<SSpritePage>& pages, std::uint32_t now, std::size_t& index);
    bool AddPage(std::vector<SSpritePage>& pages, std::size_t bin, std::int32_t width, std::int32_t height);
    void GiveBack(SSpritePage& page);
    // Applies what went away since the last look-up.
    void ForgetGone();

    // What went away since the last look-up, under the lock of the caches' registry; past a
    // bound every slot is forgotten instead.
    struct SGone {
        std::vector<const SSpriteImage*> images;
        std::vector<const std::uint32_t*> palettes;
        bool all = false;
    };
    static void AddGone(const SSpriteImage* image, const std::uint32_t* palette);

    C3dDevice& m_3dDevice;
    SGone m_gone;
    std::atomic<bool> m_hasGone { false };
    std::array<std::vector<SSpritePage>, kBins> m_bins;
    std::vector<std::unique_ptr<CTexture>> m_pool;
};
