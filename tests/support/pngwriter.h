#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A PNG file written with libpng itself. `rows` hold each row's samples packed as the colour
// type and bit depth store them (16-bit samples big-endian), top row first.
struct SPngPicture {
    int width = 0;
    int height = 0;
    int colourType = 0; // the PNG colour type numbers: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::array<std::uint8_t, 3>> palette;
    std::vector<std::uint8_t> transparency; // the tRNS chunk's alpha per palette entry
    std::vector<std::vector<std::uint8_t>> rows;
};

// How hard the writer works at a small file: the quick one takes the quickest compression and
// one row filter, for the many large pictures of a test run.
enum class EPngEffort { Smallest, Quickest };

std::vector<std::uint8_t> WritePng(const SPngPicture& picture, EPngEffort effort = EPngEffort::Smallest);
