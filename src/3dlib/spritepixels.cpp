/*
 * Turns palette-index images into zero-run-coded bytes and back, and thins out uncoded images by
 * dropping every second column or row. The functions share no state, and each returns a new
 * vector. Shrinking works on plain indexes, so a coded image has to be decoded first.
 */
#include "3dlib/spritepixels.h"

#include "3dlib/zerorundecoder.h"

#include <algorithm>
#include <cstdint>

std::vector<std::uint8_t> EncodeZeroRuns(std::span<const std::uint8_t> pixels)
{
    // Written through a pointer into a buffer of the largest size, then cut: far faster than
    // growing the vector a byte at a time.
    std::vector<std::uint8_t> coded(pixels.size() * 2 + 2);
    std::uint8_t* out = coded.data();
    std::uint32_t run = 0;
    for (const std::uint8_t index : pixels) {
        if (index == 0) {
            // A count has to fit one byte, so 300 zeros become 0, 255, 0, 45.
            if (++run == 255) {
                *out++ = 0;
                *out++ = 255;
                run = 0;
            }
            continue;
        }
        if (run > 0) {
            *out++ = 0;
            *out++ = static_cast<std::uint8_t>(run);
            run = 0;
        }
        *out++ = index;
    }
    // Writes the zeros still pending at the end. After exactly 255 zeros `run` is back at 0 and
    // nothing is added; a pair with count 0 would decode as one extra pixel.
    if (run > 0) {
        *out++ = 0;
        *out++ = static_cast<std::uint8_t>(run);
    }
    coded.resize(std::size_t(out - coded.data()));
    coded.shrink_to_fit();
    return coded;
}

std::vector<std::uint8_t> DecodeZeroRuns(std::span<const std::uint8_t> coded, std::size_t pixelCount)
{
    std::vector<std::uint8_t> pixels(pixelCount);
    CZeroRunDecoder decoder(coded.data(), static_cast<std::uint32_t>(std::min<std::size_t>(coded.size(), UINT32_MAX)));
    for (std::uint8_t& pixel : pixels) {
        pixel = decoder.Next();
    }
    return pixels;
}

std::vector<std::uint8_t> ShrinkImage(
    std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t height, bool halveWidth, bool halveHeight)
{
    const std::uint32_t stepX = halveWidth ? 2 : 1, stepY = halveHeight ? 2 : 1;
    // An odd side rounds down: width 5 gives columns 0 and 2, and column 4 is dropped.
    const std::uint32_t outWidth = width / stepX, outHeight = height / stepY;
    std::vector<std::uint8_t> out(std::size_t(outWidth) * outHeight, 0);
    if (pixels.size() < std::size_t(width) * height) {
        return out;
    }
    for (std::uint32_t row = 0; row < outHeight; ++row) {
        const std::uint8_t* source = pixels.data() + std::size_t(row) * stepY * width;
        std::uint8_t* target = out.data() + std::size_t(row) * outWidth;
        for (std::uint32_t column = 0; column < outWidth; ++column) {
            target[column] = source[std::size_t(column) * stepX];
        }
    }
    return out;
}
