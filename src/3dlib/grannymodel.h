#pragma once

#include "platform/grannyruntime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTexture;

// A texture of a model file: its file name as the materials name it, and the device texture
// made from its image (null when the image could not be used).
struct SGrannyTexture {
    std::string fileName;
    std::unique_ptr<CTexture> texture;

    SGrannyTexture();
    SGrannyTexture(SGrannyTexture&&) noexcept;
    SGrannyTexture& operator=(SGrannyTexture&&) noexcept;
    ~SGrannyTexture();
};

// One mesh of an instantiated model. `materials` point into the owning resource's textures.
struct SGrannyMesh {
    plat::GrannyMesh* mesh = nullptr;
    plat::GrannyMeshBinding* binding = nullptr;
    plat::GrannyMeshDeformer* deformer = nullptr; // null for a rigid mesh
    bool rigid = false;
    std::vector<std::uint16_t> indices;
    std::vector<plat::GrannyPnt332> vertices; // rigid meshes of a model resource only
    std::vector<const SGrannyTexture*> materials;
};

// A model instance with its world pose and mesh bindings. It frees its runtime handles
// through plat::Granny() when destroyed, so the runtime that made it must still be installed.
struct SGrannyModel {
    plat::GrannyModelInstance* instance = nullptr;
    plat::GrannyWorldPose* worldPose = nullptr;
    std::vector<SGrannyMesh> meshes;
    int boneCount = 0;
    int maxDeformVertices = 0; // the largest vertex count of a deformable mesh

    SGrannyModel() = default;
    SGrannyModel(const SGrannyModel&) = delete;
    SGrannyModel& operator=(const SGrannyModel&) = delete;
    ~SGrannyModel();
};

// Instantiates a model of a file: its world pose, and per mesh a binding to its own skeleton,
// the 16-bit index copy and, for a deformable mesh, a deformer into GrannyPnt332 (a box names
// a mesh the runtime has none for; the mesh then has no deformer). With `textures`, as for a
// model resource, rigid meshes also keep their vertices and each material finds its colour
// texture by file name among them; motion files pass null.
std::unique_ptr<SGrannyModel> InstantiateGrannyModel(
    plat::GrannyModel* source, const std::vector<SGrannyTexture>* textures);
