#pragma once

#include "resource/decodedimage.h"

#include <cstdint>
#include <span>

enum class EBmpResult {
    Ok,
    Malformed,
    // A depth other than 24 and 8 bits per pixel: the caller writes the depth message.
    UnsupportedDepth,
    // A compressed plain file (run-length or bit fields): the caller writes its message.
    UnsupportedCompression,
};

// The longest row of an 8-bit file.
inline constexpr std::uint32_t kMaxBmpIndexRowBytes = 4096;

// Reads a BMP file: a plain one ("BM", an information header of 40 bytes or more at offset 14
// with the 8-bit palette right after it, 8 or 24 bits per pixel, uncompressed, pixel data at
// the offset the file header gives and not inside the headers or the palette, the first stored
// row the bottom row) or the scrambled variant (bmpformat.h). With
// `exactSize` the picture must be 24 x 24. Every pixel comes out opaque. On failure `out` is
// empty.
EBmpResult ReadBmp(std::span<const std::uint8_t> bytes, bool exactSize, SDecodedImage& out);
