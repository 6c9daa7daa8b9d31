/*
 * Builds TGA images in memory: TgaHeader lays out the header fields, and WriteTga puts an
 * uncompressed true-colour header before the pixels it converts.
 */
#include "support/tgawriter.h"

#include "support/bytewriter.h"

std::vector<std::uint8_t> TgaHeader(
    std::uint8_t type, int width, int height, std::uint8_t depth, std::uint8_t idLength, std::uint8_t colourMapType)
{
    ByteWriter out;
    out.U8(idLength).U8(colourMapType).U8(type).Zeros(5).U16(0).U16(0);
    // The last byte gives 8 alpha bits for 32-bit images. Its origin bits stay clear, which means
    // bottom-left and is why WriteTga starts with the last row.
    out.U16(std::uint16_t(width)).U16(std::uint16_t(height)).U8(depth).U8(depth == 32 ? 8 : 0);
    out.Zeros(idLength);
    return out.Data();
}

std::vector<std::uint8_t> WriteTga(int width, int height, std::uint8_t depth, const std::vector<std::uint32_t>& pixels)
{
    ByteWriter out;
    out.Bytes({ reinterpret_cast<const char*>(TgaHeader(2, width, height, depth).data()), 18 });
    for (int row = height - 1; row >= 0; --row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixels[std::size_t(row) * std::size_t(width) + std::size_t(x)];
            // Blue goes first: 0x11223344 becomes 44 33 22, then 11 at depth 32.
            out.U8(std::uint8_t(colour)).U8(std::uint8_t(colour >> 8)).U8(std::uint8_t(colour >> 16));
            if (depth == 32) {
                out.U8(std::uint8_t(colour >> 24));
            }
        }
    }
    return out.Data();
}
