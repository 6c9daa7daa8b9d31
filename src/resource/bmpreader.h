#pragma once

#include "resource/decodedimage.h"

#include <cstdint>
#include <span>

enum class EBmpResult {
    Ok,
    Malformed,
    // A depth other than 24 and 8 bits per pixel: the caller writes the depth message.
    UnsupportedDepth,
};

// The longest row of an 8-bit file.
inline constexpr std::uint32_t kMaxBmpIndexRowBytes = 4096;

// Reads a BMP file: a plain one ("BM", a 40-byte information header at offset 14, 8 or 24 bits
// per pixel, pixel data at the offset the file header gives and not inside the headers or the
// palette, the first stored row the bottom row) or the scrambled variant (bmpformat.h). With
// `exactSize` the picture must be 24 x 24. Every pixel comes out opaque. On failure `out` is
// empty.
EBmpResult ReadBmp(std::span<const std::uint8_t> bytes, bool exactSize, SDecodedImage& out);
