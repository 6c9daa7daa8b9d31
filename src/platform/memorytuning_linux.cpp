#include "platform/memorytuning.h"

#include <malloc.h>

namespace plat {

void KeepFreedMemory()
{
    // Free space at the top of the heap up to this size stays with the process.
    constexpr int kKeptFreeBytes = 256 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
}

} // namespace plat
