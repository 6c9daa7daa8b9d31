/*
 * Checks the zero-run coding of palette pixels and the halving of images against worked values. In
 * the coding a nonzero byte stands for itself, and a 0 is followed by the length of its run. One
 * test runs pairs both ways, the next gives the decoder streams that do not fit the requested
 * pixel count, and the last looks up halved pixels in a patterned image.
 */
#include "3dlib/spritepixels.h"

#include "support/sprwriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct SCodingCase {
    Bytes pixels;
    Bytes coded;
};

Bytes Zeros(std::size_t n)
{
    return Bytes(n, 0);
}

} // namespace

TEST(ZeroRunCoding, CodesAndDecodesTheFormatsExamples)
{
    // A run length is one byte, so 300 zeros are split into runs of 255 and 45.
    const SCodingCase cases[] = {
        { { 5, 0, 0, 0, 7 }, { 5, 0, 3, 7 } },
        { Zeros(300), { 0, 255, 0, 45 } },
        { Zeros(255), { 0, 255 } },
        { Zeros(256), { 0, 255, 0, 1 } },
        { { 0, 9, 0 }, { 0, 1, 9, 0, 1 } },
        { {}, {} },
    };
    for (const SCodingCase& c : cases) {
        EXPECT_EQ(EncodeZeroRuns(c.pixels), c.coded) << c.pixels.size();
        EXPECT_EQ(DecodeZeroRuns(c.coded, c.pixels.size()), c.pixels) << c.pixels.size();
        // The test writer's coder, written apart from the reader's, agrees.
        EXPECT_EQ(SprWriter::Code(c.pixels), c.coded);
    }
}

TEST(ZeroRunCoding, DecodingStaysInsideBothBuffers)
{
    struct SCase {
        Bytes coded;
        std::size_t pixels;
        Bytes expected;
    };
    const SCase cases[] = {
        { { 0, 0 }, 1, { 0 } }, // a count of 0 is one pixel
        { { 0, 200, 4 }, 5, { 0, 0, 0, 0, 0 } }, // a run longer than the image is cut
        { { 7, 0 }, 3, { 7, 0, 0 } }, // a stream ending right after a zero
        { { 1, 2, 3, 4 }, 2, { 1, 2 } }, // more pixels than the image
        { { 1 }, 4, { 1, 0, 0, 0 } }, // a stream that ends early
        { {}, 0, {} },
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(DecodeZeroRuns(c.coded, c.pixels), c.expected);
    }
}

TEST(ZeroRunCoding, ShrinkKeepsEvenColumnsAndRows)
{
    Bytes pixels(33 * 20);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The values cycle through 1 to 251, which 33 columns do not divide, so a pixel taken from
        // a neighbouring row or column has the wrong value.
        pixels[i] = std::uint8_t(i % 251 + 1);
    }
    // 33 / 2 rounds down to 16, so column 32 is dropped although it is even.
    const Bytes both = ShrinkImage(pixels, 33, 20, true, true);
    ASSERT_EQ(both.size(), 16u * 10u);
    for (std::size_t row = 0; row < 10; ++row) {
        for (std::size_t column = 0; column < 16; ++column) {
            EXPECT_EQ(both[row * 16 + column], pixels[row * 2 * 33 + column * 2]);
        }
    }
    const Bytes heightOnly = ShrinkImage(pixels, 33, 20, false, true);
    ASSERT_EQ(heightOnly.size(), 33u * 10u);
    EXPECT_EQ(heightOnly[33], pixels[66]);
    EXPECT_EQ(ShrinkImage(pixels, 33, 20, false, false), pixels);
    // Halving a width of 1 leaves 0 columns, hence no pixels.
    EXPECT_TRUE(ShrinkImage(Bytes { 1 }, 1, 1, true, false).empty());
}
