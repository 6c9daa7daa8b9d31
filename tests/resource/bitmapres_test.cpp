/*
 * Tests how CBitmapRes turns BMP, scrambled BMP, TGA, JPEG and PNG bytes into 32-bit pixels with
 * alpha in the top byte and the top row first. Writers from the support folder build small
 * pictures; the tests load them through LoadFromBuffer, which picks a reader by the extension, and
 * patch single header fields to get variants and damaged files. A message recorder separates
 * failures that open a box from those that write a debug line or stay silent. The last tests cover
 * tinted copies, alpha maps and clearing.
 */
#include "resource/bitmapres.h"

#include "platform/imagedecode.h"
#include "resource/bmpformat.h"
#include "scopedimagemessages.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/jpegwriter.h"
#include "support/pngwriter.h"
#include "support/tempinstallroot.h"
#include "support/tgawriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A 3 x 2 picture, top row first. The nonzero bytes all differ, so a swapped channel, row or
// column shows in the comparison.
const std::vector<std::uint32_t> kSixColours = { 0x000001, 0x000203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F };

std::vector<std::uint32_t> Opaque(std::vector<std::uint32_t> colours)
{
    for (std::uint32_t& colour : colours) {
        colour |= 0xFF000000;
    }
    return colours;
}

// Copies the pixels, or returns an empty list when there is no picture. The sizes are widened
// before they are multiplied.
std::vector<std::uint32_t> PixelsOf(const CBitmapRes& bitmap)
{
    if (!bitmap.Pixels()) {
        return {};
    }
    return { bitmap.Pixels(), bitmap.Pixels() + std::size_t(bitmap.Width()) * std::size_t(bitmap.Height()) };
}

// The same plain file with a longer information header: the bytes the later headers append
// (colour masks, colour space, profile) go between the 40 bytes every header starts with and
// the palette or pixels, which move up by as much.
Bytes WithInfoHeaderBytes(Bytes bmp, std::uint32_t infoBytes)
{
    // infoBytes must be at least 40, or this unsigned subtraction wraps. For 108 the extra is 68,
    // and the pixel offset of a 24-bit file moves from 54 to 122. The insert position is 54
    // because the file header takes 14 bytes and the basic information header 40.
    const std::uint32_t extra = infoBytes - 40;
    std::uint32_t offset = 0;
    std::memcpy(&offset, &bmp[10], 4);
    bmp.insert(bmp.begin() + 54, std::size_t(extra), std::uint8_t(0xA5));
    PatchLeU32(bmp, 2, std::uint32_t(bmp.size()));
    PatchLeU32(bmp, 10, offset + extra);
    PatchLeU32(bmp, 14, infoBytes);
    return bmp;
}

class BitmapResTest : public ::testing::Test {
protected:
    ScopedImageMessages m_messages;
    CBitmapRes m_bitmap;
};

TEST_F(BitmapResTest, DispatchIsByTheExtensionInAnyCase)
{
    const Bytes bmp = WriteBmp24(3, 2, kSixColours);
    EXPECT_TRUE(m_bitmap.LoadFromBuffer("texture\\A.BMP", bmp, false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours));
    EXPECT_FALSE(m_bitmap.HasAlpha());

    // An unknown extension opens a box. A name without a dot and a BMP read as TGA fail without
    // one, so the count stays at 1 below.
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("texture\\a.gif", bmp, false));
    EXPECT_EQ(m_messages.Boxes(), std::vector<std::string> { "Unsupport fileformat!" });
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("texture\\no_dot", bmp, false));
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.bmp.tga", bmp, false)); // only the last "." counts
    EXPECT_EQ(m_messages.Boxes().size(), 1u);
    EXPECT_EQ(m_bitmap.Pixels(), nullptr);
}

