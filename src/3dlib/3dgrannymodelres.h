#pragma once

#include "3dlib/grannymodel.h"
#include "3dlib/projectionmatrix.h"
#include "resource/res.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CGrannyModelHolder;
class CTexture;

// The job name of a job id (the client state's job table, with its ".gr2" file name for the
// 3-D monsters); empty when there is none.
using GrannyJobNameFn = std::string (*)(int job);

// What a mesh is drawn with, from C3dGrannyModelRes::GetMeshRenderData. The pointers belong
// to the resource (or to the caller's deform buffer) and stay valid until the next call for a
// deformable mesh, and until the resource is reset otherwise.
struct SGrannyMeshRenderData {
    CTexture* texture = nullptr; // of the mesh's first triangle group; null without one
    const std::uint16_t* indices = nullptr;
    int triangleCount = 0;
    float matrix[4][4] {}; // row vectors: the bone's matrix for a rigid mesh, else identity
};

// Where an actor wants the pivot of a model's hair: the index of the mesh named for it and
// that mesh's matrix rows (x, y and z axes), filled while the mesh's render data is taken.
struct SGrannyHairPivot {
    int meshIndex = -1;
    float rows[3][4] {};
};

// The edges of a model on the screen in pixels, and the reciprocal depth of its centre.
struct SGrannyScreenRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    float rhw = 0;
};

// A skinned 3-D model (".gr2", folder "model\3dmob\") read through the model runtime: the
// runtime's file, one instance of its first model with a world pose and per-mesh bindings, the
// file's textures as device textures and a local pose for sampling motions. Motions come from
// the shared g_GrannyModelHolder. The number after the first "_" of the file name is the
// model's kind, which chooses its motions.
//
// This build's runtime has no decoder for the format, so Load answers false without a box and
// the resource manager reports the name once; actors go on without a body. Loaded under the
// resource manager's lock; the other operations run on the main thread.
class C3dGrannyModelRes : public CRes {
public:
    static constexpr int kMaxTriangles = 10000;
    static constexpr int kMotionCount = 5;
    static constexpr int kJobKinds = 10;

    C3dGrannyModelRes() = default;
    ~C3dGrannyModelRes() override;

    // Sets the job-name source for the files of motion 0; unset, motion 0 never loads.
    static void SetJobNameHook(GrannyJobNameFn hook);

    std::unique_ptr<CRes> Clone() const override;
    // False without a box for a name without "_" or when the runtime cannot read model files;
    // otherwise the boxes "Cannot find File : <name>", "Unable to load file .gr2
    // (C3dGrannyModelRes :: Load)", "Unable to access file data .gr2" or the version box name
    // the failure. Textures that cannot be used, meshes without a deformer and meshes of more
    // than kMaxTriangles triangles are named in a box and the load goes on.
    bool Load(const std::string& fullName) override;
    // Frees the model, the textures, the local pose and the runtime's file.
    void Reset() override;

    // With `existing`, makes it active again and returns it. Otherwise starts the animation of
    // (kind, motion) on the instance at clock 0, loading it on first use, with the loop count;
    // null for a kind outside 0 to 9 or kind 1, a motion outside 0 to 4, or a motion file that
    // does not exist or cannot be read.
    plat::GrannyControl* PlayMotion(
        int motion, plat::GrannyModelInstance* instance, plat::GrannyControl* existing, int loopCount);
    // Makes the control inactive and frees it.
    void StopMotion(plat::GrannyControl* control);
    // Whether the control still plays on the instance (a played-once control is freed by the
    // SamplePose after it completed, and its handle must not be used after that).
    bool HasControl(const plat::GrannyModelInstance* instance, const plat::GrannyControl* control) const;
    // The seconds the control has left to play; 0 once it completed or no longer plays.
    float ControlDurationLeft(const plat::GrannyModelInstance* instance, const plat::GrannyControl* control) const;
    // A further instance of the model for a user that animates on its own; null without a
    // model. The user stops its controls, then frees it with FreeInstance.
    plat::GrannyModelInstance* NewInstance() const;
    void FreeInstance(plat::GrannyModelInstance* instance) const;
    // Samples the instance's animations at `seconds` and builds this model's world pose from
    // them; frees the controls that completed. Null without a model.
    plat::GrannyWorldPose* SamplePose(float seconds, plat::GrannyModelInstance* instance);

