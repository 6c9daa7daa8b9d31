/*
 * Keeps palette sprite images in slots of shared page textures. A caller tries Find and, on a
 * miss, calls Add, which takes a reusable slot or makes a page and uploads the image. Use times on
 * slots and pages decide what is overwritten and what Expire gives back. Reports of vanished
 * images and palettes may come from any thread; they wait under the registry's lock until the next
 * Find or Add applies them, so the bins themselves need no lock.
 */
#include "3dlib/spritecache.h"
#include "3dlib/spriteimage.h"
#include "3dlib/texture.h"
#include "gamedata/gamedatahooks.h"
#include "platform/clock.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kPageSide = 256;
// Shifted left by the size class, this gives slot sides of 32, 64, 128, 256 and 512.
constexpr std::uint32_t kSlotBase = 32;
// Service 10's sprites are drawn with a margin cut from the right and bottom edges of images
// above 64 pixels, against sampling the neighbouring slot.
constexpr int kInsetService = 10;
constexpr float kInset = 0.005f;
constexpr std::int32_t kInsetAbove = 64;

std::size_t SizeClass(std::int32_t size)
{
    if (size <= 32) {
        return 0;
    }
    if (size <= 64) {
        return 1;
    }
    if (size <= 128) {
        return 2;
    }
    return size <= 256 ? 3 : 4;
}

// Sides above 256 go to the next multiple of 256, and an exact multiple goes one further: 257
// gives 512, 512 gives 768. The result is then at least 512, so a slot of the largest class fits
// at least once.
std::uint32_t PageSide(std::int32_t size)
{
    return size <= std::int32_t(kPageSide) ? kPageSide : (std::uint32_t(size) / kPageSide + 1) * kPageSide;
}

bool IsOlderThan(std::uint32_t lastUseMs, std::uint32_t now, std::uint32_t limitMs)
{
    // The comparison is strict: a slot last used exactly 3750 ms ago is not yet reusable.
    return plat::MsSince(now, lastUseMs) > limitMs;
}

// The image a forgotten slot holds: no image record has its address, and it is not null, so
// the slot is reused by its age like any used slot (a draw queued earlier in the frame may
// still show it).
const SSpriteImage kGoneImage {};

// More records gone between two look-ups than this and the cache forgets every slot.
constexpr std::size_t kMaxGone = 8192;

// The live caches, which records that go away are reported to. Never freed: images are freed
// by static objects at exit too.
struct SCacheRegistry {
    std::mutex mutex;
    std::vector<CSpriteCache*> caches;
};

// Built on first use, so it is ready for static objects whatever their order of construction.
SCacheRegistry& Registry()
{
    static auto* registry = new SCacheRegistry;
    return *registry;
}

} // namespace

CSpriteCache::CSpriteCache(C3dDevice& device)
    : m_3dDevice(device)
{
    {
        const std::lock_guard guard(Registry().mutex);
        Registry().caches.push_back(this);
    }
    m_pool.reserve(kPoolTextures);
    for (std::size_t i = 0; i < kPoolTextures; ++i) {
        auto texture = std::make_unique<CTexture>(kPageSide, kPageSide, kTexFormat1555, m_3dDevice);
        if (!texture->DeviceTexture()) {
            break; // no device: pages are made on demand, and fail the same way
        }
        // This use marks the texture as belonging to the pool. GiveBack reads the count to tell it
        // from a page texture made on demand.
        texture->AddUse();
        m_pool.push_back(std::move(texture));
    }
}

CSpriteCache::~CSpriteCache()
{
    {
        // Leaving the registry comes first, so that no other thread can report to a cache that is
        // being destroyed.
        const std::lock_guard guard(Registry().mutex);
        std::erase(Registry().caches, this);
    }
    // Flush brings the pooled textures back from the pages, so the loop below releases the use
    // taken on each of them.
    Flush();
    for (const auto& texture : m_pool) {
        texture->ReleaseUse();
    }
}

std::size_t CSpriteCache::BinOf(std::int32_t width, std::int32_t height)
{
    // A 100 x 30 image has width class 2 and height class 0, which is bin 10. AddPage takes the
    // classes back out with / 5 and % 5.
    return 5 * SizeClass(width) + SizeClass(height);
}

void CSpriteCache::ForgetImage(const SSpriteImage* image)
{
    AddGone(image, nullptr);
}

