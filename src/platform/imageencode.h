#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// Encodes width x height pixels 0xXXRRGGBB (the top byte is ignored), rows from the top,
// `pitchBytes` apart, as a baseline JPEG file of quality 75 (the usual library default) with
// 4:2:0 chroma. False (and `out` empty) for an empty image, a pitch below the width or an
// encoder failure.
bool EncodeJpeg(const std::uint32_t* pixels, int width, int height, int pitchBytes, std::vector<std::uint8_t>& out);

} // namespace plat
