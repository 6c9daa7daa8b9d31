/*
 * Reads the input as a sprite file twice, with both halving flags off and then on, and expands the
 * zero runs of each palette image when the read succeeds.
 */
#include "3dlib/sprfile.h"
#include "3dlib/spritepixels.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const bool halve : { false, true }) {
        SSprFile file;
        if (ReadSprFile(bytes, halve, halve, file) != ESprReadResult::Ok) {
            continue;
        }
        for (const SSprPaletteImage& image : file.paletteImages) {
            DecodeZeroRuns(image.coded, std::size_t(image.width) * std::size_t(image.height));
        }
    }
    return 0;
}
