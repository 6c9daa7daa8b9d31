#pragma once

#include <cstdint>
#include <vector>

// Wraps a TrueType font in a version 1 embedded-font header (uncompressed, not obfuscated),
// the simplest file the embedded-font reader takes.
std::vector<std::uint8_t> MakeEot(const std::vector<std::uint8_t>& ttf);
