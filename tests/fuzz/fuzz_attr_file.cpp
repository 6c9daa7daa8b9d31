#include "resource/attrfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const SAttrFile file = ParseAttrFile(bytes);
    if (file.status == SAttrFile::Status::Ok
        && file.cells.size() != static_cast<std::size_t>(file.width) * static_cast<std::size_t>(file.height)) {
        std::abort();
    }
    return 0;
}
