/*
 * Decodes the same bytes as a BMP twice, with the flag off and then on, into one reused image.
 */
#include "resource/bmpreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SDecodedImage image;
    ReadBmp({ data, size }, false, image);
    ReadBmp({ data, size }, true, image);
    return 0;
}
