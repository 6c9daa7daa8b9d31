#include "platform/imagedecode.h"

#include <turbojpeg.h>

#include <cstddef>
#include <cstdint>

namespace {

// Large pictures only spend the run on filling pixels (the decoders' own limit has its unit
// test); keeping them small keeps the runs fast enough to explore the parsers.
constexpr std::uint64_t kMaxFuzzPixels = 512 * 512;

// The PNG header's width and height, big-endian behind the signature and the IHDR chunk head.
bool SmallPng(const std::uint8_t* data, std::size_t size)
{
    if (size < 24) {
        return true;
    }
    const auto at = [data](std::size_t offset) {
        return std::uint32_t(data[offset]) << 24 | std::uint32_t(data[offset + 1]) << 16
            | std::uint32_t(data[offset + 2]) << 8 | std::uint32_t(data[offset + 3]);
    };
    return std::uint64_t(at(16)) * at(20) <= kMaxFuzzPixels;
}

bool SmallJpeg(const std::uint8_t* data, std::size_t size)
{
    tjhandle handle = tjInitDecompress();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    const bool known = tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &width, &height,
                           &subsampling, &colourSpace)
        == 0;
    tjDestroy(handle);
    return !known || std::uint64_t(width) * std::uint64_t(height) <= kMaxFuzzPixels;
}

} // namespace

// The same bytes through both decoders: each refuses the other's signature at once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int width = 0;
    int height = 0;
    plat::PixelVector pixels;
    if (SmallPng(data, size) && plat::DecodePng({ data, size }, width, height, pixels)
        && pixels.size() != std::size_t(width) * std::size_t(height)) {
        __builtin_trap();
    }
    if (size > 0 && SmallJpeg(data, size) && plat::DecodeJpeg({ data, size }, width, height, pixels)
        && pixels.size() != std::size_t(width) * std::size_t(height)) {
        __builtin_trap();
    }
    return 0;
}
