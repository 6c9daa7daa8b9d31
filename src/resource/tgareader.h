#pragma once

#include "resource/decodedimage.h"

#include <cstdint>
#include <optional>
#include <span>

// Reads a TGA file of type 2 (uncompressed true colour) or 10 (run-length true colour) with
// 24 or 32 bits per pixel; the pixels keep the file's alpha (255 for 24 bits). Nullopt for
// any other type or depth, a colour map, an empty or oversized picture, or pixel data that
// ends early or runs past the picture.
std::optional<SDecodedImage> ReadTga(std::span<const std::uint8_t> bytes);
