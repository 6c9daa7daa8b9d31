#pragma once

#include "resource/gndfile.h"

#include <cstdint>
#include <string>
#include <vector>

// Writes ground files ("gnd") for tests, fuzz seeds and benchmarks, from an SGndFile plus the
// fields that exist only in the file: the magic, the name field length and the three unused
// numbers. Version 1.7 writes the whole light maps, later versions the block tables.
struct GndWriter {
    std::string magic = "VXGN";
    std::int32_t nameBytes = 80;
    SGndFile ground;

    GndWriter() { ground.versionMajor = 1, ground.versionMinor = 8; }
    // A flat map of the size: one texture, one surface, every cell's top face on it.
    static GndWriter Flat(std::int32_t width, std::int32_t height);
    std::vector<std::uint8_t> Build() const;
};
