/*
 * Checks the map name banner on a headless 800 x 600 renderer: how it fades, where its two quads
 * lie and what its text bitmap contains. A manual clock drives the fade, and the tests read the
 * quads from the renderer's screen list, the picture first and the text second. A banner without a
 * usable picture must draw nothing.
 */
#include "3dlib/dcbitmap.h"
#include "3dlib/mapnamebanner.h"
#include "3dlib/renderprim.h"
#include "3dlib/texture.h"
#include "platform/devicetexture.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class MapNameBanner : public HeadlessRendererFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(800, 600));
        m_picture = std::make_unique<CTexture>(400, 100, kTexFormat8888);
    }
    void TearDown() override
    {
        // The texture has to go before the renderer stops; as a member it would otherwise live
        // until the fixture is destroyed.
        m_picture.reset();
        StopHeadlessRenderer();
    }

    std::size_t Queued() const { return m_renderer->QueuedCount(RenderList::Screen); }
    const SQuadPrim& QueuedQuad(std::size_t index) const
    {
        // The cast holds only for entries queued as quads, and the index must be below Queued().
        return *static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(RenderList::Screen, index));
    }
    // Whether any pixel of the rows [top, bottom) of the text bitmap is opaque.
    static bool HasOpaqueRow(const CDCBitmap& bitmap, int top, int bottom)
    {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) {
                if (bitmap.At(x, y) >> 24 == 0xFF) {
                    return true;
                }
            }
        }
        return false;
    }

    // Starting at 1000 instead of 0 shows that the banner counts from its own creation. The clock
    // is declared before the scope that refers to it, so it is also destroyed after it.
    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    std::unique_ptr<CTexture> m_picture;
};

TEST_F(MapNameBanner, StaysOpaqueForFiveSecondsThenFadesOut)
{
    struct SCase {
        std::uint32_t elapsedMs;
        int alpha;
    };
    // After 5000 ms the alpha drops by one each millisecond: 5254 gives 255 - 254 = 1. The largest
    // possible time must stay at 0 and not wrap round to a visible value.
    const SCase cases[] = { { 0, 255 }, { 5000, 255 }, { 5001, 254 }, { 5254, 1 }, { 5255, 0 }, { 0xFFFFFFFFu, 0 } };
    for (const SCase& c : cases) {
        EXPECT_EQ(CMapNameBanner::AlphaAt(c.elapsedMs), c.alpha) << c.elapsedMs;
    }

    CMapNameBanner banner(*m_renderer, m_picture.get(), { "sky", "small", "large" });
    clock.AdvanceMs(5254);
    ASSERT_TRUE(banner.Draw());
    // Alpha 1 sits in the top byte over plain white. One millisecond later it is 0, and Draw
    // reports the end by returning false.
    EXPECT_EQ(QueuedQuad(0).quad[0].diffuse, 0x01FFFFFFu);
    clock.AdvanceMs(1);
    EXPECT_FALSE(banner.Draw());
}

TEST_F(MapNameBanner, ThePictureSpansAFifthOfTheScreenCentredBelowTheTop)
{
    CMapNameBanner banner(*m_renderer, m_picture.get(), { "sky", "small", "large" });
    ASSERT_TRUE(banner.Draw());
    ASSERT_GE(Queued(), 2u);
    // Banner height 600 x 0.2 = 120; the picture 120 / 100 x 400 = 480 wide at (800 - 480) / 2.
    const SQuadPrim& picture = QueuedQuad(0);
    EXPECT_EQ(picture.texture, m_picture.get());
    EXPECT_EQ(picture.quad[0].x, 160.0f);
    EXPECT_EQ(picture.quad[0].y, 72.0f) << "600 x 0.12";
    // Corner 3 is opposite corner 0: 160 + 480 = 640 across and 72 + 120 = 192 down.
    EXPECT_EQ(picture.quad[3].x, 640.0f);
    EXPECT_EQ(picture.quad[3].y, 192.0f);
    EXPECT_EQ(picture.quad[0].diffuse, 0xFFFFFFFFu);
    const SQuadPrim& text = QueuedQuad(1);
    EXPECT_EQ(text.quad[0].x, 0.0f);
    EXPECT_EQ(text.quad[0].y, 72.0f);
    // Unlike the picture, the text quad covers the full width of the screen, at the same height.
    EXPECT_EQ(text.quad[3].x, 800.0f);
    ASSERT_NE(banner.TextBitmap(), nullptr);
    EXPECT_EQ(banner.TextBitmap()->Width(), 800);
    EXPECT_EQ(banner.TextBitmap()->Height(), 120);
}

TEST_F(MapNameBanner, TheTextIsOpaqueWhiteOverATransparentBackground)
{
    // Scale 120 / 200 = 0.6: the small line from y = 43, the large one from y = 57.
    CTexture tall(400, 200, kTexFormat8888);
    // With the small line empty, any opaque pixel from row 57 on must belong to the large line.
    // The banner gets a plain pointer, so the picture is declared first and outlives it.
    CMapNameBanner banner(*m_renderer, &tall, { "sky", "", "LARGE" });
    const CDCBitmap& bitmap = *banner.TextBitmap();
    EXPECT_EQ(bitmap.At(0, 0), 0u);
    EXPECT_FALSE(HasOpaqueRow(bitmap, 0, 57)) << "an empty small line draws nothing";
    EXPECT_TRUE(HasOpaqueRow(bitmap, 57, 120));

    CMapNameBanner silent(*m_renderer, &tall, { "sky", "", "" });
    EXPECT_FALSE(HasOpaqueRow(*silent.TextBitmap(), 0, 120));
}

TEST_F(MapNameBanner, APictureWithoutASizeEndsTheBannerAtOnce)
{
    // A texture without a device texture has no height to scale by, so no text bitmap is made
    // either.
    CTexture empty(std::unique_ptr<plat::DeviceTexture> {});
    CMapNameBanner banner(*m_renderer, &empty, { "sky", "small", "large" });
    EXPECT_EQ(banner.TextBitmap(), nullptr);
    EXPECT_FALSE(banner.Draw());
    CMapNameBanner none(*m_renderer, nullptr, { "sky", "small", "large" });
    EXPECT_FALSE(none.Draw());
    // Covers both banners: neither may have queued a quad.
    EXPECT_EQ(Queued(), 0u);
}

} // namespace
