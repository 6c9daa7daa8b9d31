// The texture manager with images from a loader hook that counts its calls, on the headless
// device, with a manual clock.
#include "support/manualclock.h"
#include "texturefixture.h"

#include <map>
#include <string>

namespace {

struct SFakeImage {
    std::uint32_t width, height;
    bool hasAlpha;
    std::vector<std::uint32_t> pixels;
};

// Map nodes do not move when others are added, so the pixel and handle pointers that GetImage
// gives out stay valid until the entry is overwritten or the map is cleared.
std::map<std::string, SFakeImage>& Images()
{
    static std::map<std::string, SFakeImage> images;
    return images;
}
// Together the two counters show whether a name was answered from the cache and whether each image
// that was found went back to the loader.
int s_loads = 0;
int s_releases = 0;

bool GetImage(std::string_view name, STexImage& out)
{
    // Counted before the lookup, so a request for a missing image counts as a load too, although
    // no release follows it.
    ++s_loads;
    const auto it = Images().find(std::string(name));
    if (it == Images().end()) {
        return false;
    }
    // The handle is the address of the map entry and so never null, which ReleaseImage relies on
    // to recognise an image that really came from here.
    out = { it->second.width, it->second.height, it->second.pixels.data(), it->second.hasAlpha, &it->second };
    return true;
}

void ReleaseImage(const STexImage& image)
{
    ++s_releases;
    EXPECT_NE(image.handle, nullptr);
}

bool OpenVideo(std::string_view name, std::uint32_t& width, std::uint32_t& height)
{
    // Only this one name opens; the other path lets a test see what a video that fails to open
    // turns into.
    if (name != "movie.bik") {
        return false;
    }
    width = 320;
    height = 240;
    return true;
}

void AddImage(const std::string& name, std::uint32_t width, std::uint32_t height, bool hasAlpha = false)
{
    // Opaque mid grey: 0x80 >> 3 is 0x10 in each 5-bit channel, the value the 1555 checks below
    // look for. The width is widened before the multiplication so the product is not formed in 32
    // bits.
    Images()[name] = { width, height, hasAlpha, std::vector<std::uint32_t>(std::size_t(width) * height, 0xFF808080u) };
}

} // namespace

class TexMgr : public HeadlessTextures {
protected:
    void SetUp() override
    {
        HeadlessTextures::SetUp();
        Images().clear();
        s_loads = s_releases = 0;
        // The null third hook means no video can be opened until a test installs OpenVideo.
        CTexMgr::SetHooks({ &GetImage, &ReleaseImage, nullptr });
    }
    void TearDown() override
    {
        // The base class is torn down before the map is emptied, so an image entry is still alive
        // if anything refers to it during the tear-down.
        HeadlessTextures::TearDown();
        Images().clear();
    }

    // m_scopedClock takes a reference to m_clock, so the clock has to be declared first; it is
    // then also destroyed last.
    ManualClock m_clock { 100000 };
    ScopedClock m_scopedClock { m_clock };
};

TEST_F(TexMgr, NamesAreCachedByteForByte)
{
    AddImage("data\\a.bmp", 64, 32);
    AddImage("data\\A.bmp", 64, 32);
    AddImage("data\\alpha.tga", 16, 16, true);
    CTexture* a = g_TexMgr.GetTexture("data\\a.bmp", false, false);
    EXPECT_EQ(a->Name(), "data\\a.bmp");
    EXPECT_EQ(a->LastUse(), 100000u);
    EXPECT_EQ(a->Format(), kTexFormat1555);
    EXPECT_EQ(a->UsedWidth(), 64u);
    // The leading 0x8000 is the single alpha bit of 1555, set because the image is opaque.
    EXPECT_EQ(TexelAt(*a, 0, 0), 0x8000u | 0x10u << 10 | 0x10u << 5 | 0x10u);
    EXPECT_EQ(s_releases, 1); // the image goes back right after the upload
    m_clock.AdvanceMs(500);
    EXPECT_EQ(g_TexMgr.GetTexture("data\\a.bmp", false, false), a);
    // A cache hit still refreshes the time of last use, 100000 + 500, without asking the loader
    // again.
    EXPECT_EQ(a->LastUse(), 100500u);
    EXPECT_EQ(s_loads, 1);
    CTexture* upper = g_TexMgr.GetTexture("data\\A.bmp", false, false);
    EXPECT_NE(upper, a);
    EXPECT_NE(g_TexMgr.GetTexture("data/a.bmp", false, false), a); // another slash: not the same
    // The image's hasAlpha flag picks the format: 4444 with it, 1555 without.
    EXPECT_EQ(g_TexMgr.GetTexture("data\\alpha.tga", false, false)->Format(), kTexFormat4444);
    EXPECT_EQ(g_TexMgr.Find("data\\a.bmp"), a);
    EXPECT_EQ(g_TexMgr.Find("data\\b.bmp"), nullptr);
    // Two spellings of a.bmp, the placeholder for the name with the other slash, and alpha.tga
    // make four. Find loads nothing, so asking for b.bmp added no entry.
    EXPECT_EQ(g_TexMgr.CachedCount(), 4u);
}

