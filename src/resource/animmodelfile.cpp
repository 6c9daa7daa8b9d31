/*
 * Reads an animated model front to back from a byte span, with the header first, then the texture
 * names, then the nodes. The order is binding, because the nodes need the frame count and the
 * texture table read before them. Array sizes are compared with the bytes left before memory is
 * taken. Names and nodes are appended and older versions leave some header fields untouched, so
 * `out` should be a fresh object.
 */
#include "resource/animmodelfile.h"

#include "resource/recordcount.h"

namespace {

constexpr std::uint32_t kNodeMarker = 0x12345678;
constexpr std::size_t kAnimName40Bytes = 40;
// The size of a node without any records: the opening marker, two names, and six 4-byte values
// (four counts, the shared flag and the closing marker), 108 bytes in all.
constexpr std::size_t kMinNodeBytes = 4 + 2 * kAnimName40Bytes + 6 * 4;

// `arrays` arrays of `entries` records of `recordBytes` each, or nothing (the reader moved to
// the end) when the file cannot hold them all; checked before anything is allocated.
bool HasArrays(NByteReader& reader, std::size_t arrays, std::uint32_t entries, std::size_t recordBytes)
{
    if (arrays == 0 || entries == 0) {
        return true;
    }
    // Dividing avoids products that could overflow. With 3000 bytes left, 3 arrays of 100 records
    // of 12 bytes pass the first test (100 against 250) but fail the second, as 3000 / 1200 is 2.
    // The first test also ensures that the product in the second fits.
    if (entries > reader.Remaining() / recordBytes
        || arrays > reader.Remaining() / (std::size_t(entries) * recordBytes)) {
        EndReading(reader);
        return false;
    }
    return true;
}

bool ReadNode(NByteReader& reader, const SAnimModelFile& model, SAnimModelFileNode& node)
{
    if (reader.ReadU32() != kNodeMarker) {
        return false;
    }
    node.name = reader.ReadFixedString(kAnimName40Bytes);
    node.parentName = reader.ReadFixedString(kAnimName40Bytes);
    const std::uint32_t textureCount = ReadRecordCount(reader, 4);
    for (std::uint32_t i = 0; i < textureCount; ++i) {
        const std::uint32_t index = reader.ReadU32();
        if (index < model.textureNames.size()) {
            node.textureIndexes.push_back(index);
        }
    }

    // A negative frame count from the file is taken as no frames, not cast to a huge number.
    const std::size_t frameCount = model.frameCount > 0 ? std::size_t(model.frameCount) : 0;
    node.vertexCount = reader.ReadU32();
    if (HasArrays(reader, frameCount, node.vertexCount, 12)) {
        // HasArrays accepts zero entries without checking the frame count, so no frames are
        // allocated then, however many the header claims.
        node.frames.resize(node.vertexCount ? frameCount : 0);
        for (auto& frame : node.frames) {
            frame.resize(node.vertexCount);
            for (auto& vertex : frame) {
                for (float& value : vertex) {
                    value = reader.ReadF32();
                }
            }
        }
    }

    node.secondCount = reader.ReadU32();
    node.sharedSecond = reader.ReadU32();
    // A shared array is stored once whatever the frame count: 10 entries take 120 bytes shared, or
    // 480 for 4 frames.
    const std::size_t secondArrays = node.sharedSecond != 0 ? 1 : frameCount;
    if (HasArrays(reader, secondArrays, node.secondCount, 12)) {
        node.seconds.resize(node.secondCount ? secondArrays : 0);
        for (auto& second : node.seconds) {
            second.resize(std::size_t(node.secondCount) * 12);
            reader.ReadBytes(second.data(), second.size());
        }
    }

    const std::uint32_t faceCount = ReadRecordCount(reader, 24);
    node.faces.reserve(faceCount);
    for (std::uint32_t i = 0; i < faceCount; ++i) {
        SMeshFace face = ReadMeshFace20(reader);
        // The smoothing group follows the 20-byte face and makes up the 24 bytes counted above.
        face.smoothingGroups.push_back(reader.ReadI32());
        node.faces.push_back(std::move(face));
    }
    // A wrong closing marker shows that the counts and the data of this node did not line up.
    return reader.ReadU32() == kNodeMarker;
}

} // namespace

bool ReadAnimModel(std::span<const std::uint8_t> bytes, SAnimModelFile& out)
{
    NByteReader reader(bytes);
    reader.Skip(4);
    out.major = reader.ReadU8();
    out.minor = reader.ReadU8();
    // These fields move what follows: headerA is at offset 6 before version 1.2, at 22 in 1.2 and
    // at 26 in 1.3. A field that is not in the file keeps its value in `out`.
    if (out.major == 1 && out.minor >= 2) {
        reader.ReadBytes(out.headerD.data(), out.headerD.size());
        reader.ReadBytes(out.headerE.data(), out.headerE.size());
    }
    if (out.major == 1 && out.minor == 3) {
        reader.ReadBytes(out.headerF.data(), out.headerF.size());
    }
    out.headerA = reader.ReadI32();
    out.frameCount = reader.ReadI32();
    out.headerC = reader.ReadI32();
    reader.Skip(16);

    const std::uint32_t textureCount = ReadRecordCount(reader, kAnimName40Bytes);
    out.textureNames.reserve(textureCount);
    for (std::uint32_t i = 0; i < textureCount; ++i) {
        out.textureNames.push_back(reader.ReadFixedString(kAnimName40Bytes));
    }
    out.rootName = reader.ReadFixedString(kAnimName40Bytes);
    const std::uint32_t nodeCount = ReadRecordCount(reader, kMinNodeBytes);
    out.nodes.reserve(nodeCount);
    for (std::uint32_t i = 0; i < nodeCount; ++i) {
        // The node is added before it is read, so a failed one stays in the list, partly filled.
        if (!ReadNode(reader, out, out.nodes.emplace_back())) {
            return false;
        }
    }
    return !reader.Failed();
}
