#pragma once
// A picture the gallery took of the screen: 0xAARRGGBB pixels, rows from the top, and what can
// be done with one (a part cut out, the PNG file written, two compared).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SGalleryRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsInside(int screenWidth, int screenHeight) const
    {
        return x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= screenWidth && y + height <= screenHeight;
    }
};

struct SGalleryPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // The part of the picture inside `rect`, cut to the picture.
    SGalleryPicture Cut(const SGalleryRect& rect) const;
    // Whether any pixel's colour (alpha left out) differs from the other picture's, or the sizes
    // differ.
    bool DiffersFrom(const SGalleryPicture& other) const;
    // Writes an opaque RGB PNG file; false, with the reason, when it cannot.
    bool WritePng(const std::filesystem::path& path, std::string& error) const;
};

// Reads a PNG file that WritePng wrote (or any other) back; false when it cannot.
bool ReadGalleryPng(const std::filesystem::path& path, SGalleryPicture& picture);
