#include "3dlib/3ddevice.h"
#include "3dlib/texture.h"

#include <cmath>

// Bump maps are kept as data: the device draws no bump mapping, so they are never uploaded.

bool CTexture::CreateWaterBumpMap(std::uint32_t width, std::uint32_t height)
{
    m_format = kTexFormatBump;
    m_3dDevice->FitTextureSize(width, height);
    m_width = m_usedWidth = width;
    m_height = m_usedHeight = height;
    ReleaseDeviceTexture();
    if (width == 0 || height == 0) {
        return false;
    }
    m_bumpTexels.resize(std::size_t(width) * height * 2);
    for (std::uint32_t row = 0; row < height; ++row) {
        const double fy = double(row) / double(height) - 0.5;
        const double r = std::fabs(fy);
        const double e = std::exp(-5.0 * r);
        const int du
            = int(32.0 * std::cos(300.0 * r) * e) + int(16.0 * std::cos(150.0 * fy)) + int(7.0 * std::cos(-140.0 * fy));
        const int dv
            = int(32.0 * std::sin(300.0 * r) * e) + int(16.0 * std::sin(150.0 * fy)) + int(7.0 * std::sin(-140.0 * fy));
        std::uint8_t* texel = m_bumpTexels.data() + std::size_t(row) * width * 2;
        for (std::uint32_t column = 0; column < width; ++column, texel += 2) {
            texel[0] = std::uint8_t(du);
            texel[1] = std::uint8_t(dv);
        }
    }
    m_name = "WATERBUMPMAP";
    return true;
}

void CTexture::CreateBumpMapFromSurface(const CSurface& heights)
{
    m_format = kTexFormatBump;
    m_width = m_usedWidth = heights.Width();
    m_height = m_usedHeight = heights.Height();
    ReleaseDeviceTexture();
    const std::vector<std::uint32_t>& pixels = heights.Pixels();
    if (pixels.empty()) {
        return;
    }
    auto height = [&](std::uint32_t column, std::uint32_t row) {
        return int(pixels[std::size_t(row) * m_width + column] & 0xFF);
    };
    m_bumpTexels.resize(std::size_t(m_width) * m_height * 2);
    for (std::uint32_t row = 0; row < m_height; ++row) {
        // The own row stands in for the missing row above the first and below the last, and
        // the own texel for the missing neighbour left of the first and right of the last column.
        const std::uint32_t above = row > 0 ? row - 1 : row;
        const std::uint32_t below = row + 1 < m_height ? row + 1 : row;
        for (std::uint32_t column = 0; column < m_width; ++column) {
            const int m = height(column, row);
            const int l = column > 0 ? height(column - 1, row) : m;
            const int rt = column + 1 < m_width ? height(column + 1, row) : m;
            const int du = m < l && m < rt ? l - m : l - rt;
            const int dv = height(column, above) - height(column, below);
            std::uint8_t* texel = m_bumpTexels.data() + (std::size_t(row) * m_width + column) * 2;
            texel[0] = std::uint8_t(du);
            texel[1] = std::uint8_t(dv);
        }
    }
    m_name = "WATERBUMPMAP";
}
