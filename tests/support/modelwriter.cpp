/*
 * Turns a model description into the bytes of a model file, and can make a description of any size
 * by itself. WriteRsm writes the header and the lists, passing nodes to NodeV1 or NodeV2 by
 * generation; these share the small helpers above them, which append to one ByteWriter. The minor
 * version decides which fields appear, so the order of the writes is the file format. Lists are
 * preceded by their count. MakeGridModel fills a description that WriteRsm accepts in either
 * generation.
 */
#include "support/modelwriter.h"

#include "support/bytewriter.h"

namespace {

// Length first and no closing zero, unlike the fixed 40-byte names of the first generation.
void LName(ByteWriter& w, const std::string& name)
{
    w.U32(static_cast<std::uint32_t>(name.size())).Bytes(name);
}

// Three vertex and three texture coordinate indexes, the texture, two zero bytes and the two-sided
// flag: 6 + 6 + 2 + 2 + 4 = 20 bytes.
void Face20(ByteWriter& w, const SMeshFace& face)
{
    for (const std::uint16_t index : face.vertex) {
        w.U16(index);
    }
    for (const std::uint16_t index : face.texCoord) {
        w.U16(index);
    }
    w.U16(face.texture).Zeros(2).I32(face.twoSided);
}

// Has room for one smoothing group, so further groups are not written and a face without any gets
// 0.
void Face24(ByteWriter& w, const SMeshFace& face)
{
    Face20(w, face);
    w.I32(face.smoothingGroups.empty() ? 0 : face.smoothingGroups[0]);
}

void Floats(ByteWriter& w, const float* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        w.F32(values[i]);
    }
}

void Vertices(ByteWriter& w, const SRsmNode& node)
{
    w.U32(static_cast<std::uint32_t>(node.vertices.size()));
    for (const auto& vertex : node.vertices) {
        Floats(w, vertex.data(), 3);
    }
}

// A frame number and four floats, 20 bytes, shared by rotation, scale and position keys.
void Key20(ByteWriter& w, std::int32_t frame, float a, float b, float c, float d)
{
    w.I32(frame).F32(a).F32(b).F32(c).F32(d);
}

void RotationKeys(ByteWriter& w, const SRsmNode& node)
{
    w.U32(static_cast<std::uint32_t>(node.rotationKeys.size()));
    for (const SRotKey& key : node.rotationKeys) {
        Key20(w, key.frame, key.qx, key.qy, key.qz, key.qw);
    }
}

void TextureIndexes(ByteWriter& w, const SRsmNode& node)
{
    w.U32(static_cast<std::uint32_t>(node.textureIndexes.size()));
    for (const std::uint32_t index : node.textureIndexes) {
        w.U32(index);
    }
}

// First generation node: fixed-size names, and the position, rotation and scale stored directly.
// Minor version 1 leaves out the texture coordinate colour and the smoothing group.
void NodeV1(ByteWriter& w, const SRsmFile& desc, const SRsmNode& node)
{
    w.Fixed(node.name, 40).Fixed(node.parentName, 40);
    TextureIndexes(w, node);
    Floats(w, node.matrix.data(), 12);
    Floats(w, node.position.data(), 3);
    w.F32(node.rotationAngle);
    Floats(w, node.rotationAxis.data(), 3);
    Floats(w, node.scale.data(), 3);
    Vertices(w, node);
    w.U32(static_cast<std::uint32_t>(node.texCoords.size()));
    for (const SMeshTexCoord& coord : node.texCoords) {
        if (desc.minor != 1) {
            w.U32(coord.color);
        }
        w.F32(coord.u).F32(coord.v);
    }
    w.U32(static_cast<std::uint32_t>(node.faces.size()));
    for (const SMeshFace& face : node.faces) {
        if (desc.minor == 1) {
            Face20(w, face);
        } else {
            Face24(w, face);
        }
    }
    RotationKeys(w, node);
}

