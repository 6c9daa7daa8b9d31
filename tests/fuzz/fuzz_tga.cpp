/*
 * Hands the raw input to the TGA reader and ignores the result.
 */
#include "resource/tgareader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ReadTga({ data, size });
    return 0;
}
