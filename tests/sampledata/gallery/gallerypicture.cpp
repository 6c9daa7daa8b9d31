#include "gallerypicture.h"

#include "platform/imagedecode.h"
#include "support/pngwriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>

SGalleryPicture SGalleryPicture::Cut(const SGalleryRect& rect) const
{
    const int left = std::clamp(rect.x, 0, width);
    const int top = std::clamp(rect.y, 0, height);
    const int right = std::clamp(rect.x + rect.width, left, width);
    const int bottom = std::clamp(rect.y + rect.height, top, height);
    SGalleryPicture part;
    part.width = right - left;
    part.height = bottom - top;
    part.pixels.reserve(std::size_t(part.width) * std::size_t(part.height));
    for (int y = top; y < bottom; ++y) {
        const auto row = pixels.begin() + std::ptrdiff_t(y) * width;
        part.pixels.insert(part.pixels.end(), row + left, row + right);
    }
    return part;
}

std::size_t SGalleryPicture::CountDifferent(const SGalleryPicture& other, const SGalleryRect& rect) const
{
    const int right = std::min({ rect.x + rect.width, width, other.width });
    const int bottom = std::min({ rect.y + rect.height, height, other.height });
    std::size_t different = 0;
    for (int y = std::max(rect.y, 0); y < bottom; ++y) {
        for (int x = std::max(rect.x, 0); x < right; ++x) {
            different += ((At(x, y) ^ other.At(x, y)) & 0xFFFFFFu) != 0 ? 1 : 0;
        }
    }
    return different;
}

bool SGalleryPicture::WritePng(const std::filesystem::path& path, std::string& error) const
{
    SPngPicture png;
    png.width = width;
    png.height = height;
    png.colourType = 2;
    png.rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t>& row = png.rows[std::size_t(y)];
        row.reserve(std::size_t(width) * 3);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = At(x, y);
            row.push_back(std::uint8_t(argb >> 16));
            row.push_back(std::uint8_t(argb >> 8));
            row.push_back(std::uint8_t(argb));
        }
    }
    const std::vector<std::uint8_t> bytes = ::WritePng(png);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (bytes.empty() || !file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool ReadGalleryPng(const std::filesystem::path& path, SGalleryPicture& picture)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    plat::PixelVector pixels;
    if (!plat::DecodePng(bytes, picture.width, picture.height, pixels)) {
        return false;
    }
    picture.pixels.assign(pixels.begin(), pixels.end());
    return true;
}
