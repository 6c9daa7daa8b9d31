/*
 * Reads arbitrary bytes as an act file and, if that succeeds, asks each motion for one clip.
 */
#include "3dlib/actfile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Any image size, so that the offset conversion sees odd sizes and zooms.
    const ActImageSizeFn imageSize = [](std::int32_t kind, std::int32_t index, std::int32_t& w, std::int32_t& h) {
        // Index 5 with kind 2 gives 33 by 80 and true; index 0 with kind 1 gives width -1 and
        // false.
        w = index % 4096 * 7 - kind % 4096;
        h = index ^ 0x55;
        return index % 3 != 0;
    };
    SActFile file;
    if (ReadActFile(std::span(data, size), imageSize, file) == EActReadResult::Ok) {
        for (const auto& action : file.actions) {
            for (const CMotion& motion : action) {
                // The last declared index, or -1 when the motion declares no clips.
                motion.GetClip(motion.declaredClipCount - 1);
            }
        }
    }
    return 0;
}
