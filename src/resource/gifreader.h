#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One frame of a GIF picture: the whole logical screen as it looks while the frame shows.
struct SGifFrame {
    // Hundredths of a second; 10 at least when a graphic control block came before the image,
    // 0 without one.
    std::uint16_t delay = 0;
    std::vector<std::uint32_t> canvas; // 0xAARRGGBB, rows from the top
};

struct SGifImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The application extension's count plus one; 0 when the file gives 0 or none.
    std::uint16_t loopCount = 0;
    std::vector<SGifFrame> frames;
};

// The memory all frames of one picture may take together, and the most frames it may have
// (the resource counts them in 16 bits).
inline constexpr std::uint64_t kMaxGifCanvasBytes = 64ull * 1024 * 1024;
inline constexpr std::size_t kMaxGifFrames = 0xFFFF;

// Reads a GIF file into full frames. Every image is painted over a copy of the previous frame
// (the first over the background colour), clipped to the logical screen; in later frames a
// pixel whose index is the transparent one keeps what was there. A graphic control block (delay,
// transparency) holds for the images after it up to the next one. Interlaced images are
// de-interlaced.
// Colour indexes beyond the colour table, or without one, read as 0x00000000. With
// `exactSize` the logical screen must be 24 x 24. Nullopt when the file ends without a
// trailer, holds no image, or its frames would pass kMaxGifCanvasBytes or kMaxGifFrames.
std::optional<SGifImage> ReadGif(std::span<const std::uint8_t> bytes, bool exactSize);

// Decodes a GIF LZW stream (codes least significant bit first, widths from minCodeSize + 1 to
// 12 bits) by appending colour indexes to `out`, at most `limit` of them: output beyond the
// limit is dropped. Returns the length of the last decoded string, or -1 on an error: a code
// above the next free code, the end code with more than one byte of the stream left, or a
// minimum code size outside 1 to 11. A stream without an end code ends normally.
int DecodeLzw(int minCodeSize, std::span<const std::uint8_t> stream, std::size_t limit, std::vector<std::uint8_t>& out);
