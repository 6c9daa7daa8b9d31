#include "resource/strfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const SStrReadResult read = ReadStrFile(bytes);
    if (read.file) {
        for (const SStrLayer& layer : read.file->layers) {
            for (const SStrKeyFrame& key : layer.keyFrames) {
                static_cast<void>(StrTextureSlot(key.textureIndex));
            }
        }
    }
    return 0;
}
