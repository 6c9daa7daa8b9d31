/*
 * Encodes small pixel arrays to JPEG and decodes them again to check size, colours and the
 * handling of a row pitch wider than the image. Bad arguments must be refused and leave no old
 * output behind.
 */
#include "platform/imageencode.h"
#include "support/jpegdecode.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ImageEncode, JpegKeepsTheImageAndItsRowPitch)
{
    constexpr int kWidth = 32, kHeight = 16, kPitchPixels = 40;
    // Eight white pixels end each row. An encoder that took the pitch for 32 would read row 13,
    // column 29 from index 445, which is row 11, column 5: the wrong half's colour.
    std::vector<std::uint32_t> pixels(std::size_t(kPitchPixels) * kHeight, 0x00FFFFFFu); // padding: white
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The top byte is not part of the colour.
            pixels[std::size_t(y) * kPitchPixels + x] = x < kWidth / 2 ? 0x7FC01010u : 0x001020C0u;
        }
    }
    std::vector<std::uint8_t> jpeg;
    ASSERT_TRUE(plat::EncodeJpeg(pixels.data(), kWidth, kHeight, kPitchPixels * 4, jpeg));
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    SDecodedJpeg image;
    ASSERT_TRUE(DecodeJpeg(jpeg, image));
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_TRUE(NearColor(image.At(2, 2), 0xC01010)) << std::hex << image.At(2, 2);
    EXPECT_TRUE(NearColor(image.At(29, 13), 0x1020C0)) << std::hex << image.At(29, 13);
}

TEST(ImageEncode, RefusesImagesItCannotRead)
{
    const std::uint32_t pixel = 0;
    // Starts with old bytes, so the check below proves that a refused call empties the output.
    std::vector<std::uint8_t> jpeg { 1, 2, 3 };
    EXPECT_FALSE(plat::EncodeJpeg(nullptr, 1, 1, 4, jpeg));
    EXPECT_TRUE(jpeg.empty());
    EXPECT_FALSE(plat::EncodeJpeg(&pixel, 0, 1, 4, jpeg));
    EXPECT_FALSE(plat::EncodeJpeg(&pixel, 1, -1, 4, jpeg));
    EXPECT_FALSE(plat::EncodeJpeg(&pixel, 2, 1, 4, jpeg)); // pitch below the width
}