TEST_F(BitmapResTest, Plain24BitRowsArePaddedAndStoredBottomUp)
{
    const Bytes bmp = WriteBmp24(3, 2, kSixColours);
    // Two rows of 9 bytes and 3 bytes of padding; the first stored row is the bottom one.
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);
    EXPECT_EQ(bmp[54], 0x09); // blue of the bottom-left pixel 0x070809
    // The top row is stored second; its first byte is the blue of 0x000001.
    EXPECT_EQ(bmp[54 + 12], 0x01);
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", bmp, false));
    EXPECT_EQ(m_bitmap.Width(), 3);
    EXPECT_EQ(m_bitmap.Height(), 2);
    EXPECT_EQ(m_bitmap.GetPixel(0, 1), 0xFF070809u);
    EXPECT_EQ(m_bitmap.GetPixel(2, 0), 0xFF040506u);
}

TEST_F(BitmapResTest, Plain8BitPaletteSizeFollowsTheColoursUsedCount)
{
    std::vector<std::uint32_t> palette(16);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = std::uint32_t(i) * 0x111111;
    }
    const std::vector<std::uint8_t> indexes = { 0, 1, 15, 7, 8, 2 };
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WriteBmp8(3, 2, palette, indexes, 16), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque({ 0, 0x111111, 0xFFFFFF, 0x777777, 0x888888, 0x222222 }));

    // Count 0 means 256 entries: 1024 bytes of palette before the pixels.
    palette.resize(256, 0x123456);
    // The first 16 entries are still the greys and the rest are 0x123456, so index 255 gives the
    // filler and index 4 gives 0x444444.
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WriteBmp8(3, 2, palette, { 0, 255, 1, 2, 3, 4 }, 0), false));
    EXPECT_EQ(m_bitmap.GetPixel(1, 0), 0xFF123456u);
    EXPECT_EQ(m_bitmap.GetPixel(2, 1), 0xFF444444u);
}

// The pixel data starts where the file header says, which may be after a colour table in a
// 24-bit file or after a gap.
TEST_F(BitmapResTest, PixelDataStartsAtTheHeadersOffset)
{
    // Inserts bytes before the pixels and corrects the pixel offset at 10 and the colour count at
    // 46. The file size at offset 2 keeps its old value, and the loads succeed all the same.
    const auto movePixels = [](Bytes bmp, std::size_t at, const Bytes& inserted, std::uint32_t coloursUsed) {
        std::uint32_t offset = 0;
        std::memcpy(&offset, &bmp[10], 4);
        bmp.insert(bmp.begin() + std::ptrdiff_t(at), inserted.begin(), inserted.end());
        PatchLeU32(bmp, 10, offset + std::uint32_t(inserted.size()));
        PatchLeU32(bmp, 46, coloursUsed);
        return bmp;
    };
    const Bytes colourTable = { 1, 2, 3, 0, 4, 5, 6, 0 };
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", movePixels(WriteBmp24(3, 2, kSixColours), 54, colourTable, 2), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours));
    ASSERT_TRUE(
        m_bitmap.LoadFromBuffer("a.bmp", movePixels(WriteBmp24(3, 2, kSixColours), 54, Bytes(7, 0xEE), 0), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours));

    // Two palette entries of 4 bytes end at 54 + 8 = 62, which is where the gap goes in.
    const Bytes bmp8 = WriteBmp8(3, 2, { 0x112233, 0x445566 }, { 0, 1, 0, 1, 0, 1 }, 2);
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", movePixels(bmp8, 62, Bytes(5, 1), 2), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque({ 0x112233, 0x445566, 0x112233, 0x445566, 0x112233, 0x445566 }));
}

// The palette follows the information header the file has, whatever its size.
TEST_F(BitmapResTest, LongerInformationHeadersMoveThePalette)
{
    const std::vector<std::uint32_t> palette = { 0x112233, 0x445566, 0x778899 };
    const Bytes bmp8 = WriteBmp8(3, 2, palette, { 0, 1, 2, 2, 1, 0 }, 3);
    // The palette starts at 14 + infoBytes, so at 54, 122 and 138. Reading it at a fixed 54 would
    // return the 0xA5 filler as colours.
    for (const std::uint32_t infoBytes : { 40u, 108u, 124u }) {
        SCOPED_TRACE(infoBytes);
        ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WithInfoHeaderBytes(bmp8, infoBytes), false));
        EXPECT_EQ(PixelsOf(m_bitmap), Opaque({ 0x112233, 0x445566, 0x778899, 0x778899, 0x445566, 0x112233 }));
        ASSERT_TRUE(
            m_bitmap.LoadFromBuffer("a.bmp", WithInfoHeaderBytes(WriteBmp24(3, 2, kSixColours), infoBytes), false));
        EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours));
    }
}

