/*
 * Turns the bytes of a model file of either generation into an SModelFile. Each entry point checks
 * the magic, reads the header and name tables, then has ReadNodes call its generation's node
 * reader, and reads the volume boxes last. One reader runs through all of this, so the order of
 * the reads is the file layout and must not change. Each node ends in FinishNode, which refuses
 * faces with indices outside the node's arrays and sorts the rest by texture. Running out of bytes
 * is tolerated, while a bad index makes the whole read Corrupt.
 */
#include "resource/modelfile.h"

#include "resource/recordcount.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kName40Bytes = 40;
// An LName lands in a 40-byte zero-filled buffer, so at most 39 bytes of it count.
constexpr std::size_t kLNameKeptBytes = 39;
// An empty LName still takes the four bytes of its length.
constexpr std::size_t kLNameMinBytes = 4;

// The smallest node of each generation: names, counts and matrices with empty arrays.
constexpr std::size_t kMinNodeV1Bytes = 2 * kName40Bytes + 4 + 48 + 40 + 4 * 4;
// The terms are the two name lengths, the texture count, the matrix, three mesh counts and three
// key-track counts, 84 bytes in all. Minor 3 has one more count, which ReadModelV2 adds.
constexpr std::size_t kMinNodeV2Bytes = 4 + 4 + 4 + 48 + 3 * 4 + 3 * 4;

// Nine floats (36 bytes), 192 further bytes and a 4-byte flag.
constexpr std::size_t kVolumeBoxV2Bytes = 232;

std::string CutAtZero(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t { 0 });
    return std::string(bytes.begin(), end);
}

bool IsModelMagic(NByteReader& reader)
{
    // The fifth byte stays zero, so strcmp finds an end after the four bytes read.
    char magic[5] = {};
    reader.ReadBytes(magic, 4);
    return std::strcmp(magic, "VXSM") == 0;
}

// A length and the bytes it counts; a length past the end reads as the end of the file.
std::span<const std::uint8_t> ReadCountedBytes(NByteReader& reader)
{
    const std::uint32_t length = ReadRecordCount(reader, 1);
    return reader.ReadSpan(length);
}

std::string ReadLName(NByteReader& reader)
{
    const std::span<const std::uint8_t> bytes = ReadCountedBytes(reader);
    // The reader has already passed all the counted bytes, so cutting the name does not disturb
    // what follows: a 50-byte name moves the reader by 50 and keeps at most 39.
    return CutAtZero(bytes.first(std::min(bytes.size(), kLNameKeptBytes)));
}

ModelMatrix ReadMatrix(NByteReader& reader)
{
    ModelMatrix matrix;
    for (float& value : matrix) {
        value = reader.ReadF32();
    }
    return matrix;
}

std::array<float, 3> ReadVector(NByteReader& reader)
{
    std::array<float, 3> v;
    for (float& value : v) {
        value = reader.ReadF32();
    }
    return v;
}

// Reads a count and then that many records. recordBytes only serves to check the count against the
// file; how far the reader moves is up to readOne. For fixed records the two must agree, and for
// names recordBytes is the smallest possible size.
template <class T, class ReadOne>
std::vector<T> ReadRecords(NByteReader& reader, std::size_t recordBytes, ReadOne readOne)
{
    const std::uint32_t count = ReadRecordCount(reader, recordBytes);
    std::vector<T> records;
    records.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        records.push_back(readOne(reader));
    }
    return records;
}

std::vector<std::array<float, 3>> ReadVertices(NByteReader& reader)
{
    return ReadRecords<std::array<float, 3>>(reader, 12, ReadVector);
}

SMeshTexCoord ReadTexCoord12(NByteReader& reader)
{
    SMeshTexCoord coord;
    coord.color = reader.ReadU32();
    coord.u = reader.ReadF32();
    coord.v = reader.ReadF32();
    return coord;
}

