// The renderer's sprite texture cache on the headless device with a manual clock: bins, page
// geometry, slot reuse, page expiry and the page-texture pool.
#include "3dlib/paletteres.h"
#include "3dlib/spriteimage.h"
#include "3dlib/sprres.h"
#include "gamedata/gamedatahooks.h"
#include "support/manualclock.h"
#include "texturefixture.h"

#include <deque>
#include <new>

namespace {

// Palette index 1 for four pixels, whatever size the image claims. The texels after them stay 0,
// so a lookup finds the palette's colour at x = 3 and 0 at x = 4.
const std::uint8_t kOnes[] = { 1, 1, 1, 1 };

} // namespace

class SpriteCache : public HeadlessTextures {
protected:
    void TearDown() override
    {
        // The hooks are global, and the one that sets service 10 would otherwise reach the tests
        // after it.
        SetGameDataHooks({});
        HeadlessTextures::TearDown();
    }

    const SSpriteImage* Image(std::int16_t width, std::int16_t height)
    {
        m_images.push_back(SSpriteImage { width, height, kOnes, sizeof kOnes });
        return &m_images.back();
    }
    // Looks the image up first, so one that is already cached gets its slot renewed instead of a
    // second slot.
    CTexture* FindOrAdd(const SSpriteImage* image, const std::uint32_t* palette, SSpriteTexCoords& out)
    {
        CTexture* texture = m_renderer->FindSpriteTexture(image, palette, out);
        return texture ? texture : m_renderer->AddSpriteTexture(image, palette, out);
    }
    const CSpriteCache& Cache() { return m_renderer->SpriteCache(); }

    ManualClock m_clock { 50000 };
    ScopedClock m_scopedClock { m_clock };
    // A deque rather than a vector: the cache knows images by address, and push_back on a deque
    // leaves earlier elements where they are.
    std::deque<SSpriteImage> m_images;
    std::uint32_t m_palette[kSpritePaletteEntries] = {};
    // Starts with the same contents as m_palette; the cache tells the two apart by address.
    std::uint32_t m_otherPalette[kSpritePaletteEntries] = {};
};

TEST_F(SpriteCache, ImagesFallIntoBinsAndPagesBySize)
{
    struct Case {
        std::int16_t width, height;
        std::size_t bin;
        std::uint32_t slotWidth, slotHeight, columns, rows, textureWidth, textureHeight;
    };
    // Each side falls into one of five classes, up to 32, 64, 128, 256 and above, and the bin is
    // width class * 5 + height class: 100 x 300 gives 2 * 5 + 4 = 14. Slots have the class size
    // and divide the page: a page 256 wide holds two columns of 128.
    const Case cases[] = {
        { 32, 32, 0, 32, 32, 8, 8, 256, 256 },
        { 33, 32, 5, 64, 32, 4, 8, 256, 256 },
        { 1, 300, 4, 32, 512, 8, 1, 256, 512 },
        { 100, 300, 14, 128, 512, 2, 1, 256, 512 },
        { 256, 256, 18, 256, 256, 1, 1, 256, 256 },
        { 257, 10, 20, 512, 32, 1, 8, 512, 256 },
        // A 768-wide page holds one 512-wide column; its texture is 1024 wide.
        { 600, 10, 20, 512, 32, 1, 8, 1024, 256 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSpriteCache::BinOf(c.width, c.height), c.bin);
        SSpriteTexCoords coords;
        CTexture* texture = FindOrAdd(Image(c.width, c.height), m_palette, coords);
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(Cache().Pages(c.bin).size(), 1u) << c.width << "x" << c.height;
        const SSpritePage& page = Cache().Pages(c.bin)[0];
        EXPECT_EQ(page.texture.get(), texture);
        EXPECT_EQ(page.slotWidth, c.slotWidth);
        EXPECT_EQ(page.slotHeight, c.slotHeight);
        EXPECT_EQ(page.columns, c.columns);
        EXPECT_EQ(page.rows, c.rows);
        EXPECT_EQ(texture->Width(), c.textureWidth);
        EXPECT_EQ(texture->Height(), c.textureHeight);
        EXPECT_FLOAT_EQ(coords.left, 0);
        EXPECT_FLOAT_EQ(coords.right, float(c.width) / float(c.textureWidth));
        EXPECT_FLOAT_EQ(coords.bottom, float(c.height) / float(c.textureHeight));
        // Two cases share bin 20, and without the flush the page of the first would still be there
        // when the second counts its pages.
        m_renderer->FlushSpriteCache();
    }
    EXPECT_EQ(CSpriteCache::BinOf(64, 65), 7u);
    EXPECT_EQ(CSpriteCache::BinOf(129, 1), 15u);
}