// Run-length (1: 8-bit, 2: 4-bit) and bit-field (3) files are refused with one debug line,
// never read as plain rows.
TEST_F(BitmapResTest, CompressedFilesAreRefusedWithADebugLine)
{
    const Bytes bmp8 = WriteBmp8(3, 2, { 0x112233, 0x445566 }, { 0, 1, 0, 1, 0, 1 }, 2);
    for (const std::uint32_t compression : { 1u, 2u, 3u }) {
        Bytes bmp = bmp8;
        PatchLeU32(bmp, 30, compression);
        // Gives the bitmap a picture first, so the null check proves that a failed load clears it.
        m_bitmap.CreateBlank(1, 1);
        EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.bmp", bmp, false)) << compression;
        EXPECT_EQ(m_bitmap.Pixels(), nullptr) << compression;
    }
    EXPECT_EQ(m_messages.DebugTexts(), std::vector<std::string>(3, "Only uncompressed BMP files supported"));
    EXPECT_TRUE(m_messages.Boxes().empty());
}

// A depth other than 8 or 24 reports the depth, also for the bit-field files (compression 3)
// that 16- and 32-bit pictures usually are.
TEST_F(BitmapResTest, UnsupportedDepthGoesToTheDebugOutputOnly)
{
    const struct {
        std::uint16_t depth;
        std::uint32_t compression;
    } cases[] = { { 16, 0 }, { 16, 3 }, { 32, 3 }, { 4, 2 } };
    // A 16-bit file with compression 3 breaks both rules and must name the depth, so the depth is
    // judged before the compression.
    for (const auto& c : cases) {
        Bytes bmp = WriteBmp24(3, 2, kSixColours);
        PatchLeU16(bmp, 28, c.depth);
        PatchLeU32(bmp, 30, c.compression);
        EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.bmp", bmp, false)) << c.depth << " " << c.compression;
    }
    EXPECT_EQ(m_messages.DebugTexts(), std::vector<std::string>(4, "Only 16M or 8bit color format supported"));
    EXPECT_TRUE(m_messages.Boxes().empty());

    // Byte 16, after the 12-byte marker and the 4-byte size, tells the depth of a scrambled file.
    // The value 2 is refused with the same line.
    Bytes scrambled = WriteScrambledBmp24(2, 2, { 1, 2, 3, 4 });
    scrambled[16] = 2;
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.bmp", scrambled, false));
    EXPECT_EQ(m_messages.DebugTexts().size(), 5u);
}

TEST_F(BitmapResTest, ExactSizeDemandsAnEmblem)
{
    // With the flag set, 24 x 24 loads and 25 x 24 is refused, plain or scrambled. Without it the
    // wider picture loads.
    const Bytes emblem = WriteBmp24(24, 24, std::vector<std::uint32_t>(24 * 24, 0x808080));
    EXPECT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", emblem, true));
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.bmp", WriteBmp24(25, 24, std::vector<std::uint32_t>(25 * 24)), true));
    EXPECT_FALSE(
        m_bitmap.LoadFromBuffer("a.bmp", WriteScrambledBmp24(25, 24, std::vector<std::uint32_t>(25 * 24)), true));
    EXPECT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WriteBmp24(25, 24, std::vector<std::uint32_t>(25 * 24)), false));
}