TEST_F(TexMgr, AMissingImageGetsOneCachedTransparentTexelAtEveryDivisor)
{
    // Dividing one texel by 2 or 4 would give a side of zero, so the placeholder must ignore the
    // divisor. Each round uses a new name, or the cache would answer with the texture of the round
    // before.
    for (std::int32_t divisor : { 1, 2, 4 }) {
        g_textureDetailDivisor = divisor;
        const std::string name = "missing" + std::to_string(divisor) + ".bmp";
        const int loadsBefore = s_loads;
        CTexture* placeholder = g_TexMgr.GetTexture(name, true, false);
        // The placeholder is a cached texture of its own, not the shared default, which is what
        // comes back when there is no device.
        ASSERT_NE(placeholder, &CTexture::Default());
        EXPECT_EQ(placeholder->Width(), 1u);
        EXPECT_EQ(placeholder->Height(), 1u);
        EXPECT_EQ(TexelAt(*placeholder, 0, 0), 0u);
        EXPECT_FALSE(placeholder->IsFullSize());
        EXPECT_EQ(g_TexMgr.GetTexture(name, true, false), placeholder);
        EXPECT_EQ(s_loads, loadsBefore + 1); // asked once, not again
    }
    // No loader at all: the placeholder too.
    CTexMgr::SetHooks({});
    EXPECT_EQ(g_TexMgr.GetTexture("x.bmp", false, false)->Width(), 1u);
}

TEST_F(TexMgr, WithoutADeviceTheDefaultTextureComesBackAndNothingIsCached)
{
    // The global pointer is cleared before its renderer is destroyed, and the renderer goes before
    // the device it draws on.
    g_Renderer = nullptr;
    m_renderer.reset();
    g_3dDevice.ReleaseAll();
    AddImage("a.bmp", 8, 8);
    EXPECT_EQ(g_TexMgr.GetTexture("a.bmp", false, false), &CTexture::Default());
    // Without a device a missing name and an existing one give the same result, since not even the
    // one-texel placeholder can be made.
    EXPECT_EQ(g_TexMgr.GetTexture("none.bmp", false, false), &CTexture::Default());
    EXPECT_EQ(g_TexMgr.CachedCount(), 0u);
    EXPECT_EQ(g_TexMgr.CreateTexture(4, 4, kTexFormat1555), nullptr);
}

TEST_F(TexMgr, VideosGetATrueColourTextureOrThePlaceholder)
{
    CTexture* outside = g_TexMgr.GetTexture("movie.bik", false, false);
    EXPECT_EQ(outside->Width(), 1u); // no game mode, no world: no video
    // The placeholder was cached under "movie.bik"; unless it is dropped, the next request would
    // return it and never reach the new hook.
    g_TexMgr.ReleaseAll();
    CTexMgr::SetHooks({ &GetImage, &ReleaseImage, &OpenVideo });
    CTexture* video = g_TexMgr.GetTexture("movie.bik", false, false);
    EXPECT_EQ(video->Format(), kTexFormat8888);
    EXPECT_EQ(video->UsedWidth(), 320u);
    // 320 is rounded up to the next power of two, 512, while UsedWidth keeps the real width of the
    // video.
    EXPECT_EQ(video->Width(), 512u);
    EXPECT_EQ(g_TexMgr.GetTexture("other.bik", false, false)->Width(), 1u);
    EXPECT_EQ(s_loads, 0); // ".bik" names never reach the image loader
}

TEST_F(TexMgr, IdleTexturesAreUnloadedUnlessInUse)
{
    AddImage("old.bmp", 4, 4);
    AddImage("held.bmp", 4, 4);
    AddImage("recent.bmp", 4, 4);
    g_TexMgr.GetTexture("old.bmp", false, false);
    CTexture* held = g_TexMgr.GetTexture("held.bmp", false, false);
    // The use count, not the age, is what protects this texture: it gets as old as old.bmp and
    // must still stay.
    held->AddUse();
    m_clock.AdvanceMs(2000);
    CTexture* recent = g_TexMgr.GetTexture("recent.bmp", false, false);
    m_clock.AdvanceMs(14000); // old and held 16 s, recent 14 s
    g_TexMgr.UnloadIdle();
    EXPECT_EQ(g_TexMgr.Find("old.bmp"), nullptr);
    EXPECT_EQ(g_TexMgr.Find("held.bmp"), held);
    EXPECT_EQ(g_TexMgr.Find("recent.bmp"), recent);
    const int loads = s_loads;
    g_TexMgr.GetTexture("old.bmp", false, false);
    // The extra load proves the texture was really dropped and not merely hidden from Find.
    EXPECT_EQ(s_loads, loads + 1);
    held->ReleaseUse();

    // Across the wrap of the millisecond clock.
    g_TexMgr.ReleaseAll();
    // This is 4096 ms before the 32-bit clock wraps and 0x1000 is 4096 ms after. The unsigned
    // difference is 0x2000, or 8192 ms, so the texture is still young; comparing the two times
    // directly would go wrong here.
    m_clock.SetMs(0xFFFFF000u);
    g_TexMgr.GetTexture("old.bmp", false, false);
    m_clock.SetMs(0x1000u); // 8 s later
    g_TexMgr.UnloadIdle();
    EXPECT_NE(g_TexMgr.Find("old.bmp"), nullptr);
}

