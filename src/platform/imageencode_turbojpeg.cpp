/*
 * Compresses 32-bit pixels to a JPEG in memory with TurboJPEG and copies the result into the
 * caller's vector, which is cleared first and stays empty on failure.
 */
#include "platform/imageencode.h"

#include <turbojpeg.h>

#include <cstdio>
#include <memory>

namespace plat {

namespace {

constexpr int kJpegQuality = 75;

struct SCompressorCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

bool EncodeJpeg(const std::uint32_t* pixels, int width, int height, int pitchBytes, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (!pixels || width <= 0 || height <= 0 || pitchBytes < width * 4) {
        return false;
    }
    const std::unique_ptr<void, SCompressorCloser> compressor(tjInitCompress());
    if (!compressor) {
        return false;
    }
    // Null with size 0 makes the library allocate the output buffer itself, so it must be given
    // back with tjFree, on failure too; tjFree accepts null.
    unsigned char* jpeg = nullptr;
    unsigned long jpegBytes = 0;
    // 0xXXRRGGBB words lie in memory as blue, green, red, unused.
    const int result = tjCompress2(compressor.get(), reinterpret_cast<const unsigned char*>(pixels), width, pitchBytes,
        height, TJPF_BGRX, &jpeg, &jpegBytes, TJSAMP_420, kJpegQuality, 0);
    if (result == 0) {
        out.assign(jpeg, jpeg + jpegBytes);
    } else {
        std::fprintf(stderr, "JPEG: %s\n", tjGetErrorStr2(compressor.get()));
    }
    tjFree(jpeg);
    return result == 0;
}

} // namespace plat
