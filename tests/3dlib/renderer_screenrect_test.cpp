/*
 * Paints or clears the 64 x 48 headless back buffer, has the renderer export part of it as a JPEG
 * or draw text on it, and then inspects the resulting pixels. The JPEG checks decode the written
 * file again and compare colours loosely, because the format is lossy. The text checks read the
 * buffer back directly and compare exact colours. Locking matters throughout: painting needs the
 * lock, while text drawing is refused as long as it is held.
 */
#include "3dlib/screentext.h"
#include "3dlib/surface.h"
#include "platform/fs.h"
#include "rendererfixture.h"
#include "support/jpegdecode.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using RendererScreenRect = HeadlessRenderer;

namespace {

// Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
void PaintQuadrants(CRenderer& renderer, int width, int height)
{
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(renderer.LockBackBuffer());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const std::uint32_t color = bottom ? (right ? 0xFFFFFF : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000);
            // The pitch is in bytes and the pixels are 32 bits wide, so a quarter of it is the row
            // step; it need not equal the width.
            renderer.BackBufferPixels()[y * (renderer.BackBufferPitch() / 4) + x] = color;
        }
    }
    renderer.UnlockBackBuffer();
}

} // namespace

TEST_F(RendererScreenRect, RectangleTakesRowsTopToBottomExclusiveAndIsClipped)
{
    TempInstallRoot root;
    PaintQuadrants(*m_renderer, kWidth, kHeight);
    // 37 x 20 from (13, 14): the first row is screen row 14, the last row 33.
    ASSERT_TRUE(m_renderer->WriteScreenRectJpeg("ScreenShot\\rect.jpg", SRect { 13, 14, 50, 34 }));
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(*plat::ReadWholeFile("ScreenShot\\rect.jpg"), image));
    ASSERT_EQ(image.width, 37);
    ASSERT_EQ(image.height, 20);
    // The quadrants meet at screen (32, 24), which is (19, 10) in this image. The samples sit near
    // the corners, away from the colour bleeding along those edges: (34, 2) is screen (47, 16), in
    // the green quarter.
    EXPECT_TRUE(NearColor(image.At(2, 2), 0xFF0000));
    EXPECT_TRUE(NearColor(image.At(34, 2), 0x00FF00));
    EXPECT_TRUE(NearColor(image.At(2, 17), 0x0000FF));
    EXPECT_TRUE(NearColor(image.At(34, 17), 0xFFFFFF));

    // Reaching outside the screen is cut to it; a rectangle wholly outside writes nothing.
    ASSERT_TRUE(m_renderer->WriteScreenRectJpeg("ScreenShot\\edge.jpg", SRect { -10, 40, 1000, 1000 }));
    ASSERT_TRUE(DecodeJpeg(*plat::ReadWholeFile("ScreenShot\\edge.jpg"), image));
    // Left and right are cut to 0 and 64, and rows 40 to 47 remain, giving 64 x 8.
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight - 40);
    EXPECT_FALSE(m_renderer->WriteScreenRectJpeg("ScreenShot\\none.jpg", SRect { 100, 0, 200, 10 }));
    // Left equals right, so the exclusive right edge leaves no columns.
    EXPECT_FALSE(m_renderer->WriteScreenRectJpeg("ScreenShot\\none.jpg", SRect { 5, 5, 5, 10 }));
    EXPECT_FALSE(plat::IsRegularFile("ScreenShot\\none.jpg"));

    // The whole screen under its other name.
    ASSERT_TRUE(m_renderer->WriteScreenJpeg("ScreenShot\\all.jpg", nullptr));
    ASSERT_TRUE(DecodeJpeg(*plat::ReadWholeFile("ScreenShot\\all.jpg"), image));
    EXPECT_TRUE(NearColor(image.At(kWidth - 3, kHeight - 3), 0xFFFFFF));
}

TEST_F(RendererScreenRect, ScreenTextIsDrawnOntoTheBackBufferInsideItsExtent)
{
    m_device.ClearTargetAndZ(0x00000000u);
    m_renderer->TextOutScreen(3, 20, "Hi!", 0x0000FF00);
    const STextSize size = MeasureScreenText("Hi!", 0, 12, false);
    // A tiny extent would make the checks below say little about the text.
    ASSERT_GT(size.cx, 5);
    ASSERT_GT(size.cy, 5);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(Headless().ReadBackBuffer(pixels));
    std::size_t green = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The top byte is dropped so that only the colour decides whether a pixel was touched.
            const std::uint32_t p = pixels[std::size_t(y) * kWidth + x] & 0xFFFFFF;
            const bool inside = x >= 3 && x < 3 + size.cx && y >= 20 && y < 20 + size.cy;
            green += p == 0x00FF00;
            outside += !inside && p != 0;
        }
    }
    EXPECT_GT(green, 10u);
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(MeasureScreenText("", 0, 12, false).cx, 0);

    // A locked back buffer takes no text.
    m_device.ClearTargetAndZ(0x00000000u);
    // The buffer was cleared again because the green text would otherwise still be there. The lock
    // must also be released before the read-back below.
    ASSERT_TRUE(m_renderer->LockBackBuffer());
    m_renderer->TextOutScreen(2, 2, "x", 0x000000FF);
    m_renderer->UnlockBackBuffer();
    ASSERT_TRUE(Headless().ReadBackBuffer(pixels));
    EXPECT_TRUE(std::ranges::all_of(pixels, [](std::uint32_t p) { return (p & 0xFFFFFF) == 0; }));
}