TEST_F(TexMgr, ReleaseTextureDeletesOnlyCachedTexturesNotInUse)
{
    AddImage("a.bmp", 4, 4);
    CTexture* a = g_TexMgr.GetTexture("a.bmp", false, false);
    a->AddUse();
    // A texture in use is left alone without any error, so a caller cannot tell from the call
    // whether it was deleted.
    g_TexMgr.ReleaseTexture(a);
    EXPECT_EQ(g_TexMgr.Find("a.bmp"), a);
    g_TexMgr.ReleaseTexture(&CTexture::Default());
    auto own = g_TexMgr.CreateTexture(4, 4, kTexFormat1555);
    ASSERT_NE(own, nullptr);
    // A release that went by name alone would drop the cached texture here, or delete an object
    // that the unique_ptr still owns.
    own->SetName("a.bmp"); // same name, not the cached object
    g_TexMgr.ReleaseTexture(own.get());
    EXPECT_EQ(g_TexMgr.Find("a.bmp"), a);
    a->ReleaseUse();
    g_TexMgr.ReleaseTexture(a);
    EXPECT_EQ(g_TexMgr.Find("a.bmp"), nullptr);
}

TEST_F(TexMgr, ReloadAllAppliesTheDivisorAndKeepsEveryTexture)
{
    AddImage("reduced.bmp", 64, 32);
    AddImage("full.bmp", 64, 32);
    CTexture* reduced = g_TexMgr.GetTexture("reduced.bmp", false, false);
    CTexture* full = g_TexMgr.GetTexture("full.bmp", false, true);
    // This name is looked up once now and once more by ReloadAll, which accounts for the two loads
    // without a release counted below.
    CTexture* placeholder = g_TexMgr.GetTexture("missing.bmp", false, false);
    EXPECT_EQ(reduced->Width(), 64u);
    g_textureDetailDivisor = 2;
    g_TexMgr.ReloadAll();
    // Reloading works in place: the same objects come back with new contents, so pointers held
    // elsewhere stay valid.
    EXPECT_EQ(g_TexMgr.Find("reduced.bmp"), reduced);
    EXPECT_EQ(g_TexMgr.Find("full.bmp"), full);
    EXPECT_EQ(g_TexMgr.Find("missing.bmp"), placeholder);
    EXPECT_EQ(reduced->Width(), 32u);
    EXPECT_EQ(reduced->Height(), 16u);
    EXPECT_EQ(reduced->UsedWidth(), 32u);
    // The last texel of the 32 x 16 result; it is grey only if the reduced image fills the texture
    // to its corner.
    EXPECT_EQ(TexelAt(*reduced, 31, 15), 0x8000u | 0x10u << 10 | 0x10u << 5 | 0x10u);
    // The third argument of GetTexture, true for this one, exempts it from the divisor.
    EXPECT_EQ(full->Width(), 64u);
    EXPECT_EQ(placeholder->Width(), 1u);
    // Three first loads and three reloads make six, and two of them found nothing, so four images
    // went back.
    EXPECT_EQ(s_releases, s_loads - 2); // every image found went back (the missing one twice not)

    // New textures follow the divisor too; from an image in memory, not cached.
    const std::vector<std::uint32_t> pixels(16 * 8, 0xFFFFFFFFu);
    auto made = g_TexMgr.CreateTextureFromImage(16, 8, pixels.data(), kTexFormat4444, false, false);
    ASSERT_NE(made, nullptr);
    // 16 x 8 at divisor 2 becomes 8 x 4, which makes (7, 3) the last texel.
    EXPECT_EQ(made->Width(), 8u);
    EXPECT_EQ(TexelAt(*made, 7, 3), 0xFFFFu);
    EXPECT_EQ(g_TexMgr.CachedCount(), 3u);
}

TEST_F(TexMgr, TexturesFollowTheDetailTheOptionsLoadedFromTheStart)
{
    // What loading the options leaves for a saved quarter detail, before the graphics settings
    // were ever opened.
    g_textureDetailDivisor = 4;
    AddImage("ground.bmp", 64, 32);
    const CTexture* ground = g_TexMgr.GetTexture("ground.bmp", false, false);
    // 64 / 4 and 32 / 4: the divisor counts from the very first load, with no ReloadAll needed.
    EXPECT_EQ(ground->Width(), 16u);
    EXPECT_EQ(ground->Height(), 8u);
}
