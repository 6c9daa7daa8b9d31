/*
 * Checks the JPEG and PNG decoders against small pictures built in memory, so the expected pixels
 * are known without sample files. A test fills a pixel array or a picture description, encodes it
 * with a support writer, decodes the bytes and compares size and colours. Decoded pixels are
 * 32-bit values with alpha in the top byte, then red, green and blue, stored row after row without
 * padding. JPEG colours are compared with a tolerance because the format is lossy, PNG ones
 * exactly. Damaged, cut and oversized input is tried as well.
 */
#include "platform/imagedecode.h"

#include "support/jpegwriter.h"
#include "support/pngwriter.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct SJpeg {
    int width = 0;
    int height = 0;
    plat::PixelVector pixels;

    bool Decode(std::span<const std::uint8_t> bytes) { return plat::DecodeJpeg(bytes, width, height, pixels); }
    // Rows follow each other without padding, so the index is y * width + x. There is no bounds
    // check: x and y must lie inside the last decoded picture.
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    // Compares blue, green and red and skips the top byte, so a colour written as 0xRRGGBB matches
    // an opaque decoded pixel.
    for (int shift : { 0, 8, 16 }) {
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) {
            return false;
        }
    }
    return true;
}

TEST(ImageDecodeTest, JpegComesBackAsOpaquePixelsTopFirst)
{
    // 3 x 2 blocks of 8 x 8 pixels, so every block keeps its colour through the DCT.
    const int width = 24;
    const int height = 16;
    const std::uint32_t colours[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFFFF00, 0x102030 };
    std::vector<std::uint32_t> pixels(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division picks the block: x = 17, y = 10 gives 1 * 3 + 2 = 5, the last
            // colour.
            pixels[std::size_t(y * width + x)] = colours[(y / 8) * 3 + x / 8];
        }
    }
    SJpeg image;
    ASSERT_TRUE(image.Decode(WriteJpeg444(width, height, pixels)));
    EXPECT_EQ(image.width, width);
    EXPECT_EQ(image.height, height);
    ASSERT_EQ(image.pixels.size(), std::size_t(width * height));
    for (int block = 0; block < 6; ++block) {
        // Samples the middle of each block: block 4 is column 1, row 1, so the pixel at (12, 12).
        EXPECT_TRUE(Near(image.At((block % 3) * 8 + 4, (block / 3) * 8 + 4), colours[block], 2)) << block;
    }
    // An odd width: rows are not padded.
    ASSERT_TRUE(image.Decode(WriteJpeg444(5, 3, std::vector<std::uint32_t>(15, 0x336699))));
    ASSERT_EQ(image.pixels.size(), 15u);
    // (4, 2) is index 2 * 5 + 4 = 14, the last of the 15 pixels.
    EXPECT_TRUE(Near(image.At(4, 2), 0x336699, 2));
    for (const std::uint32_t pixel : image.pixels) {
        EXPECT_EQ(pixel >> 24, 0xFFu);
    }
}

TEST(ImageDecodeTest, JpegFailuresAndTheWarningRule)
{
    // A flat top half and a noisy bottom half, so that most of the scan data is the bottom.
    std::vector<std::uint32_t> pixels(64 * 64, 0x4080C0);
    std::uint32_t noise = 1;
    for (std::size_t i = 32 * 64; i < pixels.size(); ++i) {
        // A fixed seed and unsigned wrap-around give the same noise, and so the same file, on
        // every run. The shift by 8 leaves a 24-bit colour.
        noise = noise * 1103515245u + 12345u;
        pixels[i] = noise >> 8;
    }
    const std::vector<std::uint8_t> jpeg = WriteJpeg444(64, 64, pixels);
    SJpeg image;
    // Cut inside the headers: nothing to decode.
    EXPECT_FALSE(image.Decode(std::span(jpeg.data(), 100)));
    EXPECT_TRUE(image.pixels.empty());
    std::vector<std::uint8_t> garbage(jpeg.size(), 0x5A);
    EXPECT_FALSE(image.Decode(garbage));
    EXPECT_FALSE(image.Decode({}));
    // Cut inside the scan: the library only warns, and the picture comes out as far as it goes.
    EXPECT_TRUE(image.Decode(std::span(jpeg.data(), jpeg.size() * 3 / 4)));
    EXPECT_EQ(image.width, 64);
    // (1, 1) lies in the flat top half, which is stored ahead of the noise and so comes before the
    // cut.
    EXPECT_TRUE(Near(image.At(1, 1), 0x4080C0, 2));
}

std::vector<std::vector<std::uint8_t>> Rows(int height, std::vector<std::uint8_t> row)
{
    return std::vector<std::vector<std::uint8_t>>(std::size_t(height), row);
}

