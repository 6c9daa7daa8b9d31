/*
 * Serialises an animated model description to bytes and builds nodes to put in one. WriteRsx walks
 * the description once, front to back, appending to a single ByteWriter, while MakeRsxNode fills a
 * node whose counts and arrays agree. Texture, node and face counts come from the vectors' sizes,
 * but frameCount, vertexCount, secondCount and sharedSecond are written as given, so a consistent
 * file needs the same frame count in SRsxFile and in each MakeRsxNode call.
 */
#include "support/animmodelwriter.h"

#include "support/bytewriter.h"

namespace {

void Raw(ByteWriter& w, const std::uint8_t* bytes, std::size_t n)
{
    w.Bytes(std::string_view(reinterpret_cast<const char*>(bytes), n));
}

} // namespace

std::vector<std::uint8_t> WriteRsx(const SRsxFile& desc)
{
    ByteWriter w;
    w.Bytes("GRSX").U8(desc.major).U8(desc.minor);
    // The version selects the extra header blocks: 1.1 has none, 1.2 adds 16 bytes and 1.3 adds
    // 20.
    if (desc.major == 1 && desc.minor >= 2) {
        Raw(w, desc.headerD.data(), desc.headerD.size());
        Raw(w, desc.headerE.data(), desc.headerE.size());
    }
    if (desc.major == 1 && desc.minor == 3) {
        Raw(w, desc.headerF.data(), desc.headerF.size());
    }
    w.I32(desc.headerA).I32(desc.frameCount).I32(desc.headerC).Zeros(16);
    w.U32(static_cast<std::uint32_t>(desc.textures.size()));
    for (const std::string& name : desc.textures) {
        // A name of 40 bytes or more fills the field and leaves no terminating zero.
        w.Fixed(name, 40);
    }
    w.Fixed(desc.rootName, 40);
    w.U32(static_cast<std::uint32_t>(desc.nodes.size()));
    for (const SRsxNode& node : desc.nodes) {
        w.U32(node.marker).Fixed(node.name, 40).Fixed(node.parentName, 40);
        w.U32(static_cast<std::uint32_t>(node.textureIndexes.size()));
        for (const std::uint32_t index : node.textureIndexes) {
            w.U32(index);
        }
        w.U32(node.vertexCount);
        for (const auto& frame : node.frames) {
            for (const auto& vertex : frame) {
                w.F32(vertex[0]).F32(vertex[1]).F32(vertex[2]);
            }
        }
        w.U32(node.secondCount).U32(node.sharedSecond);
        for (const auto& second : node.seconds) {
            Raw(w, second.data(), second.size());
        }
        w.U32(static_cast<std::uint32_t>(node.faces.size()));
        for (const SMeshFace& face : node.faces) {
            for (const std::uint16_t index : face.vertex) {
                w.U16(index);
            }
            for (const std::uint16_t index : face.texCoord) {
                w.U16(index);
            }
            w.U16(face.texture).Zeros(2).I32(face.twoSided);
            // Only the first smoothing group is stored; an empty list becomes 0.
            w.I32(face.smoothingGroups.empty() ? 0 : face.smoothingGroups[0]);
        }
        w.U32(node.endMarker);
    }
    return w.Data();
}

SRsxNode MakeRsxNode(std::string name, std::string parentName, std::uint32_t vertexCount, std::int32_t frameCount,
    std::uint32_t secondCount, bool sharedSecond)
{
    SRsxNode node;
    node.name = std::move(name);
    node.parentName = std::move(parentName);
    node.vertexCount = vertexCount;
    for (std::int32_t f = 0; f < frameCount && vertexCount > 0; ++f) {
        auto& frame = node.frames.emplace_back();
        for (std::uint32_t i = 0; i < vertexCount; ++i) {
            frame.push_back({ float(i), float(f), 0 });
        }
    }
    node.secondCount = secondCount;
    node.sharedSecond = sharedSecond ? 1 : 0;
    // Shared data is one array for all frames. With 2 frames, secondCount 3 and no sharing there
    // are two arrays of 36 bytes, filled with 1 and 2, which tells the frames apart.
    const std::int32_t arrays = sharedSecond ? 1 : frameCount;
    for (std::int32_t a = 0; a < arrays && secondCount > 0; ++a) {
        node.seconds.emplace_back(std::size_t(secondCount) * 12, static_cast<std::uint8_t>(a + 1));
    }
    node.faces.push_back({ { 0, 0, 0 }, { 0, 0, 0 }, 0, 1, { 3 } });
    return node;
}
