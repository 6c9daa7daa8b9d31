#pragma once

#include <cstdint>
#include <vector>

// A JPEG file of 0xXXRRGGBB pixels (top row first) written with TurboJPEG at quality 100
// without chroma subsampling, so colours come back within a step or two.
std::vector<std::uint8_t> WriteJpeg444(int width, int height, const std::vector<std::uint32_t>& pixels);