SMeshFace ReadFace24(NByteReader& reader)
{
    SMeshFace face = ReadMeshFace20(reader);
    face.smoothingGroups.push_back(reader.ReadI32());
    return face;
}

SRotKey ReadRotKey(NByteReader& reader)
{
    SRotKey key;
    key.frame = reader.ReadI32();
    key.qx = reader.ReadF32();
    key.qy = reader.ReadF32();
    key.qz = reader.ReadF32();
    key.qw = reader.ReadF32();
    return key;
}

SScaleKey ReadScaleKey(NByteReader& reader)
{
    SScaleKey key;
    key.frame = reader.ReadI32();
    key.sx = reader.ReadF32();
    key.sy = reader.ReadF32();
    key.sz = reader.ReadF32();
    key.spare = reader.ReadF32();
    return key;
}

SPosKey ReadPosKey(NByteReader& reader)
{
    SPosKey key;
    key.frame = reader.ReadI32();
    key.x = reader.ReadF32();
    key.y = reader.ReadF32();
    key.z = reader.ReadF32();
    key.spare = reader.ReadF32();
    return key;
}

// Texture names of a node from indices into the model's texture-name table.
bool ReadIndexedTextures(NByteReader& reader, const std::vector<std::string>& table, std::vector<std::string>& names)
{
    const std::uint32_t count = ReadRecordCount(reader, 4);
    names.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t index = reader.ReadU32();
        // An index outside the table fails the node, and with it the whole model. Names are copied
        // because the table is local to the entry point and gone once it returns.
        if (index >= table.size()) {
            return false;
        }
        names.push_back(table[index]);
    }
    return true;
}

// Every face index must reach inside the node's arrays: normals and drawing index by them.
bool HasValidFaces(const SModelMesh& mesh, std::size_t textureCount)
{
    return std::all_of(mesh.faces.begin(), mesh.faces.end(), [&](const SMeshFace& face) {
        for (int corner = 0; corner < 3; ++corner) {
            if (face.vertex[corner] >= mesh.vertices.size() || face.texCoord[corner] >= mesh.texCoords.size()) {
                return false;
            }
        }
        // A node that has faces but no textures is refused, since no index is below 0. A node
        // without faces passes.
        return face.texture < textureCount;
    });
}

// Faces ordered by texture index so that a node draws texture by texture; faces with the
// same texture keep their file order.
bool FinishNode(SModelFileNode& node)
{
    if (!HasValidFaces(node.mesh, node.textureNames.size())) {
        return false;
    }
    // Faces with textures 2, 0, 2, 1 become 0, 1, 2, 2, the two faces of texture 2 in their file
    // order.
    std::stable_sort(node.mesh.faces.begin(), node.mesh.faces.end(),
        [](const SMeshFace& a, const SMeshFace& b) { return a.texture < b.texture; });
    return true;
}

void TransformVertices(std::vector<std::array<float, 3>>& vertices, const ModelMatrix& m)
{
    for (std::array<float, 3>& v : vertices) {
        // The old coordinates are copied first because each output needs all three and v is
        // overwritten in place. With an identity linear part and translation (10, 0, 0), the point
        // (1, 2, 3) becomes (11, 2, 3).
        const float x = v[0], y = v[1], z = v[2];
        v[0] = x * m[0] + y * m[3] + z * m[6] + m[9];
        v[1] = x * m[1] + y * m[4] + z * m[7] + m[10];
        v[2] = x * m[2] + y * m[5] + z * m[8] + m[11];
    }
}

