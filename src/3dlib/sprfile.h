#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The sprite file ("spr"), little-endian:
//   0  2  magic "SP"
//   2  2  version: 0x100, 0x101, 0x200 or 0x201
//   4  2  palette image count
//   6  2  version 0x200 and later: 32-bit image count
// then the palette images, each: width (2), height (2), then below 0x201 width x height
// palette indexes, rows top to bottom; in 0x201 a coded length (2) and that many bytes of
// zero-run coding (see SSpriteImage). From 0x200 on the 32-bit images follow, each: width (2),
// height (2), width x height pixels of four bytes alpha, blue, green, red, the lowest row
// first. From 0x101 on the file ends with the palette: 256 entries of red, green, blue and an
// unused byte.
namespace sprfile {
constexpr std::uint16_t kMaxVersion = 0x201;
constexpr std::size_t kPaletteBytes = 1024;
// Image sides are 16-bit signed in memory.
constexpr std::uint32_t kMaxSide = 32767;
} // namespace sprfile

// A palette image as the sprite resource keeps it: zero-run coded, at its stored size; a
// halved side is marked and stored at half its length (integer division).
struct SSprPaletteImage {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    std::vector<std::uint8_t> coded;
};

// A 32-bit image: its pixels at full size (alpha << 24 | red << 16 | green << 8 | blue, rows
// top to bottom), with the stored size and marks its texture gets.
struct SSprColorImage {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t halfWidth = 0;
    std::int16_t halfHeight = 0;
    std::uint32_t fullWidth = 0;
    std::uint32_t fullHeight = 0;
    std::vector<std::uint32_t> pixels;
};

struct SSprFile {
    std::uint16_t version = 0;
    std::uint16_t paletteImageCount = 0;
    bool hasPalette = false; // version 0x101 and later
    std::array<std::uint8_t, sprfile::kPaletteBytes> palette {};
    std::vector<SSprPaletteImage> paletteImages;
    std::vector<SSprColorImage> colorImages;
};

enum class ESprReadResult {
    Ok,
    IllegalFormat, // not "SP"
    UnsupportedVersion, // above 0x201
    Malformed, // too short, or an image that does not fit the bytes or the 16-bit sides
};

// Reads a sprite file, halving every image in the directions asked for. Touches no global.
ESprReadResult ReadSprFile(std::span<const std::uint8_t> bytes, bool halveWidth, bool halveHeight, SSprFile& out);
