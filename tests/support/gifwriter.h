#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A GIF LZW encoder as the format defines it: codes least significant bit first, widths
// growing to 12 bits, no entry added once the table is full. `clearAfterCodes` (0: never)
// emits a clear code after that many codes, to exercise a clear in mid-stream.
std::vector<std::uint8_t> EncodeLzw(
    int minCodeSize, const std::vector<std::uint8_t>& indexes, std::size_t clearAfterCodes = 0, bool endCode = true);
// Packs hand-chosen (code, width in bits) pairs into a stream, least significant bit first.
std::vector<std::uint8_t> PackLzwCodes(const std::vector<std::pair<int, int>>& codes);

// Builds GIF files block by block for tests, fuzz seeds and benchmarks. Colours are
// 0xXXRRGGBB; tables are padded to a power of two.
class GifWriter {
public:
    GifWriter(int width, int height);

    GifWriter& GlobalTable(const std::vector<std::uint32_t>& colours, std::uint8_t background = 0);
    GifWriter& GraphicControl(std::uint16_t delay, bool transparent = false, std::uint8_t transparentIndex = 0);
    GifWriter& Netscape(std::uint16_t loops);
    // An image of colour indexes (top row first), LZW-encoded; `localTable` empty for none.
    GifWriter& Image(int left, int top, int width, int height, const std::vector<std::uint8_t>& indexes,
        const std::vector<std::uint32_t>& localTable = {}, bool interlaced = false);
    // An image block around a ready-made LZW stream, split into sub-blocks.
    GifWriter& RawImage(int left, int top, int width, int height, std::uint8_t minCodeSize,
        const std::vector<std::uint8_t>& stream, std::uint8_t flags = 0);
    GifWriter& Bytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Build(bool trailer = true) const;

    // The LZW minimum code size for a table of that many colours.
    static int MinCodeSize(std::size_t colours);

private:
    void AppendImage(int left, int top, int width, int height, std::uint8_t flags,
        const std::vector<std::uint8_t>& table, std::uint8_t minCodeSize, const std::vector<std::uint8_t>& stream);

    std::vector<std::uint8_t> m_header;
    std::vector<std::uint8_t> m_body;
    std::size_t m_globalColours = 0;
};
