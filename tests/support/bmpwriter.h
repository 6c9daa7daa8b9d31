#pragma once

#include <cstdint>
#include <vector>

// BMP fixtures for tests, fuzz seeds and benchmarks. Pixels are 0xXXRRGGBB and index rows
// are given top row first, as the program holds them; the writers store them as the format
// does (plain files bottom row first, rows padded to four bytes).

// A plain 24-bit file: a 54-byte header, pixel data at offset 54.
std::vector<std::uint8_t> WriteBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);
// A plain 8-bit file with `palette` (its size is the colours-used count written unless
// `coloursUsed` says otherwise) and the pixel data right after it.
std::vector<std::uint8_t> WriteBmp8(int width, int height, const std::vector<std::uint32_t>& palette,
    const std::vector<std::uint8_t>& indexes, std::uint32_t coloursUsed);
// The scrambled variant of resource/bmpformat.h.
std::vector<std::uint8_t> WriteScrambledBmp24(int width, int height, const std::vector<std::uint32_t>& pixels);
std::vector<std::uint8_t> WriteScrambledBmp8(
    int width, int height, const std::vector<std::uint32_t>& palette, const std::vector<std::uint8_t>& indexes);
