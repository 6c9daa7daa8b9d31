#include "resource/gndfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::optional<SGndFile> ground = ParseGndFile(bytes);
    if (!ground) {
        return 0;
    }
    // Every light map, and one past the end, decodes within its output.
    std::array<std::uint8_t, SGndFile::kLightmapBytes> lightmap {};
    for (std::size_t i = 0; i <= ground->GetLightmapCount() && i < 4096; ++i) {
        ground->GetLightmap(i, lightmap);
    }
    return 0;
}
