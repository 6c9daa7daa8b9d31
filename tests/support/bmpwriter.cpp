/*
 * Encodes pixels or palette indexes as BMP bytes, plain or scrambled. Each writer emits its
 * header, then the palette if it has one, then the pixel data, sharing Channel to split colours
 * and IndexRows for 8-bit rows. The pixel or index vector must hold width x height values, since
 * the sizes go into the header unchecked and the row loops index by them.
 */
#include "support/bmpwriter.h"

#include "resource/bmpformat.h"
#include "support/bytewriter.h"

#include <string_view>

namespace {

void PlainHeader(ByteWriter& out, int width, int height, int bitsPerPixel, std::uint32_t dataOffset,
    std::uint32_t coloursUsed, std::uint32_t fileSize)
{
    out.Bytes("BM").U32(fileSize).U32(0).U32(dataOffset);
    // The positive height marks the rows as bottom-up, matching the row loops below. These 40
    // bytes and the 14 before them make the 54 that the callers use as an offset.
    out.U32(40).I32(width).I32(height).U16(1).U16(std::uint16_t(bitsPerPixel)).U32(0).U32(0).I32(2835).I32(2835);
    out.U32(coloursUsed).U32(0);
}

void IndexRows(ByteWriter& out, int width, int height, const std::vector<std::uint8_t>& indexes)
{
    // Rounds up to a multiple of four: width 5 gives stride 8 and three zero bytes, width 4 gives
    // no padding.
    const int stride = (width + 3) & ~3;
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            out.U8(indexes[std::size_t(row) * std::size_t(width) + std::size_t(x)]);
        }
        out.Zeros(std::size_t(stride - width));
    }
}

std::uint8_t Channel(std::uint32_t colour, int shift)
{
    return std::uint8_t(colour >> shift);
}

void ScrambledHeader(ByteWriter& out, int width, int height, std::uint8_t depth)
{
    // Width sits in the high half and height + 1 in the low: 2 x 3 packs to 0x00020004 before the
    // key and shift. A height above 65534 would spill into the width.
    const std::uint32_t size = std::uint32_t(width) << 16 | std::uint32_t(height + 1);
    out.Bytes(kScrambledBmpMarker).U32((size + kScrambledBmpSizeKey) << 1).U8(depth);
}

} // namespace

std::vector<std::uint8_t> WriteBmp24(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    const int stride = (width * 3 + 3) & ~3;
    ByteWriter out;
    PlainHeader(out, width, height, 24, 54, 0, std::uint32_t(54 + stride * height));
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixels[std::size_t(row) * std::size_t(width) + std::size_t(x)];
            out.U8(Channel(colour, 0)).U8(Channel(colour, 8)).U8(Channel(colour, 16));
        }
        out.Zeros(std::size_t(stride - width * 3));
    }
    return out.Data();
}

std::vector<std::uint8_t> WriteBmp8(int width, int height, const std::vector<std::uint32_t>& palette,
    const std::vector<std::uint8_t>& indexes, std::uint32_t coloursUsed)
{
    // The palette's real size alone places the pixels, 1078 for 256 entries; coloursUsed reaches
    // only the header field.
    const auto dataOffset = std::uint32_t(54 + palette.size() * 4);
    const int stride = (width + 3) & ~3;
    ByteWriter out;
    PlainHeader(out, width, height, 8, dataOffset, coloursUsed, dataOffset + std::uint32_t(stride * height));
    for (const std::uint32_t colour : palette) {
        out.U8(Channel(colour, 0)).U8(Channel(colour, 8)).U8(Channel(colour, 16)).U8(0);
    }
    IndexRows(out, width, height, indexes);
    return out.Data();
}

std::vector<std::uint8_t> WriteScrambledBmp24(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    ByteWriter out;
    ScrambledHeader(out, width, height, kScrambledBmpDepth24);
    // Two planes in the order given, without row flip or padding: 0x112233 puts 22 11 here and its
    // blue byte 33 in the second loop.
    for (const std::uint32_t colour : pixels) {
        out.U8(Channel(colour, 8)).U8(Channel(colour, 16));
    }
    for (const std::uint32_t colour : pixels) {
        out.U8(Channel(colour, 0));
    }
    return out.Data();
}

std::vector<std::uint8_t> WriteScrambledBmp8(
    int width, int height, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& indexes)
{
    ByteWriter out;
    ScrambledHeader(out, width, height, kScrambledBmpDepth8);
    out.U32(std::uint32_t(palette.size()));
    // The palette is split as well: green and blue pairs first, then a zero and red for each
    // entry. The index rows still go bottom-up and padded, unlike the scrambled 24-bit pixels.
    for (const std::uint32_t colour : palette) {
        out.U8(Channel(colour, 8)).U8(Channel(colour, 0));
    }
    for (const std::uint32_t colour : palette) {
        out.U8(0).U8(Channel(colour, 16));
    }
    IndexRows(out, width, height, indexes);
    return out.Data();
}
