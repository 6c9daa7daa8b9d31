// Surfaces on the headless device: sizes, fills, and the keyed and stretched copies onto the
// back buffer, read back pixel by pixel.
#include "3dlib/dcsurface.h"
#include "3dlib/surfacewallpaper.h"
#include "texturefixture.h"

namespace {

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kBackground = 0xFF102030u;

} // namespace

class Surfaces : public HeadlessTextures {
protected:
    // Copies the whole back buffer on each call and drops the alpha byte, so expected colours are
    // plain RGB. The bounds check covers the buffer as a whole: an x past the right edge would
    // read the next row. EXPECT is used because ASSERT cannot return from a function with a
    // result.
    std::uint32_t Screen(int x, int y)
    {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(Headless().ReadBackBuffer(pixels));
        return pixels.at(std::size_t(y) * kWidth + std::size_t(x)) & 0xFFFFFFu;
    }
};

TEST_F(Surfaces, SizesAreRoundedUpToMultiplesOfFour)
{
    CSurface surface(101, 50);
    EXPECT_EQ(surface.Width(), 104u);
    EXPECT_EQ(surface.Height(), 52u);
    EXPECT_EQ(surface.Pixels().size(), 104u * 52u);
    EXPECT_EQ(surface.ColorKey(), 0xFF00FFu);
    CSurface empty(0, 10);
    EXPECT_TRUE(empty.Pixels().empty());
    const std::uint32_t pixel = 1;
    EXPECT_FALSE(empty.Update(0, 0, 1, 1, &pixel, false, 0));
}

TEST_F(Surfaces, DrawRegionClipsToTheScreenAndSkipsTheKey)
{
    // Pixel (x, y) of the surface is 0xFF00xxyy; (11, 5) is magenta.
    CSurface surface(100, 100);
    std::vector<std::uint32_t> image(100 * 100);
    for (std::uint32_t y = 0; y < 100; ++y) {
        for (std::uint32_t x = 0; x < 100; ++x) {
            image[y * 100 + x] = 0xFF000000u | x << 8 | y;
        }
    }
    image[5 * 100 + 11] = kMagenta;
    // A row length of 0 means the rows are as wide as the copied area, here 100 pixels.
    ASSERT_TRUE(surface.Update(0, 0, 100, 100, image.data(), false, 0));
    g_3dDevice.ClearTargetAndZ(kBackground);
    surface.DrawRegion(-10, -5, 100, 100, 0);
    EXPECT_EQ(Screen(0, 0), 0x000A05u); // the source from (10, 5) at the corner
    EXPECT_EQ(Screen(1, 0), kBackground & 0xFFFFFFu); // magenta left out
    // The screen is 64 x 48, so its last pixel shows the source at (63 + 10, 47 + 5).
    EXPECT_EQ(Screen(63, 47), std::uint32_t(73 << 8 | 52));

    g_3dDevice.ClearTargetAndZ(kBackground);
    surface.DrawRegion(60, 40, 100, 100, 0); // cut at the right and bottom edges
    EXPECT_EQ(Screen(63, 47), std::uint32_t(3 << 8 | 7));
    EXPECT_EQ(Screen(59, 47), kBackground & 0xFFFFFFu);
    surface.DrawRegion(64, 0, 10, 10, 0); // wholly outside: nothing
    surface.DrawRegion(-200, -200, 10, 10, 0);
}

TEST_F(Surfaces, FillAndStretch)
{
    CSurface surface(4, 4);
    surface.Fill(nullptr, 0x0000FFu); // a GDI colour: red in the low byte
    // The rectangle reaches past the 4 x 4 surface and is cut to its last two rows and columns.
    const SRect corner { 2, 2, 9, 9 };
    surface.Fill(&corner, 0xFF0000u);
    EXPECT_EQ(surface.Pixels()[0], 0xFF0000u);
    EXPECT_EQ(surface.Pixels()[15], 0x0000FFu);
    g_3dDevice.ClearTargetAndZ(kBackground);
    // Doubling 4 pixels to 8 puts source columns 0 and 1 at 10 to 13, and 2 and 3 at 14 to 17.
    surface.DrawStretched(10, 10, 8, 8);
    EXPECT_EQ(Screen(10, 10), 0xFF0000u);
    EXPECT_EQ(Screen(13, 13), 0xFF0000u);
    EXPECT_EQ(Screen(14, 14), 0x0000FFu);
    EXPECT_EQ(Screen(17, 17), 0x0000FFu);
    EXPECT_EQ(Screen(18, 18), kBackground & 0xFFFFFFu);
    surface.DrawStretched(60, 44, 100, 100); // cut at the edges
    // At 25 screen pixels per source pixel, an offset of 3 is still within the first one.
    EXPECT_EQ(Screen(63, 47), 0xFF0000u);
}

