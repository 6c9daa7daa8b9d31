/*
 * Compresses one image with TurboJPEG and returns a copy of the result, or an empty vector on
 * failure.
 */
#include "support/jpegwriter.h"

#include <turbojpeg.h>

std::vector<std::uint8_t> WriteJpeg444(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    tjhandle compressor = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (tjCompress2(compressor, reinterpret_cast<const unsigned char*>(pixels.data()), width, width * 4, height,
            TJPF_BGRX, &jpeg, &size, TJSAMP_444, 100, 0)
        == 0) {
        out.assign(jpeg, jpeg + size);
    }
    // `jpeg` started as null, so TurboJPEG allocated the buffer and tjFree has to release it.
    tjFree(jpeg);
    tjDestroy(compressor);
    return out;
}
