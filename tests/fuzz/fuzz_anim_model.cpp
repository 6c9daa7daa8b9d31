/*
 * Reads arbitrary bytes as an animation model and ignores the outcome.
 */
#include "resource/animmodelfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SAnimModelFile model;
    ReadAnimModel({ data, size }, model);
    return 0;
}
