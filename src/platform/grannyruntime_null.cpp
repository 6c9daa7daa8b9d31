/*
 * Supplies the model runtime for the whole process. Callers reach it through Granny(), which hands
 * out what InstallGrannyRuntime() last stored, or a built-in fallback when that pointer is null.
 * The fallback keeps no state, so its answers do not depend on the order of calls. The atomic
 * pointer is what the two functions share.
 */
#include "platform/grannyruntime.h"

#include <atomic>

namespace plat {

namespace {

// This build has no decoder for the model format: nothing can be read, so no handle is ever
// made, and every call that takes one has nothing to do.
class NullGrannyRuntime final : public GrannyRuntime {
public:
    bool Available() const override { return false; }
    // True even though nothing can be read: only Available() reports that the runtime is absent,
    // not a version mismatch.
    bool VersionsMatch() const override { return true; }

    // The bytes are never looked at, so a sound file and a damaged one get the same null.
    GrannyFile* ReadEntireFileFromMemory(std::span<const std::uint8_t>) override { return nullptr; }
    GrannyFileInfo* GetFileInfo(GrannyFile*) override { return nullptr; }
    void FreeFileSection(GrannyFile*, int) override { }
    void FreeFile(GrannyFile*) override { }

    // The zero counts agree with the null lookups: with a count of 0 every index is outside it,
    // and a loop over the count never runs.
    int TextureCount(const GrannyFileInfo*) override { return 0; }
    GrannyTexture* Texture(const GrannyFileInfo*, int) override { return nullptr; }
    int ModelCount(const GrannyFileInfo*) override { return 0; }
    GrannyModel* Model(const GrannyFileInfo*, int) override { return nullptr; }
    GrannySkeleton* FirstSkeleton(const GrannyFileInfo*) override { return nullptr; }
    int AnimationCount(const GrannyFileInfo*) override { return 0; }
    GrannyAnimation* Animation(const GrannyFileInfo*, int) override { return nullptr; }

    GrannySkeleton* ModelSkeleton(const GrannyModel*) override { return nullptr; }
    int BoneCount(const GrannySkeleton*) override { return 0; }
    int MeshCount(const GrannyModel*) override { return 0; }
    GrannyMesh* Mesh(const GrannyModel*, int) override { return nullptr; }

    const char* MeshName(const GrannyMesh*) override { return nullptr; }
    bool MeshIsRigid(const GrannyMesh*) override { return false; }
    int MeshIndexCount(const GrannyMesh*) override { return 0; }
    int MeshVertexCount(const GrannyMesh*) override { return 0; }
    // Leaves the output untouched, which agrees with an index count of 0.
    void CopyMeshIndices(const GrannyMesh*, std::uint16_t*) override { }
    void CopyMeshVertices(const GrannyMesh*, GrannyPnt332*) override { }
    int MeshMaterialCount(const GrannyMesh*) override { return 0; }
    const char* MaterialTextureName(const GrannyMesh*, int, int) override { return nullptr; }
    // The answer is -1 because 0 would name the first material.
    int FirstGroupMaterialIndex(const GrannyMesh*) override { return -1; }

    const char* TextureFileName(const GrannyTexture*) override { return nullptr; }
    int TextureImageCount(const GrannyTexture*) override { return 0; }
    bool TextureIsColourMap(const GrannyTexture*) override { return false; }
    int TextureWidth(const GrannyTexture*) override { return 0; }
    int TextureHeight(const GrannyTexture*) override { return 0; }
    // False tells the caller that no pixels were written to its buffer.
    bool CopyTextureImage(const GrannyTexture*, int, std::uint8_t*) override { return false; }
    bool TextureHasAlpha(const GrannyTexture*) override { return false; }

    GrannyModelInstance* InstantiateModel(GrannyModel*) override { return nullptr; }
    void FreeModelInstance(GrannyModelInstance*) override { }
    GrannyWorldPose* NewWorldPose(int) override { return nullptr; }
    void FreeWorldPose(GrannyWorldPose*) override { }
    GrannyLocalPose* NewLocalPose(int) override { return nullptr; }
    void FreeLocalPose(GrannyLocalPose*) override { }
    void BuildWorldPose(const GrannySkeleton*, const GrannyLocalPose*, GrannyWorldPose*) override { }
    const float* WorldPoseComposite(const GrannyWorldPose*, int) override { return nullptr; }

    GrannyMeshBinding* NewMeshBinding(const GrannyMesh*, const GrannySkeleton*, const GrannySkeleton*) override
    {
        return nullptr;
    }
    void FreeMeshBinding(GrannyMeshBinding*) override { }
    // As with materials, 0 would be a real bone, so "none" has to be -1.
    int MeshBindingBone(const GrannyMeshBinding*, int) override { return -1; }
    GrannyMeshDeformer* NewMeshDeformer(const GrannyMesh*) override { return nullptr; }
    void FreeMeshDeformer(GrannyMeshDeformer*) override { }
    // Writes no vertices, in step with MeshVertexCount() giving 0.
    void DeformVertices(GrannyMeshDeformer*, const GrannyMeshBinding*, const GrannyWorldPose*, const GrannyMesh*,
        GrannyPnt332*) override
    {
    }

    GrannyControl* PlayControlledAnimation(float, GrannyAnimation*, GrannyModelInstance*) override { return nullptr; }
    void SetControlLoopCount(GrannyControl*, int) override { }
    void SetControlActive(GrannyControl*, bool) override { }
    void FreeControl(GrannyControl*) override { }
    void SetModelClock(GrannyModelInstance*, float) override { }
    void SampleModelAnimations(GrannyModelInstance*, GrannyLocalPose*) override { }
    void FreeCompletedModelControls(GrannyModelInstance*) override { }
    // False tells a caller not to look into a control handle it kept.
    bool HasControl(const GrannyModelInstance*, const GrannyControl*) override { return false; }
    float ControlDurationLeft(const GrannyControl*) override { return 0; }
};

NullGrannyRuntime& NullRuntime()
{
    // Built on first use, and the language makes that safe when several threads arrive together.
    static NullGrannyRuntime runtime;
    return runtime;
}

// Not owned; null selects the fallback.
std::atomic<GrannyRuntime*> s_installed { nullptr };

} // namespace

GrannyRuntime& Granny()
{
    // Loaded once, so the null test and the dereference see the same pointer even if another
    // thread installs a runtime in between. Acquire pairs with the release store below: a thread
    // that sees the pointer also sees what was written to the runtime before it was installed.
    GrannyRuntime* installed = s_installed.load(std::memory_order_acquire);
    return installed ? *installed : NullRuntime();
}

void InstallGrannyRuntime(GrannyRuntime* runtime)
{
    // The earlier runtime is not freed, and references already obtained from Granny() still point
    // to it.
    s_installed.store(runtime, std::memory_order_release);
}

} // namespace plat
