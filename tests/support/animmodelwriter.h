#pragma once

#include "resource/modelmesh.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writes animated model files (".rsx") for tests and fuzz seeds, with control over every
// field: the arrays are written as given, so a test can make them disagree with the counts.
struct SRsxNode {
    std::uint32_t marker = 0x12345678;
    std::uint32_t endMarker = 0x12345678;
    std::string name;
    std::string parentName;
    std::vector<std::uint32_t> textureIndexes;
    std::uint32_t vertexCount = 0;
    std::vector<std::vector<std::array<float, 3>>> frames;
    std::uint32_t secondCount = 0;
    std::uint32_t sharedSecond = 0;
    std::vector<std::vector<std::uint8_t>> seconds;
    std::vector<SMeshFace> faces;
};

struct SRsxFile {
    std::uint8_t major = 1;
    std::uint8_t minor = 3;
    std::array<std::uint8_t, 4> headerD { 1, 2, 3, 4 };
    std::array<std::uint8_t, 12> headerE { 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    std::array<std::uint8_t, 4> headerF { 17, 18, 19, 20 };
    std::int32_t headerA = 7;
    std::int32_t frameCount = 0;
    std::int32_t headerC = 9;
    std::vector<std::string> textures;
    std::string rootName;
    std::vector<SRsxNode> nodes;
};

std::vector<std::uint8_t> WriteRsx(const SRsxFile& desc);

// A node of `vertexCount` vertices with consistent arrays for `frameCount` frames (vertex i of
// frame f at (i, f, 0)), `secondCount` second entries and one face.
SRsxNode MakeRsxNode(std::string name, std::string parentName, std::uint32_t vertexCount, std::int32_t frameCount,
    std::uint32_t secondCount, bool sharedSecond);
