#include "resource/gifreader.h"

#include "support/gifwriter.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<std::uint32_t> kColours = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFF0000FF;

std::vector<std::uint8_t> Pattern(std::size_t count, int colours)
{
    std::vector<std::uint8_t> indexes(count);
    for (std::size_t i = 0; i < count; ++i) {
        indexes[i] = std::uint8_t((i * 7 + i / 5) % std::size_t(colours));
    }
    return indexes;
}

TEST(GifLzwTest, RoundTripsThroughTheEncoder)
{
    struct SCase {
        const char* what;
        int minCodeSize;
        std::vector<std::uint8_t> indexes;
        std::size_t clearAfter;
    };
    const SCase cases[] = {
        // A long run of one index makes codes equal to the next free code (KwKwK).
        { "run", 2, std::vector<std::uint8_t>(500, 3), 0 },
        { "clear in mid-stream", 2, Pattern(300, 4), 37 },
        // Enough varied data to fill the table: widths grow to 12 bits, then entries stop.
        { "full table", 8, Pattern(200000, 256), 0 },
        { "min size 1", 1, Pattern(50, 2), 0 },
    };
    for (const SCase& c : cases) {
        std::vector<std::uint8_t> out;
        const Bytes stream = EncodeLzw(c.minCodeSize, c.indexes, c.clearAfter);
        EXPECT_GT(DecodeLzw(c.minCodeSize, stream, c.indexes.size(), out), 0) << c.what;
        EXPECT_EQ(out, c.indexes) << c.what;
    }
}

