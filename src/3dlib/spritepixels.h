#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The pixel operations of palette sprite images: the zero-run coding the sprite files and the
// sprite resource keep them in (see SSpriteImage), and the halving of images that the sprite
// halving settings ask for. Pure functions over bytes; any thread.

// Codes width x height palette indexes, rows top to bottom. Runs of index 0 are cut at 255
// pixels: the 255th zero closes its run with the count 255 and the next zero opens a new one.
// The result is at most 2 x pixels + 2 bytes long.
std::vector<std::uint8_t> EncodeZeroRuns(std::span<const std::uint8_t> pixels);

// Decodes a coded stream into exactly `pixelCount` indexes. A run that reaches past the image
// is cut, a stream that ends early leaves the rest 0, and a zero at the very end of the stream
// counts as one pixel; nothing is read or written outside the two buffers.
std::vector<std::uint8_t> DecodeZeroRuns(std::span<const std::uint8_t> coded, std::size_t pixelCount);

// The most pixels `codedBytes` bytes of zero-run coding can stand for: two bytes give at most
// 255 pixels. A sprite image larger than this cannot be what its stream codes.
constexpr std::uint64_t MaxZeroRunPixels(std::uint64_t codedBytes)
{
    return (codedBytes / 2) * 255 + codedBytes % 2;
}

// Keeps every second column (halveWidth) and every second row (halveHeight), starting with
// column and row 0: the result is (width / 2 or width) x (height / 2 or height) pixels.
// `pixels` holds width x height pixels, rows top to bottom.
std::vector<std::uint8_t> ShrinkImage(
    std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height, bool halveWidth, bool halveHeight);
