#pragma once

#include "3dlib/texture.h"
#include "platform/devicetexture.h"

#include <cstdint>
#include <cstring>

// The top-left texel of a 32-bit texture's device texture as it holds it in memory; 0 without
// one.
inline std::uint32_t TopLeftTexel(const CTexture& texture)
{
    plat::TexLock lock;
    std::uint32_t texel = 0;
    if (texture.DeviceTexture() && texture.DeviceTexture()->Lock(0, nullptr, lock)) {
        std::memcpy(&texel, lock.bits, sizeof texel);
        texture.DeviceTexture()->Unlock();
    }
    return texel;
}
