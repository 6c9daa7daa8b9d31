/*
 * Stands in for the model runtime with plain structs whose fields a test fills in and reads back.
 * Contents go in through AddFile, come out through the reading and counting methods, and serve as
 * input for instances, poses, bindings and controls. The simple overrides are answered here from
 * the fields or just record that they were called. Handles belong to the runtime's pools, so each
 * pointer is good until its matching Free call or the end of the runtime, and LiveHandles tells
 * how many remain.
 */
#pragma once

#include "platform/grannyruntime.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The handle types of the fake model runtime: plain descriptions a test fills in.
namespace plat {

struct GrannyTexture {
    std::string fileName;
    // Only reported; CopyTextureImage still gives nothing but image 0.
    int imageCount = 1;
    bool colourMap = true;
    int width = 1;
    int height = 1;
    // Starts empty, so a default texture reports 1 x 1 but refuses to be copied until it has 4
    // bytes.
    std::vector<std::uint8_t> rgba; // width x height x 4 bytes
    bool hasAlpha = false;
};

struct GrannyMesh {
    std::string name;
    bool rigid = true;
    // Independent of rigid: NewMeshDeformer looks at this flag alone and gives null when it is
    // false.
    bool deformable = true; // the runtime has a deformer for its vertex type
    // The answer of MeshBindingBone for index 0 of a binding of this mesh.
    int bone = 0;
    std::vector<std::uint16_t> indices;
    std::vector<GrannyPnt332> vertices;
    std::vector<std::string> materialTextures; // colour map file name per material ("" none)
    int firstGroupMaterial = 0;
};

struct GrannySkeleton {
    // Reported by BoneCount; poses are sized by the count passed to NewWorldPose or NewLocalPose
    // instead.
    int bones = 1;
};

struct GrannyModel {
    GrannySkeleton skeleton;
    std::vector<GrannyMesh> meshes;
};

struct GrannyAnimation {
    std::string name;
    float seconds = 0; // one loop's length; 0: its controls never complete
};

// Handed out by pointer into these vectors, so fill them before the runtime is asked for a
// texture, model or animation; growing one later can move its elements and leave such pointers
// dangling.
struct GrannyFileInfo {
    std::vector<GrannyTexture> textures;
    std::vector<GrannyModel> models;
    std::vector<GrannyAnimation> animations;
};

struct GrannyFile {
    GrannyFileInfo* info = nullptr; // null: a file without contents
    // The section numbers passed to FreeFileSection, in call order and with repeats. Freeing a
    // section releases nothing else, so the contents stay readable.
    std::vector<int> freedSections;
};

struct GrannyModelInstance {
    GrannyModel* model = nullptr;
    // Set by SetModelClock and compared with the start and length of the instance's controls; it
    // does not advance by itself.
    float clock = 0;
    // Counts the calls of FreeCompletedModelControls, also those that found nothing to free.
    int completedFrees = 0;
};

struct GrannyWorldPose {
    std::vector<std::array<float, 16>> composites;
    // Counts BuildWorldPose calls. The matrices are fixed when the pose is made, so building
    // changes only this number.
    int builds = 0;
};

struct GrannyLocalPose {
    int bones = 0;
    // Counts SampleModelAnimations calls; no bone data is kept for a local pose.
    int samples = 0;
};

struct GrannyMeshBinding {
    // These are borrowed pointers, so the mesh and skeletons must stay in place for as long as the
    // binding is used.
    const GrannyMesh* mesh = nullptr;
    const GrannySkeleton* from = nullptr;
    const GrannySkeleton* to = nullptr;
};

struct GrannyMeshDeformer {
    const GrannyMesh* mesh = nullptr;
};

struct GrannyControl {
    GrannyAnimation* animation = nullptr;
    GrannyModelInstance* instance = nullptr;
    float start = -1;
    // 0 means endless to ControlDurationLeft. The value stays -1 until SetControlLoopCount is
    // called.
    int loopCount = -1;
    // Recorded for the test to read; it has no effect on the time left or on the sweep of
    // completed controls.
    bool active = true;
};

} // namespace plat

// A model runtime for tests. A test describes file contents and registers them under the
// file's bytes; ReadEntireFileFromMemory finds them by those bytes. Every handle it makes is
// counted until freed, so a test can check that nothing leaked and nothing was freed twice.
// Composite matrices are the identity with the bone number + 1 as x translation; deformed
// vertices are the mesh's vertices moved by 1 in x.
class FakeGrannyRuntime final : public plat::GrannyRuntime {
public:
    // A test may set these two at will. They change only the answers of Available and
    // VersionsMatch; the other methods work the same when either is false.
    bool available = true;
    bool versionsMatch = true;