void CSpriteCache::ForgetPalette(const std::uint32_t* palette)
{
    AddGone(nullptr, palette);
}

// Each live cache gets its own copy of the report, because each applies and clears its list at its
// own time.
void CSpriteCache::AddGone(const SSpriteImage* image, const std::uint32_t* palette)
{
    const std::lock_guard guard(Registry().mutex);
    for (CSpriteCache* cache : Registry().caches) {
        SGone& gone = cache->m_gone;
        if (!gone.all && gone.images.size() + gone.palettes.size() < kMaxGone) {
            if (image) {
                gone.images.push_back(image);
            }
            if (palette) {
                gone.palettes.push_back(palette);
            }
        } else {
            // Past the bound the lists are dropped and only the mark stays. It holds until
            // ForgetGone takes it, and later reports add nothing to it.
            gone = { {}, {}, true };
        }
        cache->m_hasGone.store(true, std::memory_order_release);
    }
}

void CSpriteCache::ForgetGone()
{
    // The flag spares look-ups the lock in the usual case that nothing went away.
    if (!m_hasGone.load(std::memory_order_acquire)) {
        return;
    }
    SGone gone;
    {
        const std::lock_guard guard(Registry().mutex);
        // The lists are taken out whole, so sorting and searching run without holding up other
        // threads. The flag is cleared under the same lock, so a report that comes later sets it
        // again and is not lost.
        gone = std::exchange(m_gone, {});
        m_hasGone.store(false, std::memory_order_relaxed);
    }
    std::sort(gone.images.begin(), gone.images.end());
    std::sort(gone.palettes.begin(), gone.palettes.end());
    for (std::vector<SSpritePage>& pages : m_bins) {
        for (SSpritePage& page : pages) {
            for (SSpriteKey& key : page.keys) {
                // Slots that were never used keep their null image, which lets them be taken at
                // once instead of waiting for their age.
                if (key.image && key.image != &kGoneImage
                    && (gone.all || std::binary_search(gone.images.begin(), gone.images.end(), key.image)
                        || std::binary_search(gone.palettes.begin(), gone.palettes.end(), key.palette))) {
                    // The use time is left alone, so the slot becomes reusable 3750 ms after its
                    // last real use.
                    key = { &kGoneImage, nullptr };
                }
            }
        }
    }
}