TEST_F(SpriteCache, AnImageIsFoundByItsImageAndPalette)
{
    const SSpriteImage* image = Image(20, 20);
    SSpriteTexCoords coords;
    EXPECT_EQ(m_renderer->FindSpriteTexture(image, m_palette, coords), nullptr);
    // Set before the add, because the palette's colours are written into the texture at that
    // moment.
    m_palette[1] = 0x8421;
    CTexture* page = m_renderer->AddSpriteTexture(image, m_palette, coords);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TexelAt(*page, 3, 0), 0x8421u); // uploaded with its palette
    EXPECT_EQ(TexelAt(*page, 4, 0), 0u);
    SSpriteTexCoords again;
    EXPECT_EQ(m_renderer->FindSpriteTexture(image, m_palette, again), page);
    EXPECT_FLOAT_EQ(again.right, coords.right);

    SSpriteTexCoords other;
    EXPECT_EQ(m_renderer->FindSpriteTexture(image, m_otherPalette, other), nullptr);
    // The same page but a second slot, since the palette is part of the key. Slots of this bin are
    // 32 wide, so it starts at 32 and ends at 32 + 20 = 52.
    EXPECT_EQ(m_renderer->AddSpriteTexture(image, m_otherPalette, other), page);
    EXPECT_FLOAT_EQ(other.left, 32.0f / 256); // the next slot
    EXPECT_FLOAT_EQ(other.right, 52.0f / 256);
    EXPECT_EQ(Cache().Pages(0).size(), 1u);
}

TEST_F(SpriteCache, SlotsAreReusedAfter3750Ms)
{
    SSpriteTexCoords coords;
    // An image of 256 x 256 fills a page of one slot, so a new one either reuses an old slot or
    // opens another page.
    const SSpriteImage* first = Image(256, 256);
    CTexture* firstPage = FindOrAdd(first, m_palette, coords);
    m_clock.AdvanceMs(3000);
    CTexture* secondPage = FindOrAdd(Image(256, 256), m_palette, coords);
    EXPECT_NE(secondPage, firstPage); // 3 s: the only slot is not free yet
    m_clock.AdvanceMs(1000);
    // The first slot has been idle for 4000 ms, over the 3750 needed, the second for just 1000.
    // The first image's entry goes with its slot, as the lookup below shows.
    EXPECT_EQ(FindOrAdd(Image(256, 256), m_palette, coords), firstPage); // 4 s: reused
    EXPECT_EQ(Cache().Pages(18).size(), 2u);
    EXPECT_EQ(m_renderer->FindSpriteTexture(first, m_palette, coords), nullptr);

    // A find keeps its slot from being reused.
    m_renderer->FlushSpriteCache();
    const SSpriteImage* kept = Image(256, 256);
    FindOrAdd(kept, m_palette, coords);
    m_clock.AdvanceMs(3000);
    EXPECT_NE(m_renderer->FindSpriteTexture(kept, m_palette, coords), nullptr);
    m_clock.AdvanceMs(3000); // 6 s after the add, 3 s after the find
    FindOrAdd(Image(256, 256), m_palette, coords);
    EXPECT_EQ(Cache().Pages(18).size(), 2u);
    EXPECT_NE(m_renderer->FindSpriteTexture(kept, m_palette, coords), nullptr);
}

TEST_F(SpriteCache, ImagesAndPalettesThatGoAwayAreNotFoundAgain)
{
    // The cache knows an image and a palette by their addresses. A sprite freed at a map
    // change and the next map's sprite made in its memory must not show the old picture; the
    // storage below stands for that memory.
    alignas(CSprImg) unsigned char imageMemory[sizeof(CSprImg)];
    const auto makeImage = [&](std::uint8_t index) {
        auto* image = new (imageMemory) CSprImg;
        image->coded.assign(4, index);
        image->image = SSpriteImage { 2, 2, image->coded.data(), 4 };
        return image;
    };
    m_palette[1] = 0x8421;
    m_palette[2] = 0xFC00;
    SSpriteTexCoords coords;
    CSprImg* image = makeImage(1);
    CTexture* page = FindOrAdd(&image->image, m_palette, coords);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TexelAt(*page, 0, 0), 0x8421u);
    // Destroyed by hand, as placement new requires. Only this destructor and the next constructor
    // run before the lookup, which must then find nothing at the same address.
    image->~CSprImg();
    image = makeImage(2);
    EXPECT_EQ(m_renderer->FindSpriteTexture(&image->image, m_palette, coords), nullptr);
    ASSERT_EQ(m_renderer->AddSpriteTexture(&image->image, m_palette, coords), page);
    EXPECT_FLOAT_EQ(coords.left, 32.0f / 256); // the old slot waits out its reuse time
    EXPECT_EQ(TexelAt(*page, 32, 0), 0xFC00u);
    image->~CSprImg();

    // A palette file freed and another made in its memory: the same image with it is new.
    const SSpriteImage* shared = Image(2, 2);
    alignas(CPaletteRes) unsigned char paletteMemory[sizeof(CPaletteRes)];
    auto* palette = new (paletteMemory) CPaletteRes;
    ASSERT_NE(FindOrAdd(shared, palette->Palette().data(), coords), nullptr);
    // A second entry for the same image under a palette that stays, to show that dropping one
    // palette leaves the other's entry alone.
    ASSERT_NE(FindOrAdd(shared, m_palette, coords), nullptr);
    palette->~CPaletteRes();
    palette = new (paletteMemory) CPaletteRes;
    EXPECT_EQ(m_renderer->FindSpriteTexture(shared, palette->Palette().data(), coords), nullptr);
    EXPECT_NE(m_renderer->FindSpriteTexture(shared, m_palette, coords), nullptr); // what stays is found
    palette->~CPaletteRes();
}