TEST_F(BitmapResTest, ScrambledFilesUnpackTheirPlanes)
{
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WriteScrambledBmp24(3, 2, kSixColours), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours)); // top row first

    const std::vector<std::uint32_t> palette = { 0xAABBCC, 0x112233, 0x445566 };
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", WriteScrambledBmp8(3, 2, palette, { 0, 1, 2, 2, 1, 0 }), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque({ 0xAABBCC, 0x112233, 0x445566, 0x445566, 0x112233, 0xAABBCC }));

    // Literal bytes from the layout: 1 x 1, 24 bits, green 0x22 and red 0x11, then blue 0x33.
    const std::uint32_t size = (1u << 16 | 2u) + kScrambledBmpSizeKey;
    ByteWriter literal;
    // The size word holds the width in the upper half and the height plus one in the lower, so 1 x
    // 1 packs to 0x00010002; then the key is added and the sum doubled. The zero byte selects 24
    // bits. Green and red lie together, and blue has a plane of its own.
    literal.Bytes(kScrambledBmpMarker).U32(size << 1).U8(0).U8(0x22).U8(0x11).U8(0x33);
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.bmp", literal.Data(), false));
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), 0xFF112233u);
}

TEST_F(BitmapResTest, TgaKeepsItsAlphaAndDecodesRunLengthPackets)
{
    // HasAlpha is true even for a 24-bit TGA whose pixels are all opaque: it goes by the format,
    // not by the pixels.
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.tga", WriteTga(3, 2, 24, kSixColours), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque(kSixColours));
    EXPECT_TRUE(m_bitmap.HasAlpha());
    const std::vector<std::uint32_t> translucent = { 0x10203040, 0x80FFFFFF, 0x00000000, 0xFF010203 };
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.tga", WriteTga(2, 2, 32, translucent), false));
    EXPECT_EQ(PixelsOf(m_bitmap), translucent);

    // 3 x 2, type 10: 0x83 repeats one pixel four times, then a raw packet of two pixels. The
    // bottom row is stored first.
    ByteWriter rle;
    // The 20 bytes are the 18-byte header and a 2-byte id field, which the reader must skip. The
    // temporary header lives until the end of this statement, long enough for the copy.
    rle.Bytes({ reinterpret_cast<const char*>(TgaHeader(10, 3, 2, 24, 2).data()), 20 });
    // The run of four crosses a row end: three pixels fill the bottom row and the fourth starts
    // the top row, followed by the two raw pixels. Bytes come as blue, green, red, so 1, 2, 3
    // becomes 0x030201.
    rle.U8(0x83).U8(0x30).U8(0x20).U8(0x10).U8(0x01).U8(1).U8(2).U8(3).U8(4).U8(5).U8(6);
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.TGA", rle.Data(), false));
    EXPECT_EQ(PixelsOf(m_bitmap), Opaque({ 0x102030, 0x030201, 0x060504, 0x102030, 0x102030, 0x102030 }));
}

TEST_F(BitmapResTest, JpegColourKeyRuleOnExactPixels)
{
    // These values sit on the edges of the rule: red and blue of 0xFE with green 3 are keyed, but
    // red 0xFD or green 4 is not.
    std::vector<std::uint32_t> pixels = { 0xFFFF00FF, 0xFFFE03FE, 0xFFFD00FF, 0xFFFE04FE };
    KeyJpegPixels(pixels);
    EXPECT_EQ(pixels[0], CBitmapRes::kJpegKeyColour);
    EXPECT_EQ(pixels[1], CBitmapRes::kJpegKeyColour);
    EXPECT_EQ(pixels[2], 0xFFFD00FFu);
    EXPECT_EQ(pixels[3], 0xFFFE04FEu);
}

TEST_F(BitmapResTest, JpegAndPngThroughTheDispatch)
{
    // JPEG is lossy, so the test looks at the size and the alpha but not at the exact colour.
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.jpg", WriteJpeg444(8, 8, std::vector<std::uint32_t>(64, 0x4080C0)), false));
    EXPECT_EQ(m_bitmap.Width(), 8);
    EXPECT_FALSE(m_bitmap.HasAlpha());
    EXPECT_EQ(m_bitmap.GetPixel(3, 3) >> 24, 0xFFu);
    EXPECT_FALSE(m_bitmap.LoadFromBuffer("a.jpg", Bytes(40, 0xFF), false));

    // Colour type 6 stores red, green, blue, alpha; the alpha 4 moves to the top byte.
    const Bytes png = WritePng({ 1, 1, 6, 8, false, {}, {}, { { 1, 2, 3, 4 } } });
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.png", png, false));
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), 0x04010203u);
    EXPECT_TRUE(m_bitmap.HasAlpha());
}