    // Registers file contents under `bytes`; with `withInfo` false the file reads but has no
    // contents. Returns the stored description.
    plat::GrannyFileInfo& AddFile(const std::string& bytes, plat::GrannyFileInfo info = {}, bool withInfo = true);

    int FilesRead() const { return m_filesRead; }
    std::size_t LiveHandles() const;
    // Controls in the order they were started. The pointers are borrowed from the pool, and the
    // reference follows later changes to the log.
    const std::vector<plat::GrannyControl*>& Controls() const { return m_controlLog; }

    bool Available() const override { return available; }
    bool VersionsMatch() const override { return versionsMatch; }

    plat::GrannyFile* ReadEntireFileFromMemory(std::span<const std::uint8_t> bytes) override;
    // Gives null both for a null file and for one registered with withInfo false, so a caller's
    // handling of each can be tested.
    plat::GrannyFileInfo* GetFileInfo(plat::GrannyFile* file) override { return file ? file->info : nullptr; }
    void FreeFileSection(plat::GrannyFile* file, int section) override { file->freedSections.push_back(section); }
    void FreeFile(plat::GrannyFile* file) override { Free(m_files, file); }

    // The counting and naming methods read straight through the pointer and need a valid one; only
    // a few, such as GetFileInfo and BoneCount, accept null.
    int TextureCount(const plat::GrannyFileInfo* info) override { return int(info->textures.size()); }
    plat::GrannyTexture* Texture(const plat::GrannyFileInfo* info, int index) override;
    int ModelCount(const plat::GrannyFileInfo* info) override { return int(info->models.size()); }
    plat::GrannyModel* Model(const plat::GrannyFileInfo* info, int index) override;
    plat::GrannySkeleton* FirstSkeleton(const plat::GrannyFileInfo* info) override;
    int AnimationCount(const plat::GrannyFileInfo* info) override { return int(info->animations.size()); }
    plat::GrannyAnimation* Animation(const plat::GrannyFileInfo* info, int index) override;

    plat::GrannySkeleton* ModelSkeleton(const plat::GrannyModel* model) override;
    int BoneCount(const plat::GrannySkeleton* skeleton) override { return skeleton ? skeleton->bones : 0; }
    int MeshCount(const plat::GrannyModel* model) override { return int(model->meshes.size()); }
    plat::GrannyMesh* Mesh(const plat::GrannyModel* model, int index) override;

    const char* MeshName(const plat::GrannyMesh* mesh) override { return mesh->name.c_str(); }
    bool MeshIsRigid(const plat::GrannyMesh* mesh) override { return mesh->rigid; }
    int MeshIndexCount(const plat::GrannyMesh* mesh) override { return int(mesh->indices.size()); }
    int MeshVertexCount(const plat::GrannyMesh* mesh) override { return int(mesh->vertices.size()); }
    void CopyMeshIndices(const plat::GrannyMesh* mesh, std::uint16_t* out) override;
    void CopyMeshVertices(const plat::GrannyMesh* mesh, plat::GrannyPnt332* out) override;
    int MeshMaterialCount(const plat::GrannyMesh* mesh) override { return int(mesh->materialTextures.size()); }
    const char* MaterialTextureName(const plat::GrannyMesh* mesh, int material, int mapType) override;
    int FirstGroupMaterialIndex(const plat::GrannyMesh* mesh) override { return mesh->firstGroupMaterial; }

    const char* TextureFileName(const plat::GrannyTexture* texture) override { return texture->fileName.c_str(); }
    int TextureImageCount(const plat::GrannyTexture* texture) override { return texture->imageCount; }
    bool TextureIsColourMap(const plat::GrannyTexture* texture) override { return texture->colourMap; }
    int TextureWidth(const plat::GrannyTexture* texture) override { return texture->width; }
    int TextureHeight(const plat::GrannyTexture* texture) override { return texture->height; }
    bool CopyTextureImage(const plat::GrannyTexture* texture, int image, std::uint8_t* rgba) override;
    bool TextureHasAlpha(const plat::GrannyTexture* texture) override { return texture->hasAlpha; }

