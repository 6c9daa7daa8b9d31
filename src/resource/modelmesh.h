#pragma once

#include "nlib/bytereader.h"

#include <array>
#include <cstdint>
#include <vector>

// The triangle mesh of a model node as the model files store it, with the normals the loader
// derives from it. Indices are checked against the arrays when a file is read.
struct SMeshTexCoord {
    std::uint32_t color = 0;
    float u = 0;
    float v = 0;
};

struct SMeshFace {
    std::array<std::uint16_t, 3> vertex {};
    std::array<std::uint16_t, 3> texCoord {};
    std::uint16_t texture = 0; // index into the node's textures
    std::int32_t twoSided = 0;
    std::vector<std::int32_t> smoothingGroups;
};

struct SModelMesh {
    std::vector<std::array<float, 3>> vertices;
    std::vector<SMeshTexCoord> texCoords;
    std::vector<SMeshFace> faces;
    // One per face, and three per face (its corners in order); empty until built.
    std::vector<std::array<float, 3>> faceNormals;
    std::vector<std::array<float, 3>> cornerNormals;
    // The mesh record's 32 lists and one further container, empty after Init; the model
    // readers do not fill them.
    std::array<std::vector<std::int32_t>, 32> lists;
    std::vector<std::int32_t> extra;

    // Empties every array and list. Free also gives their memory back.
    void Init();
    void Free();
};

// The 20 bytes every face record starts with: three u16 vertex indices, three u16
// texture-coordinate indices, u16 texture index, 2 padding bytes, i32 two-sided flag.
SMeshFace ReadMeshFace20(NByteReader& reader);
