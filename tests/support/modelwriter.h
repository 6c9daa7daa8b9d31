#pragma once

#include "resource/modelfile.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes model files (".rsm" and ".rsm2") for tests, fuzz seeds and benchmarks, with control
// over every field, in the layout of its major and minor version.
struct SRsmTexAnimEntry {
    std::int32_t textureIndex = 0;
    std::vector<std::pair<std::int32_t, std::vector<STexAnimKey>>> channels;
};

struct SRsmNode {
    std::string name;
    std::string parentName;
    std::vector<std::uint32_t> textureIndexes; // first generation, second generation minors 1 and 2
    std::vector<std::string> textureNames; // second generation minor 3
    ModelMatrix matrix { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 };
    std::array<float, 3> position {};
    float rotationAngle = 0;
    std::array<float, 3> rotationAxis {};
    std::array<float, 3> scale { 1, 1, 1 };
    std::vector<std::array<float, 3>> vertices;
    std::vector<SMeshTexCoord> texCoords;
    // The first smoothing group goes into 24-byte faces (0 when there is none); variable faces
    // carry all of them.
    std::vector<SMeshFace> faces;
    // The record length of variable faces; 0 writes 20 + 4 per smoothing group. A longer
    // record is padded with zeros after the groups; a shorter one is still written whole.
    std::uint32_t faceRecordBytes = 0;
    std::vector<SScaleKey> scaleKeys;
    std::vector<SRotKey> rotationKeys;
    std::vector<SPosKey> positionKeys;
    std::vector<SRsmTexAnimEntry> texAnims;
};

struct SRsmFile {
    std::uint8_t major = 1; // 1 for ".rsm"; 2 for ".rsm2" files
    std::uint8_t minor = 5;
    bool secondGeneration = false;
    std::int32_t animLength = 0;
    std::int32_t shadeType = 0;
    std::uint8_t alpha = 255;
    float framesPerSecond = 0;
    std::vector<std::string> textures;
    std::string mainNode; // first generation
    std::vector<std::string> rootNames; // second generation
    std::vector<SRsmNode> nodes;
    std::vector<SVolumeBox> boxes;
};

std::vector<std::uint8_t> WriteRsm(const SRsmFile& desc);

// A first- or second-generation model of `nodeCount` nodes, each a grid of `facesPerNode`
// faces (rounded to pairs) on two textures, the nodes chained as parent and child.
SRsmFile MakeGridModel(std::size_t nodeCount, std::size_t facesPerNode, bool secondGeneration);