TEST(GifLzwTest, HandMadeCodeStreams)
{
    struct SCase {
        const char* what;
        std::vector<std::pair<int, int>> codes; // minimum code size 2: clear 4, end 5
        int result;
        std::vector<std::uint8_t> out;
    };
    const SCase cases[] = {
        // 1, then 6 (= next free: "1" + "1"), then 6 again.
        { "KwKwK", { { 4, 3 }, { 1, 3 }, { 6, 3 }, { 6, 3 }, { 5, 3 } }, 2, { 1, 1, 1, 1, 1 } },
        { "clear forgets the previous code", { { 4, 3 }, { 2, 3 }, { 4, 3 }, { 3, 3 }, { 5, 3 } }, 1, { 2, 3 } },
        // Eight 3-bit codes fill three bytes exactly, so no padding bits follow.
        { "no end code", { { 4, 3 }, { 0, 3 }, { 4, 3 }, { 1, 3 }, { 4, 3 }, { 0, 3 }, { 4, 3 }, { 1, 3 } }, 1,
            { 0, 1, 0, 1 } },
        { "code above the next free", { { 4, 3 }, { 1, 3 }, { 7, 3 } }, -1, { 1 } },
        { "next free code without a previous", { { 4, 3 }, { 6, 3 } }, -1, {} },
        // 1 then 2 adds entries 6 and 7; the table reaches 8 = 2^3, so the next code is 4 bits.
        { "width grows", { { 4, 3 }, { 1, 3 }, { 2, 3 }, { 3, 3 }, { 8, 4 }, { 5, 4 } }, 2, { 1, 2, 3, 3, 3 } },
    };
    for (const SCase& c : cases) {
        std::vector<std::uint8_t> out;
        EXPECT_EQ(DecodeLzw(2, PackLzwCodes(c.codes), 100, out), c.result) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(GifLzwTest, EndCodeMayLeaveOneByteAndOutputIsClipped)
{
    Bytes stream = PackLzwCodes({ { 4, 3 }, { 1, 3 }, { 5, 3 } });
    std::vector<std::uint8_t> out;
    stream.push_back(0);
    EXPECT_EQ(DecodeLzw(2, stream, 100, out), 1);
    stream.push_back(0);
    out.clear();
    EXPECT_EQ(DecodeLzw(2, stream, 100, out), -1);

    out.clear();
    EXPECT_GT(DecodeLzw(2, EncodeLzw(2, std::vector<std::uint8_t>(1000, 2)), 10, out), 0);
    EXPECT_EQ(out, std::vector<std::uint8_t>(10, 2));
    for (const int bad : { 0, 12, 255 }) {
        EXPECT_EQ(DecodeLzw(bad, stream, 100, out), -1) << bad;
    }
}

TEST(GifLzwTest, WidthStopsAtTwelveBitsWhenTheTableIsFull)
{
    // Literal codes only: every code adds an entry until code 4095; then codes keep 12 bits.
    std::vector<std::pair<int, int>> codes = { { 256, 9 } };
    int nextFree = 258;
    int width = 9;
    std::vector<std::uint8_t> expected;
    for (int i = 0; i < 5000; ++i) {
        codes.push_back({ i % 251, width });
        expected.push_back(std::uint8_t(i % 251));
        if (i > 0 && nextFree < 4096) {
            ++nextFree;
        }
        if (nextFree == (1 << width) && width < 12) {
            ++width;
        }
    }
    ASSERT_EQ(width, 12);
    codes.push_back({ 257, 12 });
    std::vector<std::uint8_t> out;
    EXPECT_EQ(DecodeLzw(8, PackLzwCodes(codes), 10000, out), 1);
    EXPECT_EQ(out, expected);
}

TEST(GifReaderTest, FramesDelaysLoopsAndTransparency)
{
    GifWriter writer(2, 2);
    writer.GlobalTable(kColours, 3).Netscape(4);
    // First frame: the transparent index shows its table colour.
    writer.GraphicControl(0, true, 1).Image(0, 0, 2, 2, { 1, 2, 1, 2 });
    // Second frame covers one pixel; its transparent red keeps what was there.
    writer.GraphicControl(5, true, 1).Image(1, 1, 1, 1, { 1 });
    writer.GraphicControl(30).Image(0, 0, 1, 1, { 0 });
    const std::optional<SGifImage> image = ReadGif(writer.Build(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->loopCount, 5);
    ASSERT_EQ(image->frames.size(), 3u);
    EXPECT_EQ(image->frames[0].delay, 10);
    EXPECT_EQ(image->frames[1].delay, 10);
    EXPECT_EQ(image->frames[2].delay, 30);
    EXPECT_EQ(image->frames[0].canvas, (std::vector<std::uint32_t> { kRed, kGreen, kRed, kGreen }));
    EXPECT_EQ(image->frames[1].canvas, image->frames[0].canvas);
    EXPECT_EQ(image->frames[2].canvas, (std::vector<std::uint32_t> { kBlack, kGreen, kRed, kGreen }));
}

// Extension data may hold any byte: a zero inside it does not end the extension, and bytes
// after that zero are not blocks.
TEST(GifReaderTest, ExtensionsAreSteppedOverByTheirSubBlockSizes)
{
    // A whole 1 x 1 image block of index 3 (blue), as it would appear in a file.
    Bytes phantom = { 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2 };
    const Bytes stream = EncodeLzw(2, { 3 });
    phantom.push_back(std::uint8_t(stream.size()));
    phantom.insert(phantom.end(), stream.begin(), stream.end());
    phantom.push_back(0);
    Bytes comment = { 0x21, 0xFE, std::uint8_t(phantom.size() + 1), 0 };
    comment.insert(comment.end(), phantom.begin(), phantom.end());
    comment.push_back(0);
    struct SCase {
        const char* what;
        Bytes extension;
    };
    const SCase cases[] = {
        { "a trailer byte in an application extension",
            { 0x21, 0xFF, 11, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P', 3, 0, 0x3B, 0, 0 } },
        { "an image block in a comment", comment },
        // A plain-text extension's grid position holds zeros; its text follows in a second sub-block.
        { "a plain-text extension", { 0x21, 0x01, 12, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 2, 0x2C, 0x3B, 0 } },
        { "a netscape block with a further sub-block",
            { 0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 2, 0, 0x3B, 0 } },
    };
    for (const SCase& c : cases) {
        GifWriter writer(1, 1);
        writer.GlobalTable(kColours).Bytes(c.extension).Image(0, 0, 1, 1, { 1 });
        const std::optional<SGifImage> image = ReadGif(writer.Build(), false);
        ASSERT_TRUE(image) << c.what;
        ASSERT_EQ(image->frames.size(), 1u) << c.what;
        EXPECT_EQ(image->frames[0].canvas[0], kRed) << c.what;
    }
}

// A graphic control block holds for the images after it up to the next one, a plain-text
// extension between them included; transparency goes by index.
TEST(GifReaderTest, GraphicControlHoldsUntilTheNextAndMatchesByIndex)
{
    // Entry 3 holds the same colour as the transparent entry 1, but it is an opaque entry.
    const std::vector<std::uint32_t> colours = { 0x000000, 0xFF0000, 0x00FF00, 0xFF0000 };
    GifWriter writer(3, 1);
    writer.GlobalTable(colours);
    writer.Image(0, 0, 3, 1, { 2, 2, 2 });
    writer.GraphicControl(20, true, 1).Image(0, 0, 3, 1, { 1, 3, 2 });
    writer.Image(0, 0, 1, 1, { 1 });
    writer.Bytes({ 0x21, 0x01, 12, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0 }).Image(1, 0, 1, 1, { 1 });
    writer.GraphicControl(30).Image(0, 0, 1, 1, { 1 });
    const std::optional<SGifImage> image = ReadGif(writer.Build(), false);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames.size(), 5u);
    EXPECT_EQ(image->frames[0].delay, 0);
    EXPECT_EQ(image->frames[1].canvas, (std::vector<std::uint32_t> { kGreen, kRed, kGreen }));
    for (std::size_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(image->frames[n].delay, 20) << n;
    }
    EXPECT_EQ(image->frames[2].canvas, image->frames[1].canvas) << "still transparent";
    EXPECT_EQ(image->frames[3].canvas, image->frames[1].canvas) << "across the plain text";
    EXPECT_EQ(image->frames[4].canvas, (std::vector<std::uint32_t> { kRed, kRed, kGreen }));
    EXPECT_EQ(image->frames[4].delay, 30);
}

TEST(GifReaderTest, NoGraphicControlMeansDelayZeroAndLoopZeroStaysZero)
{
    GifWriter writer(1, 1);
    writer.GlobalTable(kColours).Netscape(0).Image(0, 0, 1, 1, { 2 }).Image(0, 0, 1, 1, { 3 });
    const std::optional<SGifImage> image = ReadGif(writer.Build(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->loopCount, 0);
    ASSERT_EQ(image->frames.size(), 2u);
    EXPECT_EQ(image->frames[0].delay, 0);
    EXPECT_EQ(image->frames[1].canvas[0], kBlue);
}

TEST(GifReaderTest, LocalTableBackgroundAndClipping)
{
    GifWriter writer(3, 2);
    writer.GlobalTable(kColours, 2);
    // A local table; the background index 2 reads from it for the first frame.
    const std::vector<std::uint32_t> local = { 0x111111, 0x222222, 0x333333, 0x444444 };
    // A 2 x 2 image at (2, 1) reaches beyond the 3 x 2 screen: only its top-left pixel shows.
    writer.Image(2, 1, 2, 2, { 1, 0, 0, 0 }, local);
    const std::optional<SGifImage> image = ReadGif(writer.Build(), false);
    ASSERT_TRUE(image);
    const std::uint32_t bg = 0xFF333333;
    EXPECT_EQ(image->frames[0].canvas, (std::vector<std::uint32_t> { bg, bg, bg, bg, bg, 0xFF222222 }));
}

TEST(GifReaderTest, InterlacedImagesAreDeinterlaced)
{
    const std::vector<std::uint8_t> rows = { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 };
    GifWriter plain(1, 10);
    plain.GlobalTable(kColours).Image(0, 0, 1, 10, rows);
    GifWriter interlaced(1, 10);
    interlaced.GlobalTable(kColours).Image(0, 0, 1, 10, rows, {}, true);
    const std::optional<SGifImage> a = ReadGif(plain.Build(), false);
    const std::optional<SGifImage> b = ReadGif(interlaced.Build(), false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->frames[0].canvas, b->frames[0].canvas);
    EXPECT_EQ(a->frames[0].canvas[3], kBlue);
}

TEST(GifReaderTest, ExactSizeAndRejectedFiles)
{
    GifWriter emblem(24, 24);
    emblem.GlobalTable(kColours).Image(0, 0, 24, 24, Pattern(576, 4));
    EXPECT_TRUE(ReadGif(emblem.Build(), true));
    GifWriter large(32, 32);
    large.GlobalTable(kColours).Image(0, 0, 32, 32, Pattern(1024, 4));
    EXPECT_FALSE(ReadGif(large.Build(), true));
    EXPECT_TRUE(ReadGif(large.Build(), false));

    GifWriter one(2, 1);
    one.GlobalTable(kColours).Image(0, 0, 2, 1, { 1, 2 });
    const Bytes good = one.Build();
    struct SCase {
        const char* what;
        Bytes bytes;
    };
    const SCase cases[] = {
        { "no trailer", one.Build(false) },
        { "signature only", { 'G', 'I', 'F' } },
        { "header cut", Bytes(good.begin(), good.begin() + 11) },
        { "global table cut", Bytes(good.begin(), good.begin() + 15) },
        { "sub-block cut", Bytes(good.begin(), good.end() - 3) },
        { "no image", GifWriter(2, 1).GlobalTable(kColours).Build() },
        { "extension never terminated",
            GifWriter(2, 1).GlobalTable(kColours).Bytes({ 0x21, 0xFE, 5, 'a', 'b', 0x3B }).Build(false) },
        { "netscape block cut",
            GifWriter(2, 1).Bytes({ 0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E' }).Build(false) },
        { "screen of width 0", GifWriter(0, 1).GlobalTable(kColours).Image(0, 0, 1, 1, { 1 }).Build() },
        { "screen beyond the memory cap",
            GifWriter(65535, 65535).GlobalTable(kColours).Image(0, 0, 1, 1, { 1 }).Build() },
        // The image's data does not decode: the image is dropped, which leaves none.
        { "broken LZW",
            GifWriter(2, 1)
                .GlobalTable(kColours)
                .RawImage(0, 0, 2, 1, 2, PackLzwCodes({ { 4, 3 }, { 7, 3 } }))
                .Build() },
    };
    for (const SCase& c : cases) {
        EXPECT_FALSE(ReadGif(c.bytes, false)) << c.what;
    }
}

TEST(GifReaderTest, HostileImagesAreClippedInsideTheArrays)
{
    // Indexes beyond a 4-entry table and a file without any table read as 0.
    GifWriter beyond(2, 1);
    beyond.GlobalTable(kColours).RawImage(0, 0, 2, 1, 4, EncodeLzw(4, { 9, 1 }));
    std::optional<SGifImage> image = ReadGif(beyond.Build(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frames[0].canvas, (std::vector<std::uint32_t> { 0, kRed }));
    GifWriter noTable(2, 1);
    noTable.RawImage(0, 0, 2, 1, 2, EncodeLzw(2, { 1, 2 }));
    image = ReadGif(noTable.Build(), false);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frames[0].canvas, (std::vector<std::uint32_t> { 0, 0 }));

    // LZW output longer than the image, an image far outside the screen, a short stream.
    GifWriter hostile(2, 2);
    hostile.GlobalTable(kColours);
    hostile.RawImage(0, 0, 1, 1, 2, EncodeLzw(2, std::vector<std::uint8_t>(5000, 1)));
    hostile.RawImage(60000, 60000, 100, 100, 2, EncodeLzw(2, Pattern(10000, 4)));
    hostile.RawImage(0, 0, 2, 2, 2, EncodeLzw(2, { 2 }));
    image = ReadGif(hostile.Build(), false);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->frames.size(), 3u);
    EXPECT_EQ(image->frames[0].canvas, (std::vector<std::uint32_t> { kRed, kBlack, kBlack, kBlack }));
    EXPECT_EQ(image->frames[1].canvas, image->frames[0].canvas);
    EXPECT_EQ(image->frames[2].canvas, (std::vector<std::uint32_t> { kGreen, kBlack, kBlack, kBlack }));
}

} // namespace
