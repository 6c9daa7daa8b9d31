#pragma once

#include "platform/grannyruntime.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

class C3dGrannyModelRes;
class CMatrix;
class CTexture;

// How a skinned model is placed and lit when drawn: rotated about X by the tip, about Y by
// the yaw, moved to the position; each vertex coloured with the intensity
// clamp(normal . light, 0, 1) x weight + base in all three channels and the alpha.
struct SGrannyPlacement {
    std::array<float, 3> position {};
    float yawDegrees = 0;
    float tipRadians = 0;
    std::uint8_t alpha = 255;
    std::array<float, 3> lightDir { 0, -1, 0 }; // world space, normalised
    float weight = 128;
    float base = 127;
    // A turn about Z, in degrees, that the normals take after the model's own turn before
    // they meet the light.
    float lightRollDegrees = 0;
};

// What one drawer changes mesh by mesh while a model is queued.
class IGrannyMeshHooks {
public:
    virtual ~IGrannyMeshHooks() = default;
    // Called for each mesh about to be drawn, with the origin of its bone in model space (its
    // reference point). The texture to draw the mesh with; null keeps the mesh's own.
    virtual CTexture* OnMesh(int mesh, const std::array<float, 3>& referencePoint) = 0;
};

// The most meshes a model actor draws; a model with more draws these and is reported once.
constexpr int kMaxGrannyMeshes = 30;

// The tip about X of a model: a quarter turn when its file name holds "90", else a half turn.
float GrannyTipRadians(std::string_view modelName);

// The model-space transform of a placement as a 4 x 3 matrix.
CMatrix GrannyModelMatrix(const SGrannyPlacement& placement);

// Queues every mesh (at most kMaxGrannyMeshes) of the model's current pose as textured
// triangles; `buffer` is the caller's deform buffer, grown as the model needs. The number of
// meshes queued.
int DrawGrannyModel(C3dGrannyModelRes& model, std::vector<plat::GrannyPnt332>& buffer, const CMatrix& view,
    const SGrannyPlacement& placement, IGrannyMeshHooks* hooks = nullptr);
