/*
 * Turns a JPEG file in memory into packed 32-bit pixels through a TurboJPEG handle. The header is
 * read first, so the size and colour space are checked before memory is reserved and the full
 * decode runs. The outputs are cleared on entry and the size is set last, so a failure leaves a
 * zero size and no pixels.
 */
#include "platform/imagedecode.h"

#include <turbojpeg.h>

#include <bit>
#include <memory>

namespace plat {

static_assert(std::endian::native == std::endian::little, "pixels are written as bytes in memory order");

namespace {

struct SDecompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, int& width, int& height, PixelVector& pixels)
{
    width = 0;
    height = 0;
    pixels.clear();
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(~0ul)) {
        return false;
    }
    const std::unique_ptr<void, SDecompressorCloser> decompressor(tjInitDecompress());
    if (!decompressor) {
        return false;
    }
    const auto size = static_cast<unsigned long>(bytes.size());
    int jpegWidth = 0;
    int jpegHeight = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), size, &jpegWidth, &jpegHeight, &subsampling, &colourSpace)
        != 0) {
        return false;
    }
    // The product is taken in 64 bits: 65535 x 65535 is 4294836225, too much for an int. TurboJPEG
    // cannot convert CMYK or YCCK to BGRA.
    if (jpegWidth <= 0 || jpegHeight <= 0 || std::uint64_t(jpegWidth) * std::uint64_t(jpegHeight) > kMaxDecodedPixels
        || colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        return false;
    }
    // Blue, green, red and an opaque filler byte are a little-endian 0xFFRRGGBB, so the library
    // writes the finished pixels and no second pass is needed.
    pixels.resize(std::size_t(jpegWidth) * std::size_t(jpegHeight));
    auto* out = reinterpret_cast<unsigned char*>(pixels.data());
    // A mere warning, as for a file cut short, keeps the pixels.
    if (tjDecompress2(decompressor.get(), bytes.data(), size, out, jpegWidth, jpegWidth * 4, jpegHeight, TJPF_BGRA, 0)
            != 0
        && tjGetErrorCode(decompressor.get()) != TJERR_WARNING) {
        pixels.clear();
        return false;
    }
    width = jpegWidth;
    height = jpegHeight;
    return true;
}

} // namespace plat
