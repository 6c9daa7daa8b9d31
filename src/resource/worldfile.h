#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One placed model: the model file (".rsm" or ".rsm2", loaded later by the world through the
// resource manager) and its placement. Files before 1.3 hold no name, animType or blockType.
struct SWorldModel {
    std::string name; // 40-byte field
    std::string modelName; // 80-byte field
    std::string nodeName; // 80-byte field
    float position[3] = {};
    float rotation[3] = {};
    float scale[3] = {};
    std::int32_t animType = 0;
    std::int32_t blockType = 0;
    // Above 100 or not above 0 (NaN too) it becomes 1.
    float animSpeed = 1.0f;
};

// One placed sound source (the 192-byte record of version 2.0; older files hold 188 bytes
// without the interval).
struct SWorldSound {
    std::string name; // 80-byte field; at most 79 characters before version 2.0
    std::string waveName; // 80-byte field, the sound file; the same limit
    float position[3] = {};
    std::uint32_t value = 0; // kept by the sound source as it is
    std::int32_t width = 0;
    std::int32_t height = 0;
    float range = 0.0f;
    float intervalSeconds = 4.0f;
};

// One placed effect (116 bytes in the file).
struct SWorldEffect {
    std::string name; // 80-byte field
    float position[3] = {};
    std::int32_t effectType = 0;
    float params[5] = {};
};

// One node of the world's quad tree, 48 bytes in the file.
struct SWorldQuadBox {
    float maximum[3] = {};
    float minimum[3] = {};
    float extent[3] = {};
    float centre[3] = {};
};
static_assert(sizeof(SWorldQuadBox) == 48);

// The contents of a world file ("rsw"). Little-endian; the header is the magic "VXSW" and
// the major and minor version bytes. Accepted: majors 0 and 1 at any minor, major 2 at minors
// 0 to 2. "v >= 1.n" below means major 1 with minor at least n, or major 2. The body:
//   v >= 2.2: 1 byte for the renderer's flag
//   40 bytes, not used; 40 bytes ground file name; v >= 1.4: 40 bytes attribute file name;
//   40 bytes source file name (not used by the program)
//   v >= 1.3: water level (float)
//   v >= 1.8: water type (i32), wave height, wave speed, wave pitch (floats)
//   v >= 1.9: water animation speed (i32)
//   v >= 1.5: light longitude, latitude (i32 degrees), diffuse and ambient (3 floats each)
//   v >= 1.7: 4 unused bytes
//   v >= 1.6: bounds (4 x i32)
//   u32 object count, each object an i32 type and its record: 1 model (v >= 1.3: 40-byte
//   name, i32 animType, float animSpeed, i32 blockType; then 80-byte model name, 80-byte node
//   name, position, rotation, scale: 9 floats), 2 light (108 bytes, skipped), 3 sound
//   (major 2: 192 bytes; older: 188), 4 effect (116 bytes); any other type has no record
//   v >= 2.1: the quad tree, 1365 nodes of 48 bytes, depth first down to depth 5
// A field the file is too short for keeps its default, as does a field the version lacks.
struct SWorldFile {
    static constexpr std::size_t kQuadTreeNodes = 1365;

    std::uint8_t versionMajor = 0;
    std::uint8_t versionMinor = 0;
    // The renderer's byte flag of files 2.2 and later. The world applies it on the main thread
    // when it enters the map, because loading may run on the world loader's thread.
    std::optional<std::uint8_t> rendererFlag;
    std::string groundFileName;
    std::string attrFileName; // empty before 1.4
    std::string sourceFileName;
    float waterLevel = 0.0f; // files before 1.3 hold none
    std::int32_t waterType = 0;
    float waveHeight = 1.0f;
    float waveSpeed = 2.0f;
    float wavePitch = 50.0f;
    std::int32_t waterAnimSpeed = 3;
    std::int32_t lightLongitude = 45;
    std::int32_t lightLatitude = 45;
    // (0, 1, 0) turned about X by the latitude, then about Y by the longitude.
    float lightDirection[3] = {};
    // Like the renderer's flag, the map environment takes these on the main thread.
    float diffuse[3] = { 1.0f, 1.0f, 1.0f };
    float ambient[3] = { 0.3f, 0.3f, 0.3f };
    std::int32_t bounds[4] = { -500, 500, -500, 500 };
    std::vector<SWorldModel> models;
    std::vector<SWorldEffect> effects;
    std::vector<SWorldSound> sounds;
    // Empty before 2.1; else kQuadTreeNodes boxes, node then its four children, depth first,
    // children in the order (lower x, lower z), (upper x, lower z), (lower x, upper z),
    // (upper x, upper z). Nodes the file is too short for have zero boxes with the y range
    // -1000000 to 1000000.
    std::vector<SWorldQuadBox> quadTree;
};

struct SWorldParse {
    enum class Status {
        Ok,
        BadMagic,
        UnsupportedVersion,
    };
    Status status = Status::BadMagic;
    SWorldFile world;
};

// Parses the whole file. The object list ends at the end of the file whatever its count says,
// and an object whose record is cut off there is dropped.
SWorldParse ParseWorldFile(std::span<const std::uint8_t> bytes);