// Only the bin for the image's size is searched, so the size in the record must not change while
// it is cached. The image must not be null. A hit renews the time of the slot and of its page,
// which keeps both from being reused or expired.
CTexture* CSpriteCache::Find(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
{
    // This must run before addresses are compared, or a new record at an old address would match a
    // stale slot.
    ForgetGone();
    const std::uint32_t now = plat::Ms32();
    for (SSpritePage& page : m_bins[BinOf(image->width, image->height)]) {
        for (std::size_t i = 0; i < page.keys.size(); ++i) {
            if (page.keys[i].image == image && page.keys[i].palette == palette) {
                SSpriteSlot& slot = page.slots[i];
                slot.lastUseMs = now;
                page.lastUseMs = now;
                out = slot.coords;
                return page.texture.get();
            }
        }
    }
    return nullptr;
}

SSpritePage* CSpriteCache::FindReusableSlot(std::vector<SSpritePage>& pages, std::uint32_t now, std::size_t& index)
{
    for (SSpritePage& page : pages) {
        for (std::size_t i = 0; i < page.slots.size(); ++i) {
            if (!page.keys[i].image || IsOlderThan(page.slots[i].lastUseMs, now, kSlotReuseMs)) {
                index = i;
                return &page;
            }
        }
    }
    return nullptr;
}

bool CSpriteCache::AddPage(std::vector<SSpritePage>& pages, std::size_t bin, std::int32_t width, std::int32_t height)
{
    const std::uint32_t pageWidth = PageSide(width), pageHeight = PageSide(height);
    std::unique_ptr<CTexture> texture;
    // Pool textures are all 256 x 256, so larger pages, and any page once the pool is empty, get a
    // texture of their own.
    if (pageWidth == kPageSide && pageHeight == kPageSide && !m_pool.empty()) {
        texture = std::move(m_pool.back());
        m_pool.pop_back();
    } else {
        texture = std::make_unique<CTexture>(pageWidth, pageHeight, kTexFormat1555, m_3dDevice);
        if (!texture->DeviceTexture()) {
            return false;
        }
    }
    // A texture from the pool may still hold the pictures of its former page.
    texture->Fill(nullptr, 0);
    SSpritePage page;
    page.texture = std::move(texture);
    // Bin 10 gives slots of 128 x 32, so a 256 x 256 page has 2 columns and 8 rows, 16 slots in
    // all.
    page.slotWidth = kSlotBase << (bin / 5);
    page.slotHeight = kSlotBase << (bin % 5);
    page.columns = pageWidth / page.slotWidth;
    page.rows = pageHeight / page.slotHeight;
    page.keys.resize(std::size_t(page.columns) * page.rows);
    page.slots.resize(page.keys.size());
    // Texture coordinates are fractions of the texture's real size, which is the page size
    // rounded up to a power of two (768-wide pages get 1024-wide textures).
    const float textureWidth = float(page.texture->Width()), textureHeight = float(page.texture->Height());
    for (std::uint32_t row = 0; row < page.rows; ++row) {
        for (std::uint32_t column = 0; column < page.columns; ++column) {
            SSpriteSlot& slot = page.slots[std::size_t(row) * page.columns + column];
            slot.x = column * page.slotWidth;
            slot.y = row * page.slotHeight;
            // Left and top are fixed for the life of the page. Right and bottom depend on the
            // image and are set in Add.
            slot.coords.left = float(slot.x) / textureWidth;
            slot.coords.top = float(slot.y) / textureHeight;
        }
    }
    // Growing the list may move its pages, so pointers to pages taken before this call are no
    // longer valid.
    pages.push_back(std::move(page));
    return true;
}

CTexture* CSpriteCache::Add(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
{
    ForgetGone();
    const std::uint32_t now = plat::Ms32();
    const std::size_t bin = BinOf(image->width, image->height);
    std::vector<SSpritePage>& pages = m_bins[bin];
    std::size_t index = 0;
    SSpritePage* page = FindReusableSlot(pages, now, index);
    if (!page) {
        if (!AddPage(pages, bin, image->width, image->height)) {
            return nullptr;
        }
        // The new page's slots have no image yet, so this second search finds one.
        page = FindReusableSlot(pages, now, index);
    }
    page->keys[index] = { image, palette };
    SSpriteSlot* slot = &page->slots[index];
    const float textureWidth = float(page->texture->Width()), textureHeight = float(page->texture->Height());
    // The edge follows the image, not the slot: an image 40 wide at x 64 in a 256-wide texture
    // runs from 0.25 to 104 / 256 = 0.40625.
    slot->coords.right = float(std::int64_t(slot->x) + image->width) / textureWidth;
    slot->coords.bottom = float(std::int64_t(slot->y) + image->height) / textureHeight;
    if (ServiceType() == kInsetService) {
        if (image->width > kInsetAbove) {
            // In a 256-wide texture this takes off 1.28 texels.
            slot->coords.right -= kInset;
        }
        if (image->height > kInsetAbove) {
            slot->coords.bottom -= kInset;
        }
    }
    page->texture->UploadSprite(slot->x, slot->y, page->slotWidth, page->slotHeight, *image, palette);
    slot->lastUseMs = now;
    page->lastUseMs = now;
    out = slot->coords;
    return page->texture.get();
}

// A pool texture goes back on the end of the pool, where AddPage takes the next one. A texture
// made on demand is deleted here.
void CSpriteCache::GiveBack(SSpritePage& page)
{
    if (page.texture && page.texture->UseCount() != 0) {
        m_pool.push_back(std::move(page.texture));
    }
    page.texture.reset();
}

void CSpriteCache::Expire()
{
    const std::uint32_t now = plat::Ms32();
    for (std::vector<SSpritePage>& pages : m_bins) {
        // The page's time is that of its most recently used slot, so one busy slot keeps the whole
        // page. The remaining pages keep their order, which FindReusableSlot follows.
        auto expired = std::stable_partition(pages.begin(), pages.end(),
            [&](const SSpritePage& page) { return !IsOlderThan(page.lastUseMs, now, kIdleLimitMs); });
        for (auto it = expired; it != pages.end(); ++it) {
            GiveBack(*it);
        }
        pages.erase(expired, pages.end());
    }
}

void CSpriteCache::Flush()
{
    for (std::vector<SSpritePage>& pages : m_bins) {
        for (SSpritePage& page : pages) {
            // Giving back must come before the list is cleared, or the pool's textures would be
            // destroyed with their pages.
            GiveBack(page);
        }
        pages.clear();
    }
}
