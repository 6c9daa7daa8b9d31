#include "3dlib/surfacewallpaper.h"

bool CSurfaceWallpaper::Update(
    std::int32_t, std::int32_t, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels, bool, std::uint32_t pitch)
{
    if (Pixels().empty()) {
        return false;
    }
    CSurface image(width, height, Device());
    if (!image.Update(0, 0, width, height, pixels, false, pitch)) {
        return false;
    }
    std::vector<std::uint32_t>& target = MutablePixels();
    const std::vector<std::uint32_t>& source = image.Pixels();
    for (std::uint32_t row = 0; row < m_height; ++row) {
        const std::size_t sourceRow = std::size_t(row) * image.Height() / m_height;
        for (std::uint32_t column = 0; column < m_width; ++column) {
            const std::size_t sourceColumn = std::size_t(column) * image.Width() / m_width;
            target[std::size_t(row) * m_width + column] = source[sourceRow * image.Width() + sourceColumn];
        }
    }
    return true;
}