TEST_F(SpriteCache, IdlePagesGoBackToThePoolLastOutFirstIn)
{
    ASSERT_EQ(Cache().PoolSize(), CSpriteCache::kPoolTextures);
    // The pool works from its back: the next page takes this texture and, when it expires, puts it
    // back there.
    const CTexture* poolBack = Cache().Pool().back().get();
    SSpriteTexCoords coords;
    const SSpriteImage* small = Image(10, 10);
    EXPECT_EQ(FindOrAdd(small, m_palette, coords), poolBack);
    EXPECT_EQ(Cache().PoolSize(), CSpriteCache::kPoolTextures - 1);
    FindOrAdd(Image(300, 300), m_palette, coords); // a 512 x 512 page: never pooled

    m_clock.AdvanceMs(15000);
    m_renderer->ExpireSpriteCache();
    EXPECT_EQ(Cache().Pages(0).size(), 1u); // exactly 15 s: stays
    m_clock.AdvanceMs(1);
    m_renderer->ExpireSpriteCache();
    EXPECT_TRUE(Cache().Pages(0).empty());
    EXPECT_TRUE(Cache().Pages(24).empty());
    // The pool is back at its full size and no larger, so the 512 x 512 texture did not join it.
    EXPECT_EQ(Cache().PoolSize(), CSpriteCache::kPoolTextures);
    EXPECT_EQ(Cache().Pool().back().get(), poolBack);
    EXPECT_EQ(m_renderer->FindSpriteTexture(small, m_palette, coords), nullptr);

    // With the pool empty, 256 x 256 pages get textures of their own, deleted when they go.
    for (std::size_t i = 0; i <= CSpriteCache::kPoolTextures; ++i) {
        // One image more than the pool has textures, added with the clock standing still so that
        // no slot becomes free for reuse.
        ASSERT_NE(FindOrAdd(Image(256, 256), m_palette, coords), nullptr);
    }
    EXPECT_EQ(Cache().PoolSize(), 0u);
    EXPECT_EQ(Cache().Pages(18).size(), CSpriteCache::kPoolTextures + 1);
    m_renderer->FlushSpriteCache();
    EXPECT_TRUE(Cache().Pages(18).empty());
    // The page with a texture of its own adds nothing, so the pool ends at kPoolTextures and not
    // one above.
    EXPECT_EQ(Cache().PoolSize(), CSpriteCache::kPoolTextures);
}

TEST_F(SpriteCache, ServiceTenCutsAMarginFromImagesAbove64Pixels)
{
    SGameDataHooks hooks;
    hooks.serviceType = [] { return 10; };
    SetGameDataHooks(hooks);
    SSpriteTexCoords coords;
    FindOrAdd(Image(100, 100), m_palette, coords);
    // The margin is in texture coordinates: 0.005 of a texture 256 wide is 1.28 texels.
    EXPECT_FLOAT_EQ(coords.right, 100.0f / 256 - 0.005f);
    EXPECT_FLOAT_EQ(coords.bottom, 100.0f / 256 - 0.005f);
    FindOrAdd(Image(64, 64), m_palette, coords);
    EXPECT_FLOAT_EQ(coords.right, 64.0f / 256);
    EXPECT_FLOAT_EQ(coords.bottom, 64.0f / 256);
    // Each side is judged by itself: the width of 65 loses the margin, the height of 30 does not.
    FindOrAdd(Image(65, 30), m_palette, coords);
    EXPECT_FLOAT_EQ(coords.right, 65.0f / 256 - 0.005f);
    EXPECT_FLOAT_EQ(coords.bottom, 30.0f / 256);
}
