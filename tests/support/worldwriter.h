#pragma once

#include "resource/worldfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes world files ("rsw") for tests, fuzz seeds and benchmarks from an SWorldFile: the
// version decides which fields are written, as the reader expects them. The objects are
// written in the order of objectTypes, taking the next model, sound or effect of the lists for
// types 1, 3 and 4, 108 zero bytes for a light (2) and nothing for any other type; with an
// empty objectTypes, all models, then all sounds, then all effects. The quad tree is written
// as given (it need not have 1365 nodes).
struct WorldWriter {
    std::string magic = "VXSW";
    std::string unusedName = "map";
    SWorldFile world;
    std::vector<std::int32_t> objectTypes;
    // The object count written instead of the number of objects.
    std::optional<std::uint32_t> objectCount;

    WorldWriter() { world.versionMajor = 2, world.versionMinor = 1; }
    std::vector<std::uint8_t> Build() const;
};