TEST_F(BitmapResTest, MalformedPicturesFailCleanly)
{
    const Bytes bmp24 = WriteBmp24(3, 2, kSixColours);
    const Bytes bmp8 = WriteBmp8(3, 2, { 1, 2 }, { 0, 1, 0, 1, 0, 1 }, 2);
    const Bytes tga = WriteTga(3, 2, 24, kSixColours);
    struct SCase {
        const char* what;
        const char* name;
        Bytes bytes;
    };
    std::vector<SCase> cases;
    const auto patched = [](Bytes bytes, auto patch) {
        patch(bytes);
        return bytes;
    };
    cases.push_back({ "bmp without BM", "a.bmp", patched(bmp24, [](Bytes& b) { b[0] = 'X'; }) });
    cases.push_back({ "bmp header cut", "a.bmp", Bytes(bmp24.begin(), bmp24.begin() + 40) });
    // The missing byte is only padding of the last stored row, yet the file is refused: rows must
    // be there in full width.
    cases.push_back({ "bmp pixels cut", "a.bmp", Bytes(bmp24.begin(), bmp24.end() - 1) });
    cases.push_back({ "bmp width 0", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 18, 0); }) });
    cases.push_back({ "bmp top-down", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 22, std::uint32_t(-2)); }) });
    // 0x7FFFFFFF pixels of 3 bytes do not fit 32 bits, so the row size must not be computed there.
    cases.push_back({ "bmp huge", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 18, 0x7FFFFFFF); }) });
    // The file has 78 bytes and the pixels need 24, so an offset of 55 ends at 79, one byte too
    // far.
    cases.push_back({ "bmp 24 offset above 54", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 10, 55); }) });
    // The same by one byte: 63 + 2 rows of 4 bytes is 71, and the file has 70.
    cases.push_back({ "bmp 8 offset past palette", "a.bmp", patched(bmp8, [](Bytes& b) { PatchLeU32(b, 10, 63); }) });
    cases.push_back({ "bmp 24 offset in the header", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 10, 50); }) });
    cases.push_back({ "bmp 8 offset in the palette", "a.bmp", patched(bmp8, [](Bytes& b) { PatchLeU32(b, 10, 58); }) });
    // In 32 bits 0xFFFFFFF0 + 24 wraps to 8, which would look like a valid end.
    cases.push_back(
        { "bmp offset past the end", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 10, 0xFFFFFFF0); }) });
    cases.push_back({ "bmp 8 count above 256", "a.bmp", patched(bmp8, [](Bytes& b) { PatchLeU32(b, 46, 300); }) });
    cases.push_back({ "bmp 8 count lies", "a.bmp", patched(bmp8, [](Bytes& b) { PatchLeU32(b, 46, 200); }) });
    cases.push_back({ "bmp core header", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 14, 12); }) });
    cases.push_back(
        { "bmp header size past the end", "a.bmp", patched(bmp24, [](Bytes& b) { PatchLeU32(b, 14, 0xFFFFFFF0); }) });
    cases.push_back({ "bmp 124 header cut", "a.bmp", [&bmp8] {
                         Bytes b = WithInfoHeaderBytes(bmp8, 124);
                         b.resize(100);
                         return b;
                     }() });
    cases.push_back({ "bmp 108 palette lies", "a.bmp",
        patched(WithInfoHeaderBytes(bmp8, 108), [](Bytes& b) { PatchLeU32(b, 46, 200); }) });
    // All the bytes are present here; the width alone, one above 4096, is the reason to refuse.
    cases.push_back({ "bmp 8 row above 4096", "a.bmp", WriteBmp8(4097, 1, { 0 }, std::vector<std::uint8_t>(4097), 1) });
    // The lower half of the size word is 0, and since it holds the height plus one, the height
    // becomes -1.
    cases.push_back({ "scrambled height -1", "a.bmp", patched(WriteScrambledBmp24(2, 2, { 1, 2, 3, 4 }), [](Bytes& b) {
                         PatchLeU32(b, 12, ((2u << 16) + kScrambledBmpSizeKey) << 1);
                     }) });
    cases.push_back({ "scrambled planes cut", "a.bmp", [] {
                         Bytes b = WriteScrambledBmp24(2, 2, { 1, 2, 3, 4 });
                         b.pop_back();
                         return b;
                     }() });
    cases.push_back({ "scrambled palette cut", "a.bmp", [] {
                         Bytes b = WriteScrambledBmp8(2, 2, { 1, 2 }, { 0, 1, 1, 0 });
                         b.resize(22);
                         return b;
                     }() });
    cases.push_back({ "tga colour map", "a.tga", patched(tga, [](Bytes& b) { b[1] = 1; }) });
    cases.push_back({ "tga type 1", "a.tga", patched(tga, [](Bytes& b) { b[2] = 1; }) });
    cases.push_back({ "tga 16 bits", "a.tga", patched(tga, [](Bytes& b) { b[16] = 16; }) });
    cases.push_back({ "tga 8 bits", "a.tga", patched(tga, [](Bytes& b) { b[16] = 8; }) });
    cases.push_back({ "tga pixels cut", "a.tga", Bytes(tga.begin(), tga.end() - 1) });
    cases.push_back(
        { "tga id past the end", "a.tga", patched(Bytes(tga.begin(), tga.begin() + 18), [](Bytes& b) { b[0] = 9; }) });
    cases.push_back({ "tga empty", "a.tga", TgaHeader(2, 0, 2, 24) });
    // A run of four pixels where three remain: nothing may be written past the picture.
    cases.push_back({ "tga run past the end", "a.tga", [] {
                         Bytes b = TgaHeader(10, 3, 1, 24);
                         b.insert(b.end(), { 0x83, 1, 2, 3 });
                         return b;
                     }() });
    cases.push_back({ "tga raw packet cut", "a.tga", [] {
                         Bytes b = TgaHeader(10, 3, 1, 32);
                         // 0x02 announces three raw pixels, 12 bytes at 32 bits, but five follow.
                         b.insert(b.end(), { 0x02, 1, 2, 3, 4, 5 });
                         return b;
                     }() });
    cases.push_back({ "tga big with few bytes", "a.tga", [] {
                         Bytes b = TgaHeader(10, 8000, 8000, 24);
                         // 0xFF starts the longest run, 128 pixels, while the picture asks for
                         // 64,000,000. The few bytes present can't fill it.
                         b.insert(b.end(), { 0xFF, 1, 2, 3 });
                         return b;
                     }() });
    const Bytes png = WritePng({ 1, 1, 0, 8, false, {}, {}, { { 0 } } });
    // The signature and the first chunk take 33 bytes, so the cut falls inside that chunk.
    cases.push_back({ "png cut", "a.png", Bytes(png.begin(), png.begin() + 30) });
    cases.push_back({ "png bad signature", "a.png", Bytes(bmp24) });
    cases.push_back({ "empty bmp", "a.bmp", {} });
    cases.push_back({ "empty tga", "a.tga", {} });
    cases.push_back({ "empty jpg", "a.jpg", {} });
    for (const SCase& c : cases) {
        // Without a picture from before, the checks for null and width 0 would pass even if a
        // failed load cleared nothing.
        m_bitmap.CreateBlank(1, 1);
        EXPECT_FALSE(m_bitmap.LoadFromBuffer(c.name, c.bytes, false)) << c.what;
        EXPECT_EQ(m_bitmap.Pixels(), nullptr) << c.what;
        EXPECT_EQ(m_bitmap.Width(), 0) << c.what;
    }
    EXPECT_TRUE(m_messages.Boxes().empty());
}

