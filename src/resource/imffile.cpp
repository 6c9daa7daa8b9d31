/*
 * Parses an image-frame file in one forward pass, checking each count before it sizes a vector.
 * One bad count or an early end drops the whole result, so a caller gets a complete table or
 * nullopt.
 */
#include "resource/imffile.h"

#include "nlib/bytereader.h"

std::optional<SImfFile> ReadImfFile(std::span<const std::uint8_t> bytes)
{
    NByteReader reader(bytes);
    const float version = reader.ReadF32();
    reader.Skip(4);
    const std::int32_t lastLayer = reader.ReadI32();
    // The negated comparison also refuses a NaN version. An index of 14 passes and gives 15
    // layers.
    if (reader.Failed() || !(version >= SImfFile::kMinVersion) || lastLayer < 0
        || std::size_t(lastLayer) >= SImfFile::kMaxLayers) {
        return std::nullopt;
    }
    SImfFile file;
    file.layers.resize(std::size_t(lastLayer) + 1);
    for (auto& actions : file.layers) {
        const std::int32_t actionCount = reader.ReadI32();
        if (reader.Failed() || actionCount < 0 || std::size_t(actionCount) > SImfFile::kMaxActions) {
            return std::nullopt;
        }
        actions.resize(std::size_t(actionCount));
        for (auto& motions : actions) {
            const std::int32_t motionCount = reader.ReadI32();
            // Dividing the bytes left by 12 keeps a false count from forcing a huge allocation:
            // with 30 bytes left, 2 motions pass and 3 are refused.
            if (reader.Failed() || motionCount < 0
                || std::size_t(motionCount) > reader.Remaining() / SImfFile::kMotionBytes) {
                return std::nullopt;
            }
            motions.resize(std::size_t(motionCount));
            for (SImfMotion& motion : motions) {
                motion.priority = reader.ReadI32();
                motion.x = reader.ReadI32();
                motion.y = reader.ReadI32();
            }
        }
    }
    return file;
}
