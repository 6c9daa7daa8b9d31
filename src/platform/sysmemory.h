#pragma once

#include <cstdint>

namespace plat {

// The machine's total physical memory in bytes; 0 when it cannot be read.
std::uint64_t TotalPhysicalMemoryBytes();

} // namespace plat