    plat::GrannyModelInstance* InstantiateModel(plat::GrannyModel* model) override;
    void FreeModelInstance(plat::GrannyModelInstance* instance) override { Free(m_instances, instance); }
    plat::GrannyWorldPose* NewWorldPose(int boneCount) override;
    void FreeWorldPose(plat::GrannyWorldPose* pose) override { Free(m_worldPoses, pose); }
    plat::GrannyLocalPose* NewLocalPose(int boneCount) override;
    void FreeLocalPose(plat::GrannyLocalPose* pose) override { Free(m_localPoses, pose); }
    // Ignores the skeleton and the local pose, so the composites are the same before and after and
    // a test can work them out from the bone number alone.
    void BuildWorldPose(
        const plat::GrannySkeleton*, const plat::GrannyLocalPose*, plat::GrannyWorldPose* world) override
    {
        ++world->builds;
    }
    const float* WorldPoseComposite(const plat::GrannyWorldPose* pose, int bone) override;

    plat::GrannyMeshBinding* NewMeshBinding(
        const plat::GrannyMesh* mesh, const plat::GrannySkeleton* from, const plat::GrannySkeleton* to) override;
    void FreeMeshBinding(plat::GrannyMeshBinding* binding) override { Free(m_bindings, binding); }
    int MeshBindingBone(const plat::GrannyMeshBinding* binding, int index) override;
    plat::GrannyMeshDeformer* NewMeshDeformer(const plat::GrannyMesh* mesh) override;
    void FreeMeshDeformer(plat::GrannyMeshDeformer* deformer) override { Free(m_deformers, deformer); }
    void DeformVertices(plat::GrannyMeshDeformer* deformer, const plat::GrannyMeshBinding* binding,
        const plat::GrannyWorldPose* pose, const plat::GrannyMesh* mesh, plat::GrannyPnt332* out) override;

    plat::GrannyControl* PlayControlledAnimation(
        float startSeconds, plat::GrannyAnimation* animation, plat::GrannyModelInstance* instance) override;
    void SetControlLoopCount(plat::GrannyControl* control, int loopCount) override { control->loopCount = loopCount; }
    void SetControlActive(plat::GrannyControl* control, bool active) override { control->active = active; }
    void FreeControl(plat::GrannyControl* control) override { Free(m_controls, control); }
    void SetModelClock(plat::GrannyModelInstance* instance, float seconds) override { instance->clock = seconds; }
    // Leaves the instance unread, so sampling neither moves its clock nor completes its controls.
    void SampleModelAnimations(plat::GrannyModelInstance*, plat::GrannyLocalPose* local) override { ++local->samples; }
    // Counts the call and frees the instance's controls that completed (dropping them from
    // Controls() too).
    void FreeCompletedModelControls(plat::GrannyModelInstance* instance) override;
    bool HasControl(const plat::GrannyModelInstance* instance, const plat::GrannyControl* control) override;
    // Endless controls and those of animations without a length answer kEndless.
    float ControlDurationLeft(const plat::GrannyControl* control) override;
    // Greater than 0, so FreeCompletedModelControls never takes an endless control for a completed
    // one.
    static constexpr float kEndless = 1e9f;

private:
    // Holds each item through its own unique_ptr, so a handle keeps its address when the vector
    // grows or another item is erased.
    template <class T> using Pool = std::vector<std::unique_ptr<T>>;
    // Value-initialises a new item and leaves its ownership with the pool; the caller gets a
    // borrowed pointer to fill in and must return it through Free.
    template <class T> static T* Make(Pool<T>& pool)
    {
        pool.push_back(std::make_unique<T>());
        return pool.back().get();
    }
    template <class T> static void Free(Pool<T>& pool, T* item);

    std::map<std::string, std::unique_ptr<plat::GrannyFileInfo>> m_contents;
    // Shares its keys with m_contents, as AddFile writes both. Kept apart so that the description
    // stays stored, and can be returned by AddFile, even when a read must not show it.
    std::map<std::string, bool> m_withInfo;
    int m_filesRead = 0;
    Pool<plat::GrannyFile> m_files;
    Pool<plat::GrannyModelInstance> m_instances;
    Pool<plat::GrannyWorldPose> m_worldPoses;
    Pool<plat::GrannyLocalPose> m_localPoses;
    Pool<plat::GrannyMeshBinding> m_bindings;
    Pool<plat::GrannyMeshDeformer> m_deformers;
    Pool<plat::GrannyControl> m_controls;
    std::vector<plat::GrannyControl*> m_controlLog;
};
