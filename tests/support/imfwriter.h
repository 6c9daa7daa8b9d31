#pragma once

#include "resource/imffile.h"

#include <cstdint>
#include <vector>

// Writes image-frame information files (".imf") for tests and fuzz seeds: the version, the
// unused value, the highest layer index (the number of layers given minus one unless
// `lastLayer` overrides it) and the layers.
std::vector<std::uint8_t> WriteImfFile(float version, const SImfFile& file, std::int32_t lastLayer = -1);
