#pragma once

#include "resource/modelmesh.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One node of an animated model as read.
struct SAnimModelFileNode {
    std::string name;
    std::string parentName;
    // Entries of the model's texture-name table; indices outside it are left out.
    std::vector<std::uint32_t> textureIndexes;
    std::uint32_t vertexCount = 0;
    std::uint32_t secondCount = 0;
    std::uint32_t sharedSecond = 0;
    // frameCount arrays of vertexCount positions.
    std::vector<std::vector<std::array<float, 3>>> frames;
    // 12-byte entries of meaning unknown to the client: one array when sharedSecond is set,
    // else one per frame.
    std::vector<std::vector<std::uint8_t>> seconds;
    // The 24-byte faces of the file (one smoothing group each), indices as stored.
    std::vector<SMeshFace> faces;
};

struct SAnimModelFile {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::int32_t headerA = 2;
    std::int32_t frameCount = 0;
    std::int32_t headerC = 0;
    std::array<std::uint8_t, 4> headerD { 0x00, 0x00, 0x80, 0x3F }; // the float 1.0
    std::array<std::uint8_t, 12> headerE {};
    std::array<std::uint8_t, 4> headerF { 255, 0, 0, 0 };
    std::vector<std::string> textureNames;
    std::string rootName;
    std::vector<SAnimModelFileNode> nodes;
};

// Reads an animated model (".rsx"); false when a node marker is wrong or the file ends early. Little-endian; a Name40
// is a 40-byte field, a name up to its first zero byte.
//   4-byte magic (not checked), u8 major, u8 minor;
//   major 1, minor >= 2: headerD (4 bytes), headerE (12 bytes); major 1, minor 3: headerF (4);
//   i32 headerA, i32 frameCount, i32 headerC, 16 reserved bytes;
//   u32 n, n Name40 texture names; Name40 root node name; u32 n, n nodes.
// A node: u32 marker 0x12345678; Name40 name, Name40 parent name; u32 n, n u32 texture
//   indices; u32 vertexCount, then per frame vertexCount x 3 floats; u32 secondCount, u32
//   sharedSecond, then one (shared) or frameCount arrays of secondCount x 12 bytes; u32 n, n
//   24-byte faces; u32 marker 0x12345678.
// Pure; `out` is filled as far as the read got.
bool ReadAnimModel(std::span<const std::uint8_t> bytes, SAnimModelFile& out);