TEST_F(Surfaces, TheWallpaperStretchesWhateverImageItGets)
{
    CSurfaceWallpaper wallpaper(8, 8);
    const std::uint32_t image[] = { 1, 2, 99, 3, 4, 99 }; // 2 x 2 in rows of 3
    // The position (5, 5) has no effect: the 2 x 2 image fills the 8 x 8 surface, each pixel
    // covering 4 x 4. The 99s lie outside the width of 2 and must not appear.
    ASSERT_TRUE(wallpaper.Update(5, 5, 2, 2, image, false, 3));
    const std::vector<std::uint32_t>& pixels = wallpaper.Pixels();
    EXPECT_EQ(pixels[0], 1u);
    EXPECT_EQ(pixels[3], 1u);
    EXPECT_EQ(pixels[4], 2u);
    EXPECT_EQ(pixels[7 * 8 + 7], 4u);
    EXPECT_EQ(pixels[7 * 8], 3u);
}

TEST_F(Surfaces, TexturesCopyFromSurfaces)
{
    CSurface surface(4, 4);
    // The GDI order puts red in the low byte, so this is red 0x12, green 0x34, blue 0x56.
    surface.Fill(nullptr, 0x563412u);
    CTexture texture(4, 4, kTexFormat8888);
    // The area lands at its own coordinates in the texture, which leaves texel (0, 0) untouched.
    EXPECT_TRUE(texture.BltFrom(surface, { 1, 1, 3, 3 }));
    EXPECT_EQ(TexelAt(texture, 1, 1), 0x123456u);
    EXPECT_EQ(TexelAt(texture, 0, 0), 0u);
    // Unlike Fill, the copy does not cut an area that is too wide; it refuses it.
    EXPECT_FALSE(texture.BltFrom(surface, { 0, 0, 5, 4 }));
    CTexture small(2, 2, kTexFormat1555);
    EXPECT_TRUE(small.BltFrom(surface, { 0, 0, 2, 2 }));
    // 2 << 10 | 6 << 5 | 10 = 0x8CA; the alpha bit stays clear because the fill sets no alpha.
    EXPECT_EQ(TexelAt(small, 1, 1), std::uint32_t(0x12 >> 3 << 10 | 0x34 >> 3 << 5 | 0x56 >> 3));
}

TEST_F(Surfaces, ADrawingSurfaceOwnsItsSurfaceGrowsAndReachesTheScreen)
{
    CDCSurface dc(6, 3);
    EXPECT_EQ(dc.Pixels().width, 8);
    EXPECT_EQ(dc.Pixels().height, 4);
    EXPECT_TRUE(dc.Resize(8, 4));
    // 10 x 9 is rounded up to 12 x 12, and the pixel indexes below rely on rows of 12.
    ASSERT_TRUE(dc.Resize(10, 9));
    ASSERT_EQ(dc.Pixels().width, 12);
    ASSERT_EQ(dc.Pixels().height, 12);
    dc.Clear(nullptr, 0x0000FF); // GDI red
    plat::Bitmap32 text;
    ASSERT_TRUE(dc.GetDC(text));
    EXPECT_EQ(text.pixels[0] & 0xFFFFFFu, 0xFF0000u);

    // Another surface composed in without its key pixels.
    CDCSurface source(4, 4);
    source.Clear(nullptr, 0xFF00FF); // magenta everywhere ...
    const std::uint32_t green = 0xFF00FF00u;
    source.DrawPixels(1, 1, 1, 1, &green, false); // ... but one pixel
    dc.DrawDC(2, 2, source);
    // Pixel (2, 2) lies under the source's (0, 0), a key pixel, and keeps its red; (3, 3) lies
    // under the green (1, 1).
    EXPECT_EQ(dc.Pixels().pixels[2 * 12 + 2] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(dc.Pixels().pixels[3 * 12 + 3], green);

    g_3dDevice.ClearTargetAndZ(kBackground);
    dc.DrawToScreen(20, 10, 12, 12, 0);
    EXPECT_EQ(Screen(20, 10), 0xFF0000u);
    EXPECT_EQ(Screen(23, 13), 0x00FF00u);
    EXPECT_EQ(Screen(19, 10), kBackground & 0xFFFFFFu);

    // Borrowed pixels cannot grow and are not drawn again.
    std::vector<std::uint32_t> borrowed(16, 0xFF0000FFu);
    // The vector is declared first and so outlives the surface that draws into its memory.
    CDCSurface over(plat::Bitmap32 { borrowed.data(), 4, 4, 4 });
    // The present size needs no new memory, so this succeeds where one more column fails.
    EXPECT_TRUE(over.Resize(4, 4));
    EXPECT_FALSE(over.Resize(5, 4));
    over.DrawToScreen(0, 0, 4, 4, 0);
    EXPECT_EQ(Screen(0, 0), kBackground & 0xFFFFFFu);
}
