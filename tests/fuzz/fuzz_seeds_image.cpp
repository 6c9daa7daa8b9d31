// Seeds of the PNG and JPEG decoder target: every PNG colour type, low and high bit depths, a
// palette with transparency, an interlaced picture, and JPEG files with and without chroma
// subsampling.
#include "fuzz_seeds_image.h"

#include "platform/imageencode.h"
#include "support/jpegwriter.h"
#include "support/pngwriter.h"

#include <fstream>
#include <string>

namespace {

void WriteSeed(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A picture of the colour type and depth whose rows count up byte by byte.
SPngPicture CountingPng(int colourType, int bitDepth, std::size_t rowBytes)
{
    SPngPicture picture;
    picture.width = 5;
    picture.height = 4;
    picture.colourType = colourType;
    picture.bitDepth = bitDepth;
    for (int y = 0; y < picture.height; ++y) {
        std::vector<std::uint8_t> row(rowBytes);
        for (std::size_t x = 0; x < row.size(); ++x) {
            row[x] = static_cast<std::uint8_t>(y * 37 + int(x) * 11);
        }
        picture.rows.push_back(row);
    }
    return picture;
}

} // namespace

void WriteImageSeeds(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / "image";
    std::filesystem::create_directories(folder);
    WriteSeed(folder / "grey1", WritePng(CountingPng(0, 1, 1)));
    WriteSeed(folder / "grey16", WritePng(CountingPng(0, 16, 10)));
    WriteSeed(folder / "rgb8", WritePng(CountingPng(2, 8, 15)));
    WriteSeed(folder / "greyalpha8", WritePng(CountingPng(4, 8, 10)));
    SPngPicture rgba = CountingPng(6, 8, 20);
    rgba.interlaced = true;
    WriteSeed(folder / "rgba8interlaced", WritePng(rgba));
    SPngPicture palette = CountingPng(3, 4, 3);
    palette.palette = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 9, 9, 9 } };
    palette.transparency = { 0, 128 };
    for (auto& row : palette.rows) {
        for (auto& pair : row) {
            pair &= 0x33;
        }
    }
    WriteSeed(folder / "palette4", WritePng(palette));

    std::vector<std::uint32_t> pixels(16 * 8);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<std::uint32_t>(i * 0x010305u);
    }
    WriteSeed(folder / "jpeg444", WriteJpeg444(16, 8, pixels));
    std::vector<std::uint8_t> jpeg420;
    plat::EncodeJpeg(pixels.data(), 16, 8, 16 * 4, jpeg420);
    WriteSeed(folder / "jpeg420", jpeg420);
}