TEST_F(BitmapResTest, GetPixelOutsideAndTintedCopies)
{
    EXPECT_EQ(m_bitmap.GetPixel(0, 0), CBitmapRes::kOutsideColour);
    EXPECT_FALSE(m_bitmap.MakeTintedCopy(0));
    const std::vector<std::uint32_t> pixels = { 0xFF000000, 0x80FF00FF, 0xFF906030, 0x40FFFFFF };
    ASSERT_TRUE(m_bitmap.LoadFromBuffer("a.tga", WriteTga(2, 2, 32, pixels), false));
    EXPECT_EQ(m_bitmap.GetPixel(-1, 0), 0x00FF0000u);
    EXPECT_EQ(m_bitmap.GetPixel(2, 0), 0x00FF0000u);
    EXPECT_EQ(m_bitmap.GetPixel(0, 2), 0x00FF0000u);

    struct SCase {
        int kind;
        // The grey average is raised to at least 0x78 for kind 0 and 0x64 for the others, so black
        // and 0x906030, with average 0x60, give the same result. Kinds 1, 2 and 3 then set red,
        // green or blue to 0xC8, also on white. Alpha is kept throughout.
        std::vector<std::uint32_t> expected;
    };
    // Black lifts to the floor; magenta stays; (0x90 + 0x60 + 0x30) / 3 = 0x60.
    const SCase cases[] = {
        { 0, { 0xFF787878, 0x80FF00FF, 0xFF787878, 0x40FFFFFF } },
        { 1, { 0xFFC86464, 0x80FF00FF, 0xFFC86464, 0x40C8FFFF } },
        { 2, { 0xFF64C864, 0x80FF00FF, 0xFF64C864, 0x40FFC8FF } },
        { 3, { 0xFF6464C8, 0x80FF00FF, 0xFF6464C8, 0x40FFFFC8 } },
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(m_bitmap.MakeTintedCopy(c.kind)) << c.kind;
        // A second copy is refused while one exists; FreeTintedCopy has to come first.
        EXPECT_FALSE(m_bitmap.MakeTintedCopy(c.kind)) << c.kind;
        EXPECT_EQ(std::vector<std::uint32_t>(m_bitmap.TintedPixels(), m_bitmap.TintedPixels() + 4), c.expected)
            << c.kind;
        m_bitmap.FreeTintedCopy();
        EXPECT_EQ(m_bitmap.TintedPixels(), nullptr);
    }
}

