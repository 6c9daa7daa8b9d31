#pragma once

#include <cstdint>
#include <span>

// The skinned-model runtime: it reads ".gr2" model files and instantiates, poses, skins and
// animates their models. The format is closed and this build carries no decoder for it, so
// the runtime in use is the null one (Available() false): every file fails to read and every
// other call takes null handles and answers null or 0. Tests install a fake that describes
// models in memory, which lets the resource code above run its real logic.
//
// Handles are opaque: only the runtime that made them looks inside. One runtime per process,
// used on the main thread and on the world loader's thread under the resource manager's lock.
namespace plat {

struct GrannyFile;
struct GrannyFileInfo;
struct GrannyModel;
struct GrannySkeleton;
struct GrannyMesh;
struct GrannyTexture;
struct GrannyAnimation;
struct GrannyModelInstance;
struct GrannyWorldPose;
struct GrannyLocalPose;
struct GrannyMeshBinding;
struct GrannyMeshDeformer;
struct GrannyControl;

// The one vertex layout the program draws skinned models with: position, normal, texture
// coordinate, 32 bytes.
struct GrannyPnt332 {
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(GrannyPnt332) == 32);

// The material map type that holds a mesh's colour texture.
constexpr int kGrannyColourMapType = 2;

class GrannyRuntime {
public:
    virtual ~GrannyRuntime() = default;

    // False when the runtime cannot read model files at all.
    virtual bool Available() const = 0;
    // False when the runtime's version differs from the one the program was written for.
    virtual bool VersionsMatch() const = 0;

    // Files. ReadEntireFileFromMemory copies what it needs; null when the bytes are not a
    // model file. GetFileInfo: the file's table of contents, null when it has none.
    // FreeFileSection drops the bytes of one section once everything is instantiated.
    virtual GrannyFile* ReadEntireFileFromMemory(std::span<const std::uint8_t> bytes) = 0;
    virtual GrannyFileInfo* GetFileInfo(GrannyFile* file) = 0;
    virtual void FreeFileSection(GrannyFile* file, int section) = 0;
    virtual void FreeFile(GrannyFile* file) = 0;

    // What a file holds. Indexes outside the counts give null.
    virtual int TextureCount(const GrannyFileInfo* info) = 0;
    virtual GrannyTexture* Texture(const GrannyFileInfo* info, int index) = 0;
    virtual int ModelCount(const GrannyFileInfo* info) = 0;
    virtual GrannyModel* Model(const GrannyFileInfo* info, int index) = 0;
    virtual GrannySkeleton* FirstSkeleton(const GrannyFileInfo* info) = 0;
    virtual int AnimationCount(const GrannyFileInfo* info) = 0;
    virtual GrannyAnimation* Animation(const GrannyFileInfo* info, int index) = 0;

    virtual GrannySkeleton* ModelSkeleton(const GrannyModel* model) = 0;
    virtual int BoneCount(const GrannySkeleton* skeleton) = 0;
    virtual int MeshCount(const GrannyModel* model) = 0;
    virtual GrannyMesh* Mesh(const GrannyModel* model, int index) = 0;

    // Meshes. A rigid mesh moves with one bone; a deformable one is skinned over several.
    // The copies write MeshIndexCount 16-bit indices and MeshVertexCount vertices.
    virtual const char* MeshName(const GrannyMesh* mesh) = 0;
    virtual bool MeshIsRigid(const GrannyMesh* mesh) = 0;
    virtual int MeshIndexCount(const GrannyMesh* mesh) = 0;
    virtual int MeshVertexCount(const GrannyMesh* mesh) = 0;
    virtual void CopyMeshIndices(const GrannyMesh* mesh, std::uint16_t* out) = 0;
    virtual void CopyMeshVertices(const GrannyMesh* mesh, GrannyPnt332* out) = 0;
    virtual int MeshMaterialCount(const GrannyMesh* mesh) = 0;
    // The file name of the texture in the material's map of that type; null when none.
    virtual const char* MaterialTextureName(const GrannyMesh* mesh, int material, int mapType) = 0;
    // The material index of the mesh's first triangle group; -1 without groups.
    virtual int FirstGroupMaterialIndex(const GrannyMesh* mesh) = 0;

