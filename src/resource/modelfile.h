#pragma once

#include "resource/modelmesh.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

// Key-frame records of model nodes, 20 bytes in the files; the spare floats are kept as read.
struct SRotKey {
    std::int32_t frame = 0;
    float qx = 0, qy = 0, qz = 0, qw = 1;
};
struct SScaleKey {
    std::int32_t frame = 0;
    float sx = 0, sy = 0, sz = 0, spare = 0;
};
struct SPosKey {
    std::int32_t frame = 0;
    float x = 0, y = 0, z = 0, spare = 0;
};
struct STexAnimKey {
    std::int32_t frame = 0;
    float value = 0;
};
// Texture animations of a node: texture index -> channel number -> keys.
using TexAnimMap = std::map<std::int32_t, std::map<std::int32_t, std::vector<STexAnimKey>>>;

// A model's volume box: nine floats (three groups of three) whose meaning the drawing code
// knows, 192 further bytes and a flag, stored as read.
struct SVolumeBox {
    std::array<float, 9> values {};
    std::array<std::uint8_t, 192> extra {};
    std::uint32_t flag = 0;
};

// A 4 x 3 transform as the files store it: three rows of the linear part, then the
// translation row; points are row vectors (p' = p x M).
using ModelMatrix = std::array<float, 12>;

// The pose of a first-generation node; its vertices are already moved by the offset matrix.
struct SModelNodePoseV1 {
    std::array<float, 3> position {};
    std::array<float, 3> rotationAxis {};
    float rotationAngle = 0;
    std::array<float, 3> scale {};
    std::vector<SRotKey> rotationKeys;
};

// The transform and tracks of a second-generation node.
struct SModelNodeTracksV2 {
    ModelMatrix transform {};
    std::vector<SScaleKey> scaleKeys;
    std::vector<SRotKey> rotationKeys;
    std::vector<SPosKey> positionKeys;
    TexAnimMap texAnims;
};

// One node as read: names, the texture names its faces index (already looked up in the
// model's texture-name table), its mesh with faces sorted by texture index, and the part of
// its generation (the other part stays empty).
struct SModelFileNode {
    std::string name;
    std::string parentName;
    std::vector<std::string> textureNames;
    SModelMesh mesh;
    SModelNodePoseV1 v1;
    SModelNodeTracksV2 v2;
};

struct SModelFile {
    std::int32_t version = 0; // the major version byte
    std::uint8_t minor = 0;
    std::int32_t animLength = 0;
    std::int32_t shadeType = 0;
    std::uint8_t alpha = 255;
    float framesPerSecond = 0; // second generation only
    std::vector<std::string> rootNames;
    std::vector<std::string> videoNames; // texture names holding ".bik" (first generation)
    std::vector<SModelFileNode> nodes;
    std::vector<SVolumeBox> volumeBoxes;
};

enum class ModelReadStatus {
    Ok,
    NotModel, // the magic is not "VXSM"
    UnsupportedVersion, // first generation other than 1.0 to 1.5
    Corrupt, // an index outside its table or a face record too short
};

// Readers of the model files. Both start with the magic "VXSM" and the major and minor
// version bytes; everything is little-endian. A Name40 is a 40-byte field, a name up to its
// first zero byte; an LName is a u32 length n and n bytes, of which at most the first 39 are
// kept (a longer name is cut, its rest skipped).
//
// A file that ends early (or whose count promises more records than it holds) is not an
// error: what was read completely is kept and the rest stays empty. Indices that would reach
// outside a table are: the whole file is refused (Corrupt), because the drawing code indexes
// by them. Pure functions over the bytes; `out` is filled only as far as the read got.
//
// ".rsm" (first generation, major 1, minors 0 to 5), after the header:
//   i32 animLength, i32 shadeType, u8 alpha (minor >= 4), 16 reserved bytes;
//   u32 n, n Name40 texture names; Name40 main node name; u32 n, n nodes;
//   u32 n volume boxes: 40-byte records (nine floats, i32 flag; flag 0 adds 3.0 to the first
//   and third float) for minor >= 3, 36-byte records (nine floats) for minor 2, none before.
// A node: Name40 name, Name40 parent name; u32 n, n u32 texture-table indices; 48-byte offset
//   matrix applied to the vertices; floats position[3], rotationAngle, rotationAxis[3],
//   scale[3]; u32 n, n vertices (3 floats); u32 n texture coordinates (minor 1: u, v with
//   colour 0xFFFFFFFF; else u32 colour, u, v); u32 n faces (minor 1: the 20-byte face with
//   smoothing group 0; else 24 bytes, the 20 and an i32 smoothing group); u32 n, n 20-byte
//   rotation keys.
ModelReadStatus ReadModelV1(std::span<const std::uint8_t> bytes, SModelFile& out);

// ".rsm2" (second generation): the minor selects the layout, 1 to 3 are known; any other
// minor gives an empty model (Ok). After the header:
//   i32 animLength, i32 shadeType, u8 alpha, float framesPerSecond;
//   minors 1 and 2: u32 n, n LName texture names; u32 n, n LName root names; u32 n, n nodes;
//   u32 n, n 232-byte volume boxes.
// A node: LName name; u32 n and n bytes of parent name; u32 n textures (minors 1 and 2: u32
//   texture-table indices, minor 3: LName names); 48-byte transform (kept, vertices unchanged);
//   u32 n vertices; u32 n 12-byte texture coordinates; u32 n faces (minor 1: 24-byte faces,
//   minors 2 and 3: u32 length L >= 20, the 20-byte face, (L - 20) / 4 u32 smoothing groups);
//   u32 n scale keys, u32 n rotation keys, u32 n position keys (20 bytes each); minor 3: u32 n
//   texture-animation entries (i32 texture index, u32 n channels of i32 channel, u32 n and n
//   8-byte keys). A repeated texture index replaces the channels read before for it; a repeated
//   channel within one entry appends its keys.
ModelReadStatus ReadModelV2(std::span<const std::uint8_t> bytes, SModelFile& out);