TEST_F(BitmapResTest, LoadsFilesAndAlphaMaps)
{
    const TempInstallRoot root;
    const Bytes colour = WriteBmp24(2, 1, { 0x112233, 0x445566 });
    // The average (0x30 + 0x60 + 0x90) / 3 = 0x60 becomes the alpha of the first pixel.
    const Bytes mask = WriteBmp24(1, 1, { 0x306090 });
    root.WriteFile("data/texture/colour.bmp", { reinterpret_cast<const char*>(colour.data()), colour.size() });
    root.WriteFile("data/texture/mask.bmp", { reinterpret_cast<const char*>(mask.data()), mask.size() });

    EXPECT_FALSE(m_bitmap.Load("texture\\missing.bmp"));
    ASSERT_TRUE(m_bitmap.Load("texture\\colour.bmp"));
    EXPECT_EQ(m_bitmap.Width(), 2);

    // The mask is smaller: outside it the colour 0x00FF0000 gives alpha 0x55.
    ASSERT_TRUE(m_bitmap.LoadAlphaMap("texture\\mask.bmp"));
    EXPECT_EQ(PixelsOf(m_bitmap), (std::vector<std::uint32_t> { 0x60112233, 0x55445566 }));
    EXPECT_FALSE(m_bitmap.LoadAlphaMap("texture\\nothing.bmp"));
    EXPECT_EQ(m_messages.Boxes(), std::vector<std::string> { "Error reading alpha bitmap" });

    CBitmapRes empty;
    EXPECT_FALSE(empty.LoadAlphaMap("texture\\mask.bmp"));
}

TEST_F(BitmapResTest, BlankAndReset)
{
    m_bitmap.CreateBlank(2, 3);
    EXPECT_EQ(PixelsOf(m_bitmap), std::vector<std::uint32_t>(6, 0xFFFFFFFF));
    EXPECT_FALSE(m_bitmap.HasAlpha());
    // Made before the Reset so that there is a copy to clear.
    ASSERT_TRUE(m_bitmap.MakeTintedCopy(1));
    m_bitmap.Reset();
    EXPECT_EQ(m_bitmap.Pixels(), nullptr);
    EXPECT_EQ(m_bitmap.TintedPixels(), nullptr);
    EXPECT_EQ(m_bitmap.Height(), 0);
}

} // namespace
