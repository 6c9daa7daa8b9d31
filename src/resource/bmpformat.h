#pragma once

#include <cstdint>
#include <string_view>

// The constants of the scrambled BMP variant, shared by the reader and the test writers.
//
// A scrambled file starts with the 12-byte marker. The 32-bit number at offset 12, shifted
// right by one bit, minus kScrambledBmpSizeKey, holds the width in its high 16 bits and the
// height plus one in its low 16 bits. The byte at offset 16 is the depth (0: 24 bits, 1: 8
// bits). 24-bit files: from offset 17 a plane of height rows of width x 2 bytes (green, red),
// then a plane of height rows of width bytes (blue); no padding, top row first. 8-bit files: a
// 32-bit palette count n at offset 17 (0 means 256), two planes of 2 x n bytes (entry i is
// blue A[2i+1], green A[2i], red B[2i+1]), then rows as in a plain 8-bit file.
inline constexpr std::string_view kScrambledBmpMarker { "QMK-SCRBMP\x1A\x00", 12 };
inline constexpr std::uint32_t kScrambledBmpSizeKey = 0x3A5C96E1u;
inline constexpr std::uint8_t kScrambledBmpDepth24 = 0;
inline constexpr std::uint8_t kScrambledBmpDepth8 = 1;
