#include "resource/imffile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    static_cast<void>(ReadImfFile(bytes));
    return 0;
}