TEST(ImageDecodeTest, PngColourTypesBecomeRgba)
{
    struct SCase {
        const char* name;
        SPngPicture picture;
        std::vector<std::uint32_t> expected; // the first row
    };
    // The fields run: width, height, colour type, bit depth, interlacing, palette, tRNS alphas,
    // rows. tRNS covers entries 0 and 1 only, so entry 2 comes out opaque.
    SPngPicture palette { 3, 1, 3, 8, false, { { 255, 0, 0 }, { 0, 0, 255 }, { 1, 2, 3 } }, { 0, 128 }, { { 0, 1, 2 } } };
    // Expected values are 0xAARRGGBB. 0x1B is 00 01 10 11 in binary, hence four grey samples from
    // one byte. The 16-bit case keeps the high byte of each sample: 0x1234 becomes 0x12.
    const SCase cases[] = {
        { "palette with tRNS", palette, { 0x00FF0000, 0x800000FF, 0xFF010203 } },
        { "8-bit grey", { 2, 1, 0, 8, false, {}, {}, { { 0x40, 0xC0 } } }, { 0xFF404040, 0xFFC0C0C0 } },
        // 2-bit samples 0, 1, 2, 3 scale to 0, 85, 170, 255.
        { "2-bit grey", { 4, 1, 0, 2, false, {}, {}, { { 0x1B } } },
            { 0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF } },
        { "16-bit RGB", { 1, 1, 2, 16, false, {}, {}, { { 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00 } } }, { 0xFF12ABFF } },
        { "grey and alpha", { 1, 1, 4, 8, false, {}, {}, { { 0x70, 0x30 } } }, { 0x30707070 } },
        { "RGBA", { 1, 1, 6, 8, false, {}, {}, { { 1, 2, 3, 4 } } }, { 0x04010203 } },
    };
    for (const SCase& c : cases) {
        int width = 0;
        int height = 0;
        plat::PixelVector pixels;
        ASSERT_TRUE(plat::DecodePng(WritePng(c.picture), width, height, pixels)) << c.name;
        EXPECT_EQ(width, c.picture.width) << c.name;
        EXPECT_EQ(height, 1) << c.name;
        EXPECT_TRUE(std::ranges::equal(pixels, c.expected)) << c.name;
    }
}

TEST(ImageDecodeTest, InterlacedPngMatchesTheProgressiveOne)
{
    // 11 x 9 is no multiple of Adam7's 8 x 8 tile, so the passes also meet incomplete tiles at the
    // right and bottom edges.
    SPngPicture picture { 11, 9, 2, 8, false, {}, {}, {} };
    for (int y = 0; y < picture.height; ++y) {
        std::vector<std::uint8_t> row;
        for (int x = 0; x < picture.width; ++x) {
            // The largest values are 10 * 20 and 8 * 25, both 200, so nothing wraps in a byte.
            row.insert(row.end(), { std::uint8_t(x * 20), std::uint8_t(y * 25), std::uint8_t(x ^ y) });
        }
        picture.rows.push_back(row);
    }
    int width = 0;
    int height = 0;
    plat::PixelVector plain;
    plat::PixelVector interlaced;
    ASSERT_TRUE(plat::DecodePng(WritePng(picture), width, height, plain));
    picture.interlaced = true;
    const std::vector<std::uint8_t> adam7 = WritePng(picture);
    ASSERT_TRUE(plat::DecodePng(adam7, width, height, interlaced));
    EXPECT_EQ(interlaced, plain);
    // Equality alone would also hold if both decodes were wrong in the same way, so the last pixel
    // is checked by value: 200, 200 and 10 ^ 8 = 2.
    EXPECT_EQ(plain[std::size_t(8 * 11 + 10)], 0xFFC8C802u);

    // A bad signature and every truncation fail without a crash.
    std::vector<std::uint8_t> bad = adam7;
    bad[1] = 'X';
    EXPECT_FALSE(plat::DecodePng(bad, width, height, plain));
    // The vector still held the picture decoded above, so this shows that a failure clears old
    // pixels.
    EXPECT_TRUE(plain.empty());
    // (Only the closing 12-byte IEND chunk is never read: the image ends before it.)
    for (std::size_t cut = 0; cut < adam7.size() - 12; cut += 7) {
        EXPECT_FALSE(plat::DecodePng(std::span(adam7.data(), cut), width, height, plain)) << cut;
    }
}

TEST(ImageDecodeTest, PngAboveThePixelLimitFailsBeforeDecoding)
{
    // A 1 x 1 file whose header claims 9000 x 9000 (the CRC mended): it would ask for 324 MB.
    std::vector<std::uint8_t> png = WritePng({ 1, 1, 0, 8, false, {}, {}, Rows(1, { 0 }) });
    const std::size_t ihdr = 8 + 4; // the signature, then the chunk's length
    for (const std::size_t at : { ihdr + 4, ihdr + 8 }) {
        // PNG stores the sizes as four big-endian bytes. The upper two are already zero, and 9000
        // is 0x2328, so the lower two become 0x23 and 0x28.
        png[at + 2] = 9000 >> 8;
        png[at + 3] = 9000 & 0xFF;
    }
    // A chunk's CRC covers its type and data, here 4 + 13 bytes, but not its length. With a stale
    // CRC the file could be refused for that instead of for its size.
    const uLong crc = crc32(0, png.data() + ihdr, 17);
    for (int i = 0; i < 4; ++i) {
        png[ihdr + 17 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    }
    int width = 0;
    int height = 0;
    plat::PixelVector pixels;
    EXPECT_FALSE(plat::DecodePng(png, width, height, pixels));
    EXPECT_TRUE(pixels.empty());
}

} // namespace
