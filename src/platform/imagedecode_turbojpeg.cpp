#include "platform/imagedecode.h"

#include <turbojpeg.h>

#include <memory>

namespace plat {

namespace {

struct SDecompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

bool DecodeJpegBgr(std::span<const std::uint8_t> bytes, BgrImage& out)
{
    out = BgrImage {};
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(~0ul)) {
        return false;
    }
    const std::unique_ptr<void, SDecompressorCloser> decompressor(tjInitDecompress());
    if (!decompressor) {
        return false;
    }
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decompressor.get(), bytes.data(), size, &width, &height, &subsampling, &colourSpace) != 0) {
        return false;
    }
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > kMaxDecodedPixels
        || colourSpace == TJCS_CMYK || colourSpace == TJCS_YCCK) {
        return false;
    }
    const int pitch = (3 * width + 3) & ~3;
    std::vector<std::uint8_t> rows(std::size_t(pitch) * std::size_t(height));
    if (tjDecompress2(decompressor.get(), bytes.data(), size, rows.data(), width, pitch, height, TJPF_BGR, 0) != 0
        && tjGetErrorCode(decompressor.get()) != TJERR_WARNING) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pitchBytes = pitch;
    out.bytes = std::move(rows);
    return true;
}

} // namespace plat
