#pragma once

#include <cstdint>
#include <vector>

// TGA fixtures: the 18-byte header alone (for hand-made run-length packets) and whole
// uncompressed files. Pixels are 0xAARRGGBB, top row first; files store the bottom row first.
std::vector<std::uint8_t> TgaHeader(std::uint8_t type, int width, int height, std::uint8_t depth,
    std::uint8_t idLength = 0, std::uint8_t colourMapType = 0);
std::vector<std::uint8_t> WriteTga(int width, int height, std::uint8_t depth, const std::vector<std::uint32_t>& pixels);
