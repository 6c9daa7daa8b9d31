#pragma once

#include <cstdint>
#include <vector>

// Wraps a TrueType font in a version 1 embedded-font header, uncompressed: the simplest file
// the embedded-font reader takes, with the font stored plain or scrambled with XOR 0x50.
enum class EotData { Plain, XorScrambled };
std::vector<std::uint8_t> MakeEot(const std::vector<std::uint8_t>& ttf, EotData data = EotData::Plain);
