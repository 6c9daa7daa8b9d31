/*
 * Parses arbitrary bytes as an edit text record and ignores the result.
 */
#include "ui/window/edittextrecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ParseEditTextRecord({ data, size }, 8);
    return 0;
}