void NodeV2(ByteWriter& w, const SRsmFile& desc, const SRsmNode& node)
{
    LName(w, node.name);
    LName(w, node.parentName);
    // Minor version 3 names the textures in the node itself; WriteRsm leaves out the file's
    // texture list for it, so there would be nothing for indexes to point into.
    if (desc.minor == 3) {
        w.U32(static_cast<std::uint32_t>(node.textureNames.size()));
        for (const std::string& name : node.textureNames) {
            LName(w, name);
        }
    } else {
        TextureIndexes(w, node);
    }
    Floats(w, node.matrix.data(), 12);
    Vertices(w, node);
    w.U32(static_cast<std::uint32_t>(node.texCoords.size()));
    for (const SMeshTexCoord& coord : node.texCoords) {
        w.U32(coord.color).F32(coord.u).F32(coord.v);
    }
    w.U32(static_cast<std::uint32_t>(node.faces.size()));
    for (const SMeshFace& face : node.faces) {
        if (desc.minor == 1) {
            Face24(w, face);
            continue;
        }
        // Two smoothing groups make 20 + 8 = 28 bytes. With faceRecordBytes at 32, the length says
        // 32 and 4 zero bytes follow the groups. A smaller faceRecordBytes is written as given,
        // while the face and its groups still go out whole.
        const std::uint32_t natural = static_cast<std::uint32_t>(20 + 4 * face.smoothingGroups.size());
        const std::uint32_t length = node.faceRecordBytes ? node.faceRecordBytes : natural;
        w.U32(length);
        Face20(w, face);
        for (const std::int32_t group : face.smoothingGroups) {
            w.I32(group);
        }
        if (length > natural) {
            w.Zeros(length - natural);
        }
    }
    w.U32(static_cast<std::uint32_t>(node.scaleKeys.size()));
    for (const SScaleKey& key : node.scaleKeys) {
        Key20(w, key.frame, key.sx, key.sy, key.sz, key.spare);
    }
    RotationKeys(w, node);
    w.U32(static_cast<std::uint32_t>(node.positionKeys.size()));
    for (const SPosKey& key : node.positionKeys) {
        Key20(w, key.frame, key.x, key.y, key.z, key.spare);
    }
    // Three levels, each with its own count: animated textures, their channels, and the keys of a
    // channel.
    if (desc.minor == 3) {
        w.U32(static_cast<std::uint32_t>(node.texAnims.size()));
        for (const SRsmTexAnimEntry& entry : node.texAnims) {
            w.I32(entry.textureIndex).U32(static_cast<std::uint32_t>(entry.channels.size()));
            for (const auto& [channel, keys] : entry.channels) {
                w.I32(channel).U32(static_cast<std::uint32_t>(keys.size()));
                for (const STexAnimKey& key : keys) {
                    w.I32(key.frame).F32(key.value);
                }
            }
        }
    }
}

void BoxFloats(ByteWriter& w, const SVolumeBox& box)
{
    Floats(w, box.values.data(), box.values.size());
}

} // namespace

// The layout follows secondGeneration, not the major number, which is just written out; the caller
// keeps the two in step.
std::vector<std::uint8_t> WriteRsm(const SRsmFile& desc)
{
    ByteWriter w;
    w.Bytes("VXSM").U8(desc.major).U8(desc.minor);
    w.I32(desc.animLength).I32(desc.shadeType);
    if (desc.secondGeneration) {
        w.U8(desc.alpha).F32(desc.framesPerSecond);
        if (desc.minor != 3) {
            w.U32(static_cast<std::uint32_t>(desc.textures.size()));
            for (const std::string& name : desc.textures) {
                LName(w, name);
            }
        }
        w.U32(static_cast<std::uint32_t>(desc.rootNames.size()));
        for (const std::string& name : desc.rootNames) {
            LName(w, name);
        }
        w.U32(static_cast<std::uint32_t>(desc.nodes.size()));
        for (const SRsmNode& node : desc.nodes) {
            NodeV2(w, desc, node);
        }
        w.U32(static_cast<std::uint32_t>(desc.boxes.size()));
        for (const SVolumeBox& box : desc.boxes) {
            BoxFloats(w, box);
            w.Bytes(std::string_view(reinterpret_cast<const char*>(box.extra.data()), box.extra.size()));
            w.U32(box.flag);
        }
        return w.Data();
    }

    if (desc.minor >= 4) {
        w.U8(desc.alpha);
    }
    w.Zeros(16);
    w.U32(static_cast<std::uint32_t>(desc.textures.size()));
    for (const std::string& name : desc.textures) {
        w.Fixed(name, 40);
    }
    w.Fixed(desc.mainNode, 40);
    w.U32(static_cast<std::uint32_t>(desc.nodes.size()));
    for (const SRsmNode& node : desc.nodes) {
        NodeV1(w, desc, node);
    }
    w.U32(static_cast<std::uint32_t>(desc.boxes.size()));
    for (const SVolumeBox& box : desc.boxes) {
        // The box count is written for each minor version, but version 1 has no box data after it,
        // and the flag comes with version 3.
        if (desc.minor >= 2) {
            BoxFloats(w, box);
        }
        if (desc.minor >= 3) {
            w.U32(box.flag);
        }
    }
    return w.Data();
}