    // Textures. CopyTextureImage writes width x height pixels of bytes red, green, blue,
    // alpha, rows from the top; false when the image cannot be copied.
    virtual const char* TextureFileName(const GrannyTexture* texture) = 0;
    virtual int TextureImageCount(const GrannyTexture* texture) = 0;
    virtual bool TextureIsColourMap(const GrannyTexture* texture) = 0;
    virtual int TextureWidth(const GrannyTexture* texture) = 0;
    virtual int TextureHeight(const GrannyTexture* texture) = 0;
    virtual bool CopyTextureImage(const GrannyTexture* texture, int image, std::uint8_t* rgba) = 0;
    virtual bool TextureHasAlpha(const GrannyTexture* texture) = 0;

    // Instances and poses.
    virtual GrannyModelInstance* InstantiateModel(GrannyModel* model) = 0;
    virtual void FreeModelInstance(GrannyModelInstance* instance) = 0;
    virtual GrannyWorldPose* NewWorldPose(int boneCount) = 0;
    virtual void FreeWorldPose(GrannyWorldPose* pose) = 0;
    virtual GrannyLocalPose* NewLocalPose(int boneCount) = 0;
    virtual void FreeLocalPose(GrannyLocalPose* pose) = 0;
    virtual void BuildWorldPose(const GrannySkeleton* skeleton, const GrannyLocalPose* local, GrannyWorldPose* world)
        = 0;
    // A bone's composite matrix in the pose: 16 floats, row vectors; null outside the pose.
    virtual const float* WorldPoseComposite(const GrannyWorldPose* pose, int bone) = 0;

    // Bindings tie a mesh to a skeleton; a deformer skins the mesh's own vertex type into
    // GrannyPnt332 (null when the runtime has none for that type).
    virtual GrannyMeshBinding* NewMeshBinding(
        const GrannyMesh* mesh, const GrannySkeleton* from, const GrannySkeleton* to)
        = 0;
    virtual void FreeMeshBinding(GrannyMeshBinding* binding) = 0;
    // The bone of the skeleton bound to that the mesh's bone `index` maps to; -1 outside.
    virtual int MeshBindingBone(const GrannyMeshBinding* binding, int index) = 0;
    virtual GrannyMeshDeformer* NewMeshDeformer(const GrannyMesh* mesh) = 0;
    virtual void FreeMeshDeformer(GrannyMeshDeformer* deformer) = 0;
    // Writes MeshVertexCount skinned vertices of the mesh into out.
    virtual void DeformVertices(GrannyMeshDeformer* deformer, const GrannyMeshBinding* binding,
        const GrannyWorldPose* pose, const GrannyMesh* mesh, GrannyPnt332* out)
        = 0;

    // Animation controls on a model instance.
    virtual GrannyControl* PlayControlledAnimation(
        float startSeconds, GrannyAnimation* animation, GrannyModelInstance* instance)
        = 0;
    virtual void SetControlLoopCount(GrannyControl* control, int loopCount) = 0;
    virtual void SetControlActive(GrannyControl* control, bool active) = 0;
    virtual void FreeControl(GrannyControl* control) = 0;
    virtual void SetModelClock(GrannyModelInstance* instance, float seconds) = 0;
    virtual void SampleModelAnimations(GrannyModelInstance* instance, GrannyLocalPose* local) = 0;
    virtual void FreeCompletedModelControls(GrannyModelInstance* instance) = 0;
    // Whether the control still plays on the instance: a control that completed may have been
    // freed by FreeCompletedModelControls, so a kept handle is only compared, never looked
    // into, until this answers true.
    virtual bool HasControl(const GrannyModelInstance* instance, const GrannyControl* control) = 0;
    // The seconds the control has left to play at its instance's clock; 0 once it completed.
    virtual float ControlDurationLeft(const GrannyControl* control) = 0;
};

// The runtime in use: the null runtime unless a test installed another.
GrannyRuntime& Granny();
// Installs a runtime for the whole process; nullptr goes back to the null runtime. The caller
// keeps ownership and must outlive every use, and every handle it gave out.
void InstallGrannyRuntime(GrannyRuntime* runtime);

} // namespace plat
