#include "resource/worldfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const SWorldParse parsed = ParseWorldFile(bytes);
    const SWorldFile& world = parsed.world;
    // Each object takes at least its 4-byte type, so the lists stay below the file's size.
    if (world.models.size() + world.sounds.size() + world.effects.size() > size / 4) {
        std::abort();
    }
    if (!world.quadTree.empty() && world.quadTree.size() != SWorldFile::kQuadTreeNodes) {
        std::abort();
    }
    return 0;
}