// Makes a chain of nodes, each the child of the one before, with the same grid mesh in each.
SRsmFile MakeGridModel(std::size_t nodeCount, std::size_t facesPerNode, bool secondGeneration)
{
    SRsmFile desc;
    desc.secondGeneration = secondGeneration;
    desc.major = secondGeneration ? 2 : 1;
    desc.minor = secondGeneration ? 2 : 5;
    desc.framesPerSecond = 30;
    desc.textures = { "grid_a.bmp", "grid_b.bmp" };
    desc.mainNode = "node0";
    desc.rootNames = { "node0" };
    // A square grid of side n has 2 n^2 faces over (n + 1)^2 vertices (at most 65536).
    std::size_t side = 1;
    // Grows the side while the next size still fits. For 100 faces it stops at 7, giving 98 faces
    // over 64 vertices, as side 8 would need 128. The smallest grid has 2 faces, even when fewer
    // are asked for. The side ends at 255 at most: 256 * 256 vertices, whose last index 65535
    // still fits 16 bits.
    while (2 * (side + 1) * (side + 1) <= facesPerNode && (side + 2) * (side + 2) <= 65536) {
        ++side;
    }
    for (std::size_t n = 0; n < nodeCount; ++n) {
        SRsmNode node;
        node.name = "node" + std::to_string(n);
        node.parentName = n == 0 ? "" : "node" + std::to_string(n - 1);
        node.textureIndexes = { 0, 1 };
        node.texCoords = { { 0xFFFFFFFFu, 0, 0 }, { 0xFFFFFFFFu, 1, 0 }, { 0xFFFFFFFFu, 0, 1 } };
        for (std::size_t y = 0; y <= side; ++y) {
            for (std::size_t x = 0; x <= side; ++x) {
                node.vertices.push_back({ float(x), float((x * y) % 7), float(y) });
            }
        }
        // Vertices were added row by row with side + 1 in a row, so at side 7 the point (2, 1) is
        // 8 + 2 = 10.
        const auto at = [&](std::size_t x, std::size_t y) { return static_cast<std::uint16_t>(y * (side + 1) + x); };
        for (std::size_t y = 0; y < side; ++y) {
            for (std::size_t x = 0; x < side; ++x) {
                // Textures alternate like a chessboard, so both triangles of a cell share one.
                const std::uint16_t texture = static_cast<std::uint16_t>((x + y) % 2);
                node.faces.push_back({ { at(x, y), at(x + 1, y), at(x, y + 1) }, { 0, 1, 2 }, texture, 0, { 1 } });
                // The second triangle has two smoothing groups and the first has one, so second
                // generation face records come in two lengths, 28 and 24 bytes.
                node.faces.push_back(
                    { { at(x + 1, y), at(x + 1, y + 1), at(x, y + 1) }, { 0, 1, 2 }, texture, 0, { 1, 2 } });
            }
        }
        desc.nodes.push_back(std::move(node));
    }
    return desc;
}
