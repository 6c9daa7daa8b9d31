#include "resource/gifreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadGif({ data, size }, false);
    // The bytes as a bare LZW stream too, with the first byte choosing the code size.
    if (size > 0) {
        std::vector<std::uint8_t> out;
        DecodeLzw(data[0] % 12, { data + 1, size - 1 }, 4096, out);
    }
    return 0;
}
