#pragma once

#include "platform/imagedecode.h"

#include <cstdint>
#include <vector>

// A picture as the format readers return it: width x height colour values 0xAARRGGBB, rows
// from the top.
struct SDecodedImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    plat::PixelVector pixels;
};

// The largest picture any reader accepts (the library decoders' limit), so that a small
// hostile file cannot ask for gigabytes of pixels.
inline constexpr std::uint64_t kMaxImagePixels = plat::kMaxDecodedPixels;
// The side of a guild emblem, which the readers' exact-size flag demands.
inline constexpr std::int32_t kExactImageSide = 24;

// An opaque colour from its three channels.
constexpr std::uint32_t OpaqueColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return 0xFF000000u | red << 16 | green << 8 | blue;
}
