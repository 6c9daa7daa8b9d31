#include "3dlib/modelnormals.h"
#include "resource/modelfile.h"

#include <cstddef>
#include <cstdint>
#include <span>

// Both model generations read the same bytes; whatever loads gets its normals built, which
// indexes the vertices by the faces the reader let through.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (const auto read : { &ReadModelV1, &ReadModelV2 }) {
        SModelFile model;
        if (read(bytes, model) == ModelReadStatus::Ok) {
            for (SModelFileNode& node : model.nodes) {
                BuildModelNormals(node.mesh);
            }
        }
    }
    return 0;
}
