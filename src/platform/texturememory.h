#pragma once

#include <cstddef>

namespace plat {

// The bytes of texels that the textures alive in the process keep in memory (every level of
// every DeviceTexture). A device holds a copy of each texture it draws besides: a graphics card
// in its own memory, a software rasteriser in the process's heap.
std::size_t TextureBytesInUse();

} // namespace plat