// Reads a first-generation node. The offset matrix comes before the pose in the file but is
// applied once the vertices are read, and is not kept afterwards. The pose is only stored; the
// vertices are not moved by it.
bool ReadNodeV1(NByteReader& reader, std::uint8_t minor, const std::vector<std::string>& table, SModelFileNode& node)
{
    node.name = reader.ReadFixedString(kName40Bytes);
    node.parentName = reader.ReadFixedString(kName40Bytes);
    if (!ReadIndexedTextures(reader, table, node.textureNames)) {
        return false;
    }
    const ModelMatrix offset = ReadMatrix(reader);
    SModelNodePoseV1& pose = node.v1;
    pose.position = ReadVector(reader);
    pose.rotationAngle = reader.ReadF32();
    pose.rotationAxis = ReadVector(reader);
    pose.scale = ReadVector(reader);

    SModelMesh& mesh = node.mesh;
    mesh.vertices = ReadVertices(reader);
    TransformVertices(mesh.vertices, offset);
    // Only minor 1 has the short records; minor 0 takes the longer layout together with minors 2
    // to 5. The colour and smoothing group that the short records lack are filled in, so later
    // code sees the same fields for every minor.
    if (minor == 1) {
        mesh.texCoords = ReadRecords<SMeshTexCoord>(reader, 8, [](NByteReader& r) {
            SMeshTexCoord coord;
            coord.color = 0xFFFFFFFFu;
            coord.u = r.ReadF32();
            coord.v = r.ReadF32();
            return coord;
        });
        mesh.faces = ReadRecords<SMeshFace>(reader, 20, [](NByteReader& r) {
            SMeshFace face = ReadMeshFace20(r);
            face.smoothingGroups.push_back(0);
            return face;
        });
    } else {
        mesh.texCoords = ReadRecords<SMeshTexCoord>(reader, 12, ReadTexCoord12);
        mesh.faces = ReadRecords<SMeshFace>(reader, 24, ReadFace24);
    }
    // The keys end the node's bytes, so they are read before the faces are checked.
    pose.rotationKeys = ReadRecords<SRotKey>(reader, 20, ReadRotKey);
    return FinishNode(node);
}

SVolumeBox ReadBoxFloats(NByteReader& reader)
{
    SVolumeBox box;
    for (float& value : box.values) {
        value = reader.ReadF32();
    }
    return box;
}

std::vector<SVolumeBox> ReadBoxesV1(NByteReader& reader, std::uint8_t minor)
{
    if (minor >= 3) {
        return ReadRecords<SVolumeBox>(reader, 40, [](NByteReader& r) {
            SVolumeBox box = ReadBoxFloats(r);
            box.flag = r.ReadU32();
            // A box with flag 0 and a first float of -5 is stored with -2; any other flag leaves
            // the floats as read.
            if (box.flag == 0) {
                box.values[0] += 3.0f;
                box.values[2] += 3.0f;
            }
            return box;
        });
    }
    if (minor == 2) {
        // These records have no flag. It keeps its default 0, but the 3.0 shift above is not
        // applied to them.
        return ReadRecords<SVolumeBox>(reader, 36, ReadBoxFloats);
    }
    reader.ReadU32(); // minors 0 and 1 store a count but no boxes
    return {};
}

// Second-generation faces of minors 2 and 3: a record length, then the record. False for a
// record too short to hold a face.
bool ReadVariableFaces(NByteReader& reader, std::vector<SMeshFace>& faces)
{
    // The smallest entry is a 4-byte length and a 20-byte face without smoothing groups.
    const std::uint32_t count = ReadRecordCount(reader, 4 + 20);
    faces.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = reader.ReadU32();
        if (length < 20) {
            // When the length could not be read because the file ended, this returns true and the
            // faces so far are kept. A length that was really read and is below 20 returns false.
            return reader.Failed();
        }
        // A record that runs past the end counts as a cut file, not as corruption: it is dropped
        // and the earlier faces stay.
        if (!reader.Has(length)) {
            EndReading(reader);
            break;
        }
        // The record gets a reader of its own, and the main one moves past the full length
        // whatever is used. A length of 30 gives (30 - 20) / 4 = 2 smoothing groups, and the last
        // 2 bytes are ignored.
        NByteReader record(reader.ReadSpan(length));
        SMeshFace face = ReadMeshFace20(record);
        face.smoothingGroups.resize((length - 20) / 4);
        for (std::int32_t& group : face.smoothingGroups) {
            group = record.ReadI32();
        }
        faces.push_back(std::move(face));
    }
    return true;
}

