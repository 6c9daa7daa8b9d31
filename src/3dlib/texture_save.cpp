/*
 * Turns level 0 of a texture's device copy into a JPEG file. Texels are read under the lock,
 * widened to 8 bits per channel by format and packed without row padding; encoding and writing
 * follow once the lock is released.
 */
#include "3dlib/texture.h"
#include "platform/devicetexture.h"
#include "platform/fs.h"
#include "platform/imageencode.h"

#include <cstring>

namespace {

// A channel of `bits` bits at `shift` widened to 8 bits by repeating its high bits.
std::uint32_t Widen(std::uint32_t texel, int shift, int bits)
{
    const std::uint32_t v = (texel >> shift) & ((1u << bits) - 1);
    // A 5-bit 0x16 gives 0xB0 from the left shift and 5 from the right one, so 0xB5; 0x1F becomes
    // a full 0xFF. Fewer than 4 bits would make the second shift negative.
    return (v << (8 - bits) | v >> (2 * bits - 8)) & 0xFF;
}

std::uint32_t ToRgb(std::uint32_t format, std::uint32_t texel)
{
    switch (format) {
    case kTexFormat1555:
        return Widen(texel, 10, 5) << 16 | Widen(texel, 5, 5) << 8 | Widen(texel, 0, 5);
    case kTexFormat4444:
        return Widen(texel, 8, 4) << 16 | Widen(texel, 4, 4) << 8 | Widen(texel, 0, 4);
    case kTexFormat565:
        return Widen(texel, 11, 5) << 16 | Widen(texel, 5, 6) << 8 | Widen(texel, 0, 5);
    default:
        return texel & 0xFFFFFFu;
    }
}

} // namespace

bool CTexture::SaveJpeg(std::string_view name) const
{
    if (!m_texture) {
        return false;
    }
    plat::TexLock lock;
    if (!m_texture->Lock(0, nullptr, lock)) {
        return false;
    }
    const int bytes = m_texture->BytesPerTexel();
    std::vector<std::uint32_t> image(std::size_t(m_width) * m_height);
    for (std::uint32_t y = 0; y < m_height; ++y) {
        const std::uint8_t* row = lock.bits + std::size_t(y) * lock.pitchBytes;
        for (std::uint32_t x = 0; x < m_width; ++x) {
            // Cleared first because a 16-bit texel fills only two of the four bytes copied into.
            std::uint32_t texel = 0;
            std::memcpy(&texel, row + std::size_t(x) * bytes, std::size_t(bytes));
            image[std::size_t(y) * m_width + x] = ToRgb(m_format, texel);
        }
    }
    m_texture->Unlock();
    std::vector<std::uint8_t> jpeg;
    return plat::EncodeJpeg(image.data(), int(m_width), int(m_height), int(m_width) * 4, jpeg)
        && plat::WriteWholeFile(name, jpeg);
}
