#include "resource/gifreader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Large logical screens only spend the run on filling and copying canvases (the memory cap has
// its own unit test); keeping them small keeps the runs fast enough to explore the parser.
constexpr std::uint32_t kMaxFuzzScreenPixels = 256 * 256;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size >= 10
        && std::uint32_t(data[6] | data[7] << 8) * std::uint32_t(data[8] | data[9] << 8) <= kMaxFuzzScreenPixels) {
        ReadGif({ data, size }, false);
    }
    // The bytes as a bare LZW stream too, with the first byte choosing the code size.
    if (size > 0) {
        std::vector<std::uint8_t> out;
        DecodeLzw(data[0] % 12, { data + 1, size - 1 }, 4096, out);
    }
    return 0;
}