// One texture-animation entry: channels of keys, a repeated channel adding to its keys.
std::map<std::int32_t, std::vector<STexAnimKey>> ReadTexAnimChannels(NByteReader& reader)
{
    std::map<std::int32_t, std::vector<STexAnimKey>> channels;
    const std::uint32_t channelCount = ReadRecordCount(reader, 8);
    for (std::uint32_t c = 0; c < channelCount; ++c) {
        // The subscript creates the channel on first sight and finds it again on a repeat, which
        // is how repeated channels collect their keys. The smallest channel is 8 bytes, its number
        // and a key count.
        std::vector<STexAnimKey>& keys = channels[reader.ReadI32()];
        const std::uint32_t keyCount = ReadRecordCount(reader, 8);
        keys.reserve(keys.size() + keyCount);
        for (std::uint32_t k = 0; k < keyCount; ++k) {
            STexAnimKey key;
            key.frame = reader.ReadI32();
            key.value = reader.ReadF32();
            keys.push_back(key);
        }
    }
    return channels;
}

bool ReadNodeV2(NByteReader& reader, std::uint8_t minor, const std::vector<std::string>& table, SModelFileNode& node)
{
    node.name = ReadLName(reader);
    // Unlike the node's own name, the parent name is not limited to 39 bytes; it ends at its first
    // zero byte or at its counted length.
    node.parentName = CutAtZero(ReadCountedBytes(reader));
    // Minor 3 stores texture names in the node itself. The model-wide table is empty then, so
    // indices could not be looked up.
    if (minor == 3) {
        node.textureNames = ReadRecords<std::string>(reader, kLNameMinBytes, ReadLName);
    } else if (!ReadIndexedTextures(reader, table, node.textureNames)) {
        return false;
    }
    SModelNodeTracksV2& tracks = node.v2;
    // Kept for the node's user; unlike the first generation's offset matrix, it is not applied to
    // the vertices here.
    tracks.transform = ReadMatrix(reader);

    SModelMesh& mesh = node.mesh;
    mesh.vertices = ReadVertices(reader);
    mesh.texCoords = ReadRecords<SMeshTexCoord>(reader, 12, ReadTexCoord12);
    if (minor == 1) {
        mesh.faces = ReadRecords<SMeshFace>(reader, 24, ReadFace24);
    } else if (!ReadVariableFaces(reader, mesh.faces)) {
        return false;
    }
    tracks.scaleKeys = ReadRecords<SScaleKey>(reader, 20, ReadScaleKey);
    tracks.rotationKeys = ReadRecords<SRotKey>(reader, 20, ReadRotKey);
    tracks.positionKeys = ReadRecords<SPosKey>(reader, 20, ReadPosKey);
    if (minor == 3) {
        const std::uint32_t entries = ReadRecordCount(reader, 8);
        for (std::uint32_t i = 0; i < entries; ++i) {
            // The index needs its own statement: in an assignment the right side is evaluated
            // first, so reading it inside the subscript would take the channels before the index.
            const std::int32_t textureIndex = reader.ReadI32();
            tracks.texAnims[textureIndex] = ReadTexAnimChannels(reader);
        }
    }
    return FinishNode(node);
}

// Reads the nodes until the count or the file ends; a node cut short by the end is kept with
// what it holds.
template <class ReadNode>
bool ReadNodes(NByteReader& reader, std::size_t minNodeBytes, std::vector<SModelFileNode>& nodes, ReadNode readNode)
{
    const std::uint32_t count = ReadRecordCount(reader, minNodeBytes);
    nodes.reserve(count);
    // The check on Failed stops the loop after a node that the end of the file cut short; without
    // it, empty nodes would follow up to the count.
    for (std::uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        // The node is added before it is read, which is what keeps a cut node in the list. A
        // refused node also stays there, but the caller then reports Corrupt.
        if (!readNode(nodes.emplace_back())) {
            return false;
        }
    }
    return true;
}

} // namespace

