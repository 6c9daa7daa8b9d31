#pragma once

#include <cstdint>
#include <span>
#include <vector>

// A decoded JPEG file: pixels 0xFFRRGGBB, rows from the top.
struct SDecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels.at(std::size_t(y) * std::size_t(width) + std::size_t(x)); }
};

// Decodes a JPEG file's bytes; false when they are not one.
bool DecodeJpeg(std::span<const std::uint8_t> bytes, SDecodedJpeg& out);

// Whether two colours differ by at most `tolerance` in each of red, green and blue (JPEG is
// lossy).
bool NearColor(std::uint32_t a, std::uint32_t b, int tolerance = 24);
