/*
 * Resamples an incoming image to the surface's own size by picking one source pixel for each
 * target pixel.
 */
#include "3dlib/surfacewallpaper.h"

bool CSurfaceWallpaper::Update(std::int32_t, std::int32_t, std::uint32_t width, std::uint32_t height,
    const std::uint32_t* pixels, bool, std::uint32_t pitch)
{
    if (pitch == 0) {
        pitch = width;
    }
    std::vector<std::uint32_t>& target = MutablePixels();
    if (target.empty() || !pixels || width == 0 || height == 0 || pitch < width) {
        return false;
    }
    // Nearest pixel of the image, which covers the whole wallpaper.
    for (std::uint32_t row = 0; row < m_height; ++row) {
        // The product is taken in 64 bits so it cannot wrap. With height 600 and m_height 768, the
        // last row 767 reads source row 599, still inside the image.
        const std::uint32_t* source = pixels + std::size_t(std::uint64_t(row) * height / m_height) * pitch;
        for (std::uint32_t column = 0; column < m_width; ++column) {
            target[std::size_t(row) * m_width + column] = source[std::uint64_t(column) * width / m_width];
        }
    }
    return true;
}
