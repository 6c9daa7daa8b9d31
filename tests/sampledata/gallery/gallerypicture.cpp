/*
 * Cuts, compares, writes and reads back the gallery's pictures, which are held as one vector of
 * 32-bit pixels, row after row without padding. The row arithmetic relies on that vector holding
 * exactly width times height pixels. Alpha counts for nothing in a comparison and is dropped when
 * a file is written.
 */
#include "gallerypicture.h"

#include "platform/imagedecode.h"
#include "support/pngwriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

SGalleryPicture SGalleryPicture::Cut(const SGalleryRect& rect) const
{
    const int left = std::clamp(rect.x, 0, width);
    const int top = std::clamp(rect.y, 0, height);
    // The lower bound is left, not 0, so the width can't become negative. On a picture 100 wide, x
    // = -5 with width 20 gives columns 0 to 15, and x = 120 gives an empty part.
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

bool SGalleryPicture::DiffersFrom(const SGalleryPicture& other) const
{
    // Equal sizes are settled first, since the loops below use the same index for both pictures.
    if (width != other.width || height != other.height) {
        return true;
    }
    const std::size_t rowBytes = std::size_t(width) * sizeof(std::uint32_t);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* mine = &pixels[std::size_t(y) * std::size_t(width)];
        const std::uint32_t* theirs = &other.pixels[std::size_t(y) * std::size_t(width)];
        // A quick pass over equal rows. The bytes compared include alpha, so a row that differs
        // here is looked at again pixel by pixel with alpha masked out.
        if (std::memcmp(mine, theirs, rowBytes) == 0) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (((mine[x] ^ theirs[x]) & 0xFFFFFFu) != 0) {
                return true;
            }
        }
    }
    return false;
}

bool SGalleryPicture::WritePng(const std::filesystem::path& path, std::string& error) const
{
    SPngPicture png;
    png.width = width;
    png.height = height;
    // Colour type 2 is PNG's RGB without alpha, which is why each pixel adds three bytes, red
    // first.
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
    // The leading :: is needed, because the member of the same name hides the PNG writer's
    // function.
    const std::vector<std::uint8_t> bytes = ::WritePng(png, EPngEffort::Quickest);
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
    // The decoder is handed the picture's own width and height, while the pixels are assigned only
    // on success; after false the picture isn't to be used.
    if (!plat::DecodePng(bytes, picture.width, picture.height, pixels)) {
        return false;
    }
    picture.pixels.assign(pixels.begin(), pixels.end());
    return true;
}
