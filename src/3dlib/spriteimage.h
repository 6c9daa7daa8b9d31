#pragma once

#include <cstdint>

// What the sprite upload and the sprite texture cache read of a palette sprite image: its size
// and its zero-run-coded palette indexes. The sprite resource's image records carry one; the
// cache tells images apart by the address of this record.
//
// Zero-run coding: the pixels of the whole image in one stream, rows top to bottom, each row
// left to right; a non-zero byte is one pixel of that index, a zero byte is followed by a count
// n of index-0 pixels (0 counts as 1). Runs continue across rows.
struct SSpriteImage {
    std::int16_t width = 0;
    std::int16_t height = 0;
    const std::uint8_t* codedPixels = nullptr;
    std::uint32_t codedBytes = 0;
};

// A palette of a sprite: 256 words from C3dDevice::ConvertPalette; the low 16 bits are the
// ARGB1555 texel.
constexpr std::uint32_t kSpritePaletteEntries = 256;
