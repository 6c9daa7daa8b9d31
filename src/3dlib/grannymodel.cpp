/*
 * Builds a drawable model from a runtime model and releases its handles again.
 * InstantiateGrannyModel makes the instance and world pose, then gives each mesh its binding,
 * index copy and either a deformer or, for a model resource, copied vertices. Materials are
 * matched to textures by name and kept as pointers into the caller's vector, so that vector must
 * neither reallocate nor die before the model.
 */
#include "3dlib/grannymodel.h"

#include "3dlib/texture.h"
#include "resource/errorbox.h"

#include <algorithm>

// Defined here, where CTexture is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
SGrannyTexture::SGrannyTexture() = default;
SGrannyTexture::SGrannyTexture(SGrannyTexture&&) noexcept = default;
SGrannyTexture& SGrannyTexture::operator=(SGrannyTexture&&) noexcept = default;
SGrannyTexture::~SGrannyTexture() = default;

// The source mesh pointers are not freed here, because they belong to the model file.
SGrannyModel::~SGrannyModel()
{
    plat::GrannyRuntime& runtime = plat::Granny();
    for (SGrannyMesh& mesh : meshes) {
        if (mesh.deformer) {
            runtime.FreeMeshDeformer(mesh.deformer);
        }
        if (mesh.binding) {
            runtime.FreeMeshBinding(mesh.binding);
        }
    }
    if (worldPose) {
        runtime.FreeWorldPose(worldPose);
    }
    if (instance) {
        runtime.FreeModelInstance(instance);
    }
}

namespace {

// The match is exact, including case, and the first of several equal names wins. Without a match
// the material's entry stays null but keeps its index.
const SGrannyTexture* FindTexture(const std::vector<SGrannyTexture>& textures, const char* fileName)
{
    if (!fileName) {
        return nullptr;
    }
    const auto it = std::find_if(textures.begin(), textures.end(),
        [fileName](const SGrannyTexture& texture) { return texture.fileName == fileName; });
    return it != textures.end() ? &*it : nullptr;
}

} // namespace

std::unique_ptr<SGrannyModel> InstantiateGrannyModel(
    plat::GrannyModel* source, const std::vector<SGrannyTexture>* textures)
{
    plat::GrannyRuntime& runtime = plat::Granny();
    auto model = std::make_unique<SGrannyModel>();
    const plat::GrannySkeleton* skeleton = runtime.ModelSkeleton(source);
    model->instance = runtime.InstantiateModel(source);
    // Counts are clamped because a negative one, cast to size_t for a resize, would become huge.
    model->boneCount = std::max(0, runtime.BoneCount(skeleton));
    model->worldPose = runtime.NewWorldPose(model->boneCount);
    const int meshCount = std::max(0, runtime.MeshCount(source));
    model->meshes.resize(std::size_t(meshCount));
    for (int i = 0; i < meshCount; ++i) {
        SGrannyMesh& mesh = model->meshes[std::size_t(i)];
        mesh.mesh = runtime.Mesh(source, i);
        mesh.binding = runtime.NewMeshBinding(mesh.mesh, skeleton, skeleton);
        mesh.indices.resize(std::size_t(std::max(0, runtime.MeshIndexCount(mesh.mesh))));
        if (!mesh.indices.empty()) {
            runtime.CopyMeshIndices(mesh.mesh, mesh.indices.data());
        }
        mesh.rigid = runtime.MeshIsRigid(mesh.mesh);
        const int vertexCount = std::max(0, runtime.MeshVertexCount(mesh.mesh));
        if (!mesh.rigid) {
            mesh.deformer = runtime.NewMeshDeformer(mesh.mesh);
            if (!mesh.deformer) {
                ShowErrorBox("Granny didn't find a matching deformer for the vertex format used by mesh");
            }
            // Grows to the largest mesh, so deformable meshes of 300 and 120 vertices give 300. A
            // mesh without a deformer counts too.
            model->maxDeformVertices = std::max(model->maxDeformVertices, vertexCount);
        } else if (textures && vertexCount > 0) {
            mesh.vertices.resize(std::size_t(vertexCount));
            runtime.CopyMeshVertices(mesh.mesh, mesh.vertices.data());
        }
        if (textures) {
            const int materialCount = std::max(0, runtime.MeshMaterialCount(mesh.mesh));
            mesh.materials.resize(std::size_t(materialCount));
            for (int m = 0; m < materialCount; ++m) {
                mesh.materials[std::size_t(m)]
                    = FindTexture(*textures, runtime.MaterialTextureName(mesh.mesh, m, plat::kGrannyColourMapType));
            }
        }
    }
    return model;
}