    // The vertices of a mesh and, in `out`, its texture, indices, triangle count and matrix.
    // Rigid meshes answer their stored vertices (and fill the hair pivot when the mesh is
    // named for it); deformable ones are skinned into the deform buffer. Null for a mesh
    // outside the model, a deformable mesh without a deformer, or without a deform buffer.
    const plat::GrannyPnt332* GetMeshRenderData(int mesh, SGrannyMeshRenderData& out);
    // 0 outside the model.
    int GetTriangleCount(int mesh) const;
    // The vertices GetMeshRenderData answers for a mesh (indices at or past it are bad); 0
    // outside the model.
    int GetVertexCount(int mesh) const;
    // The stored vertices of a rigid mesh; null for other meshes.
    const plat::GrannyPnt332* GetRigidVertices(int mesh) const;
    // With a hair pivot record set, stores in it the index of the first mesh whose name holds
    // "hair_pivot"; true when there is one.
    bool FindHairPivot();
    // Binds every mesh to the other model's skeleton instead (a body worn by another model).
    void RebindMeshes(const C3dGrannyModelRes& other);

    // Projects the model's bounds through matrix b, then a (row vectors) and the renderer's
    // projection scales and centre. False when the rectangle lies wholly past the right and bottom edges
    // (negative edges count as very large, as unsigned values), when the centre has no depth,
    // or without a renderer.
    bool GetScreenRect(
        SGrannyScreenRect& out, const SMatrix44& a, const SMatrix44& b, const std::array<float, 3>& viewer) const;

    // The buffer deformable meshes are skinned into: caller-owned, at least
    // GetMaxVertexBytes() bytes, and alive until the next GetMeshRenderData; null clears it.
    void SetDeformBuffer(plat::GrannyPnt332* buffer) { m_deformBuffer = buffer; }
    // Caller-owned; it must outlive its use here or be cleared with null.
    void SetHairPivot(SGrannyHairPivot* pivot) { m_hairPivot = pivot; }
    // The two sizes GetScreenRect spans (width, and height seen from the side); 10 after Load.
    void SetScreenBoxSize(float width, float height)
    {
        m_size[0] = width;
        m_size[1] = height;
    }

    int GetKind() const { return m_kind; }
    int GetMeshCount() const { return m_model ? int(m_model->meshes.size()) : 0; }
    int GetTextureCount() const { return int(m_textures.size()); }
    // Null outside the file's textures and for a texture that could not be used.
    CTexture* GetTexture(int index) const;
    int GetMaxVertexBytes() const { return m_maxVertexBytes; }
    bool HasDeformableMesh() const { return m_deformFlag != 0; }
    plat::GrannyWorldPose* GetWorldPose() const { return m_model ? m_model->worldPose : nullptr; }
    plat::GrannyModelInstance* GetInstance() const { return m_model ? m_model->instance : nullptr; }

private:
    void ConvertTextures(plat::GrannyFileInfo* info);
    const SGrannyMesh* FindMesh(int mesh) const;

    plat::GrannyFile* m_file = nullptr;
    std::vector<SGrannyTexture> m_textures;
    std::unique_ptr<SGrannyModel> m_model;
    plat::GrannyLocalPose* m_localPose = nullptr;
    int m_maxVertexBytes = 0;
    int m_deformFlag = 0;
    plat::GrannyPnt332* m_deformBuffer = nullptr;
    plat::GrannySkeleton* m_skeleton = nullptr;
    plat::GrannyModel* m_sourceModel = nullptr;
    float m_offset[3] {};
    float m_size[2] {};
    CGrannyModelHolder* m_motionCache = nullptr;
    int m_kind = 0;
    SGrannyHairPivot* m_hairPivot = nullptr;
};

// The texture pixels of a runtime image (bytes red, green, blue, alpha) as 32-bit ARGB values;
// alpha 255 when the texture has none.
std::vector<std::uint32_t> ConvertGrannyImage(std::span<const std::uint8_t> rgba, bool hasAlpha);
