/*
 * Flattens the nested layers, actions and motions depth first, with a count ahead of each action
 * list and motion list.
 */
#include "support/imfwriter.h"

#include "support/bytewriter.h"

std::vector<std::uint8_t> WriteImfFile(float version, const SImfFile& file, std::int32_t lastLayer)
{
    ByteWriter out;
    // Two layers give 1 and none give -1. An override changes this number alone, not the layers
    // written.
    out.F32(version).I32(0).I32(lastLayer >= 0 ? lastLayer : std::int32_t(file.layers.size()) - 1);
    for (const auto& actions : file.layers) {
        out.I32(std::int32_t(actions.size()));
        for (const auto& motions : actions) {
            out.I32(std::int32_t(motions.size()));
            for (const SImfMotion& motion : motions) {
                out.I32(motion.priority).I32(motion.x).I32(motion.y);
            }
        }
    }
    return out.Data();
}
