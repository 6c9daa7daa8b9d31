#pragma once

#include <cstdint>

namespace plat {

// A 32-bit value from the operating system's random source, for seeds that an observer must
// not guess (unlike a clock reading).
std::uint32_t RandomU32();

} // namespace plat
