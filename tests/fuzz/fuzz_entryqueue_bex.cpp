// The packed entry-queue file: any bytes give a table of whole records or nothing.
#include "excel/entryqueuereaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    if (const auto table = ParseEntryQueueBex(bytes)) {
        for (const auto& [key, info] : *table) {
            if (!info || std::uint32_t(info->id) != key || info->name.size() > SEntryQueueInfo::kMaxTextBytes
                || info->imageName.size() > SEntryQueueInfo::kMaxTextBytes) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
