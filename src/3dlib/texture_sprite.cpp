#include "3dlib/spriteimage.h"
#include "3dlib/texture.h"
#include "platform/devicetexture.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads a zero-run-coded stream one palette index at a time; past the end of the stream every
// index is 0 and the decoder says it ran short.
class CZeroRunDecoder {
public:
    CZeroRunDecoder(const std::uint8_t* data, std::uint32_t bytes)
        : m_data(data)
        , m_bytes(data ? bytes : 0)
    {
    }

    std::uint8_t Next()
    {
        if (m_pendingZeros > 0) {
            --m_pendingZeros;
            return 0;
        }
        if (m_position >= m_bytes) {
            m_short = true;
            return 0;
        }
        const std::uint8_t index = m_data[m_position++];
        if (index == 0) {
            const std::uint8_t count = m_position < m_bytes ? m_data[m_position++] : 1;
            m_pendingZeros = count > 0 ? count - 1u : 0u;
        }
        return index;
    }
    bool RanShort() const { return m_short; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_bytes;
    std::uint32_t m_position = 0;
    std::uint32_t m_pendingZeros = 0;
    bool m_short = false;
};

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
    // Everything is cut to the texture: an image may be larger than its area or the page.
    const std::uint64_t textureWidth = m_width, textureHeight = m_height;
    const auto imageWidth = std::uint32_t(std::max<std::int16_t>(image.width, 0));
    const auto imageHeight = std::uint32_t(std::max<std::int16_t>(image.height, 0));
    auto clear = [&](std::uint64_t column, std::uint64_t row) {
        if (column < textureWidth && row < textureHeight) {
            PutTexel(lock, std::uint32_t(column), std::uint32_t(row), 0);
        }
    };
    CZeroRunDecoder decoder(image.codedPixels, image.codedBytes);
    for (std::uint32_t row = 0; row < imageHeight; ++row) {
        const std::uint64_t targetRow = std::uint64_t(y) + row;
        if (targetRow >= textureHeight) {
            break; // nothing below shows
        }
        for (std::uint32_t column = 0; column < imageWidth; ++column) {
            const std::uint8_t index = decoder.Next();
            const std::uint64_t targetColumn = std::uint64_t(x) + column;
            if (targetColumn < textureWidth && targetRow < textureHeight) {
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
    const std::uint64_t right = std::uint64_t(x) + std::max(width, imageWidth);
    const std::uint64_t bottom = std::uint64_t(y) + std::max(height, imageHeight);
    if (x < textureWidth && y < textureHeight) {
        UpdateMipmaps({ std::int32_t(x), std::int32_t(y), std::int32_t(std::min(right, textureWidth)),
            std::int32_t(std::min(bottom, textureHeight)) });
    }
    return !decoder.RanShort();
}
