/*
 * Computes the total physical memory from the kernel's sysinfo counters.
 */
#include "platform/sysmemory.h"

#include <sys/sysinfo.h>

namespace plat {

std::uint64_t TotalPhysicalMemoryBytes()
{
    struct sysinfo info { };
    if (sysinfo(&info) != 0) {
        return 0;
    }
    // totalram counts units of mem_unit bytes; widening first avoids 32-bit overflow.
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

} // namespace plat
