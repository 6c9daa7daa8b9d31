#include "platform/fs.h"
#include "rendererfixture.h"
#include "support/jpegdecode.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <vector>

using RendererScreenShot = HeadlessRenderer;

TEST_F(RendererScreenShot, BackBufferIsWrittenWithTheLogoOverItsCorner)
{
    TempInstallRoot root;
    m_device.ClearTargetAndZ(0x00209020u);
    // A 16 x 16 logo: red, with a magenta (transparent) top-left quarter.
    std::vector<std::uint32_t> logoPixels(16 * 16, 0xFFE02020u);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            logoPixels[std::size_t(y) * 16 + x] = 0x00FF00FFu; // the key ignores alpha
        }
    }
    const SScreenLogo logo { 16, 16, logoPixels.data() };
    ASSERT_TRUE(m_renderer->SaveJpgScreenShot("ScreenShot\\shot000.jpg", &logo));

    const auto bytes = plat::ReadWholeFile("ScreenShot\\shot000.jpg");
    ASSERT_TRUE(bytes.has_value());
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(*bytes, image));
    ASSERT_EQ(image.width, kWidth);
    ASSERT_EQ(image.height, kHeight);
    EXPECT_TRUE(NearColor(image.At(10, 10), 0x209020)) << std::hex << image.At(10, 10);
    EXPECT_TRUE(NearColor(image.At(kWidth - 4, kHeight - 4), 0xE02020))
        << std::hex << image.At(kWidth - 4, kHeight - 4);
    EXPECT_TRUE(NearColor(image.At(kWidth - 13, kHeight - 13), 0x209020)) << "the key shows the screen";

    // Without a logo the corner is the screen's; the back buffer can be read again.
    ASSERT_TRUE(m_renderer->SaveJpgScreenShot("ScreenShot\\shot001.jpg", nullptr));
    ASSERT_TRUE(DecodeJpeg(*plat::ReadWholeFile("ScreenShot\\shot001.jpg"), image));
    EXPECT_TRUE(NearColor(image.At(kWidth - 4, kHeight - 4), 0x209020));

    // A locked back buffer cannot be read.
    ASSERT_TRUE(m_renderer->LockBackBuffer());
    EXPECT_FALSE(m_renderer->SaveJpgScreenShot("ScreenShot\\shot002.jpg", nullptr));
    m_renderer->UnlockBackBuffer();
    EXPECT_FALSE(plat::IsRegularFile("ScreenShot\\shot002.jpg"));
}
