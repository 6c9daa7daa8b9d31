/*
 * Decodes a zero-run coded palette image straight into a rectangle of a locked 16-bit texture.
 * Where the image is smaller than the rectangle, the remainder is cleared to 0, so texels of an
 * earlier upload do not show through. Mipmaps are then refreshed for the touched area.
 */
#include "3dlib/spriteimage.h"
#include "3dlib/texture.h"
#include "3dlib/zerorundecoder.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <cstring>

namespace {

void PutTexel(const plat::TexLock& lock, std::uint32_t x, std::uint32_t y, std::uint16_t texel)
{
    std::memcpy(lock.bits + std::size_t(y) * lock.pitchBytes + std::size_t(x) * 2, &texel, 2);
}

} // namespace

bool CTexture::UploadSprite(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height,
    const SSpriteImage& image, const std::uint32_t* palette)
{
    if (!m_texture || m_texture->BytesPerTexel() != 2 || !palette) {
        return false;
    }
    plat::TexLock lock;
    if (!m_texture->Lock(0, nullptr, lock)) {
        return false;
    }
    ForgetTexelAlpha();
    // Everything is cut to the texture: an image may be larger than its area or the page.
    const std::uint64_t textureWidth = m_width, textureHeight = m_height;
    // A negative image size counts as 0, which leaves the whole rectangle to be cleared.
    const auto imageWidth = std::uint32_t(std::max<std::int16_t>(image.width, 0));
    const auto imageHeight = std::uint32_t(std::max<std::int16_t>(image.height, 0));
    auto clear = [&](std::uint64_t column, std::uint64_t row) {
        if (column < textureWidth && row < textureHeight) {
            PutTexel(lock, std::uint32_t(column), std::uint32_t(row), 0);
        }
    };
    CZeroRunDecoder decoder(image.codedPixels, image.codedBytes);
    for (std::uint32_t row = 0; row < imageHeight; ++row) {
        // Summed in 64 bits so that a large y cannot wrap around and land inside the texture.
        const std::uint64_t targetRow = std::uint64_t(y) + row;
        if (targetRow >= textureHeight) {
            break; // nothing below shows
        }
        for (std::uint32_t column = 0; column < imageWidth; ++column) {
            // Read even for columns cut off at the right: the codes are sequential, and skipping
            // one would shift every later pixel.
            const std::uint8_t index = decoder.Next();
            const std::uint64_t targetColumn = std::uint64_t(x) + column;
            if (targetColumn < textureWidth && targetRow < textureHeight) {
                // Index 0 is written as 0 whatever palette[0] holds; other entries keep their low
                // 16 bits.
                PutTexel(lock, std::uint32_t(targetColumn), std::uint32_t(targetRow),
                    index != 0 ? std::uint16_t(palette[index]) : std::uint16_t(0));
            }
        }
        for (std::uint32_t column = imageWidth; column < width; ++column) {
            clear(std::uint64_t(x) + column, targetRow);
        }
    }
    for (std::uint32_t row = imageHeight; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            clear(std::uint64_t(x) + column, std::uint64_t(y) + row);
        }
    }
    m_texture->Unlock();
    // The larger of area and image counts, since both were written: x 10, width 32 and an image 40
    // wide give 50, then cut to the texture.
    const std::uint64_t right = std::uint64_t(x) + std::max(width, imageWidth);
    const std::uint64_t bottom = std::uint64_t(y) + std::max(height, imageHeight);
    if (x < textureWidth && y < textureHeight) {
        UpdateMipmaps({ std::int32_t(x), std::int32_t(y), std::int32_t(std::min(right, textureWidth)),
            std::int32_t(std::min(bottom, textureHeight)) });
    }
    // On false here the texels have been written and the mipmaps updated all the same.
    return !decoder.RanShort();
}