// Reads a first-generation model. The node, video and root lists are appended to, not cleared, so
// `out` is expected to be newly made. Version and minor are filled in even when the result is
// UnsupportedVersion.
ModelReadStatus ReadModelV1(std::span<const std::uint8_t> bytes, SModelFile& out)
{
    NByteReader reader(bytes);
    if (!IsModelMagic(reader)) {
        return ModelReadStatus::NotModel;
    }
    out.version = reader.ReadU8();
    out.minor = reader.ReadU8();
    const std::uint8_t minor = out.minor;
    if (out.version != 1 || minor > 5) {
        return ModelReadStatus::UnsupportedVersion;
    }
    out.animLength = reader.ReadI32();
    out.shadeType = reader.ReadI32();
    // Before minor 4 the file has no alpha byte, and reading one would shift all that follows; 255
    // stands in for it.
    out.alpha = minor >= 4 ? reader.ReadU8() : 255;
    reader.Skip(16);

    const std::vector<std::string> textures = ReadRecords<std::string>(
        reader, kName40Bytes, [](NByteReader& r) { return r.ReadFixedString(kName40Bytes); });
    // Video names come from the whole table, whether or not a node uses them. The match is
    // case-sensitive and finds ".bik" anywhere in the name.
    for (const std::string& name : textures) {
        if (name.find(".bik") != std::string::npos) {
            out.videoNames.push_back(name);
        }
    }
    const std::string mainNode = reader.ReadFixedString(kName40Bytes);
    if (!ReadNodes(reader, kMinNodeV1Bytes, out.nodes,
            [&](SModelFileNode& node) { return ReadNodeV1(reader, minor, textures, node); })) {
        return ModelReadStatus::Corrupt;
    }
    // This generation has exactly one root name, added only after all nodes were accepted.
    out.rootNames.push_back(mainNode);
    out.volumeBoxes = ReadBoxesV1(reader, minor);
    return ModelReadStatus::Ok;
}

ModelReadStatus ReadModelV2(std::span<const std::uint8_t> bytes, SModelFile& out)
{
    NByteReader reader(bytes);
    if (!IsModelMagic(reader)) {
        return ModelReadStatus::NotModel;
    }
    out.version = reader.ReadU8();
    out.minor = reader.ReadU8();
    const std::uint8_t minor = out.minor;
    // For an unknown minor only the version bytes are filled in, so an Ok result can come without
    // nodes.
    if (minor < 1 || minor > 3) {
        return ModelReadStatus::Ok;
    }
    out.animLength = reader.ReadI32();
    out.shadeType = reader.ReadI32();
    out.alpha = reader.ReadU8();
    out.framesPerSecond = reader.ReadF32();

    std::vector<std::string> textures;
    if (minor != 3) {
        textures = ReadRecords<std::string>(reader, kLNameMinBytes, ReadLName);
    }
    out.rootNames = ReadRecords<std::string>(reader, kLNameMinBytes, ReadLName);
    // With minor 3 the smallest node grows from 84 to 88 bytes by the count of texture-animation
    // entries.
    if (!ReadNodes(reader, kMinNodeV2Bytes + (minor == 3 ? 4 : 0), out.nodes,
            [&](SModelFileNode& node) { return ReadNodeV2(reader, minor, textures, node); })) {
        return ModelReadStatus::Corrupt;
    }
    out.volumeBoxes = ReadRecords<SVolumeBox>(reader, kVolumeBoxV2Bytes, [](NByteReader& r) {
        SVolumeBox box = ReadBoxFloats(r);
        r.ReadBytes(box.extra.data(), box.extra.size());
        // The flag is stored as read; the 3.0 shift of first-generation boxes has no counterpart
        // here.
        box.flag = r.ReadU32();
        return box;
    });
    return ModelReadStatus::Ok;
}
