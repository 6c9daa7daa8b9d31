#include "samplepaint.h"

#include <algorithm>
#include <random>

namespace samplepaint {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

std::uint32_t Shade(std::uint32_t colour, int delta)
{
    std::uint32_t out = kOpaque;
    for (const int shift : { 16, 8, 0 }) {
        const int value = std::clamp(static_cast<int>(Channel(colour, shift)) + delta, 0, 255);
        out |= static_cast<std::uint32_t>(value) << shift;
    }
    return out;
}

} // namespace

Pixels Panel(int width, int height, std::uint32_t colour)
{
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            pixels[static_cast<std::size_t>(y) * width + x]
                = frame ? Shade(colour, 60) : Shade(colour, -(y * 48) / height);
        }
    }
    return pixels;
}

Pixels Checker(int width, int height, int cell, std::uint32_t first, std::uint32_t second)
{
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] = ((x / cell + y / cell) % 2 ? second : first) | kOpaque;
        }
    }
    return pixels;
}

Pixels Speckle(int width, int height, std::uint32_t colour, int spread, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delta(-spread, spread);
    Pixels pixels(static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : pixels) {
        pixel = Shade(colour, delta(random));
    }
    return pixels;
}

} // namespace samplepaint
