/*
 * Loads a Granny model file and supplies what is needed to animate and draw it. Load converts the
 * textures, builds the meshes and creates the local pose; a caller then makes an instance with
 * NewInstance and starts motions on it with PlayMotion, which takes animations from the shared
 * g_GrannyModelHolder. SamplePose writes into the single world pose of the model and
 * GetMeshRenderData reads it back, so when several instances share a model, each has to be sampled
 * and its meshes fetched before the next one is sampled.
 */
#include "3dlib/3dgrannymodelres.h"

#include "3dlib/grannyfile.h"
#include "3dlib/grannymodelholder.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/texture.h"
#include "resource/errorbox.h"
#include "resource/file.h"
#include "resource/textutil.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Atomic, so that the hook can be replaced while another thread is in PlayMotion.
std::atomic<GrannyJobNameFn> s_jobName { nullptr };

// The job whose model file holds motion 0 of each kind.
constexpr int kKindJobs[C3dGrannyModelRes::kJobKinds] = { 1288, 722, 1324, 1000, 1000, 1000, 1000, 1286, 1285, 1287 };
// Motions 1 to 4; motion 0 is the job's own model file.
constexpr const char* kMotionNames[C3dGrannyModelRes::kMotionCount] = { "stand", "move", "attack", "dead", "damage" };
// Kind 1 has no motions of its own.
constexpr int kKindWithoutMotions = 1;
// A texture image side the program accepts from the runtime.
constexpr int kMaxTextureSide = 8192;

// The kind: at most four characters after the first "_", up to a ".", read as a number;
// false without "_".
bool KindFromName(std::string_view name, int& kind)
{
    // The first underscore of the whole string counts, including one in a folder name.
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) {
        return false;
    }
    // For "mob_12.gr2" this takes "12.g", the next line cuts it to "12", and the kind is 12. Text
    // that is no number gives kind 0, not a failure.
    std::string digits(name.substr(underscore + 1, 4));
    digits = digits.substr(0, digits.find('.'));
    kind = std::atoi(digits.c_str());
    return true;
}

void SetIdentity(float (&m)[4][4])
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
}

// p x m for a point (w = 1), row vectors.
std::array<float, 3> Transform(const std::array<float, 3>& p, const SMatrix44& m)
{
    std::array<float, 3> out {};
    for (int c = 0; c < 3; ++c) {
        // The fourth row of the matrix is the translation, added in full because w is 1.
        out[std::size_t(c)] = p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c];
    }
    return out;
}

// A screen edge as the unsigned pixel value it is compared as: a negative edge wraps to a
// very large value. Going through a 64-bit integer keeps the conversion defined; values that
// do not fit (and NaN) count as very large too.
std::uint32_t EdgeAsUnsigned(float edge)
{
    if (!(edge > -9.0e18f && edge < 9.0e18f)) {
        return UINT32_MAX;
    }
    // The fraction is cut off before the wrap: -5.0 becomes 4294967291, while -0.5 becomes 0.
    return std::uint32_t(std::int64_t(edge));
}

} // namespace

std::vector<std::uint32_t> ConvertGrannyImage(std::span<const std::uint8_t> rgba, bool hasAlpha)
{
    // Four bytes make one pixel and a remainder at the end is dropped. Bytes 0x10, 0x20, 0x30,
    // 0x80 give 0x80102030 with alpha and 0xFF102030 without.
    std::vector<std::uint32_t> pixels(rgba.size() / 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        const std::uint32_t alpha = hasAlpha ? p[3] : 0xFFu;
        pixels[i] = alpha << 24 | std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
    }
    return pixels;
}

C3dGrannyModelRes::~C3dGrannyModelRes()
{
    // The file and the local pose are plain runtime handles that no member destructor frees.
    Reset();
}

void C3dGrannyModelRes::SetJobNameHook(GrannyJobNameFn hook)
{
    s_jobName.store(hook);
}

std::unique_ptr<CRes> C3dGrannyModelRes::Clone() const
{
    // A new, empty object of this type, not a copy of the loaded model.
    return std::make_unique<C3dGrannyModelRes>();
}

void C3dGrannyModelRes::Reset()
{
    // The order matters: the meshes refer to the textures and to data of the file, so the model
    // goes first and the file last.
    m_model.reset();
    m_textures.clear();
    plat::GrannyRuntime& runtime = plat::Granny();
    if (m_localPose) {
        runtime.FreeLocalPose(m_localPose);
        m_localPose = nullptr;
    }
    if (m_file) {
        runtime.FreeFile(m_file);
        m_file = nullptr;
    }
    // These two belong to the file just freed, so they are only cleared. Instances handed out by
    // NewInstance are not freed here; they remain the caller's.
    m_skeleton = nullptr;
    m_sourceModel = nullptr;
    m_maxVertexBytes = 0;
    m_deformFlag = 0;
}

bool C3dGrannyModelRes::Load(const std::string& fullName)
{
    // Loading again into the same object starts from empty. After a failure further down, what was
    // already read stays until the next Reset or the destructor.
    Reset();
    if (!CheckGrannyVersion()) {
        return false;
    }
    m_motionCache = &g_GrannyModelHolder;
    if (!KindFromName(fullName, m_kind)) {
        return false;
    }
    plat::GrannyRuntime& runtime = plat::Granny();
    // Without a decoder every model fails; the resource manager names each one once in chat,
    // where a box per request would stop the game at every 3-D monster that comes into view.
    if (!runtime.Available()) {
        return false;
    }
    CFile file;
    if (!file.Open(fullName, CFile::kModeRead)) {
        ShowErrorBox("Cannot find File : " + fullName);
        return false;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    // Without bytes the size passed is 0, so the runtime never gets a null pointer with a length.
    m_file = runtime.ReadEntireFileFromMemory({ bytes, bytes ? file.GetSize() : 0 });
    if (!m_file) {
        ShowErrorBox("Unable to load file .gr2 (C3dGrannyModelRes :: Load)");
        return false;
    }
    plat::GrannyFileInfo* info = runtime.GetFileInfo(m_file);
    if (!info) {
        ShowErrorBox("Unable to access file data .gr2");
        return false;
    }
    // Has to run before InstantiateGrannyModel, which is handed m_textures, and before the file
    // sections are freed.
    ConvertTextures(info);
    m_sourceModel = runtime.Model(info, 0);
    m_skeleton = runtime.FirstSkeleton(info);
    int maxBones = 0;
    // A file without a model still loads: m_model stays null, and the methods that need it return
    // null, 0 or false.
    if (m_sourceModel) {
        m_model = InstantiateGrannyModel(m_sourceModel, &m_textures);
        maxBones = m_model->boneCount;
        m_maxVertexBytes = m_model->maxDeformVertices * int(sizeof(plat::GrannyPnt332));
        const bool deformable = std::any_of(
            m_model->meshes.begin(), m_model->meshes.end(), [](const SGrannyMesh& mesh) { return !mesh.rigid; });
        // One mesh that is not rigid is enough to set the flag.
        m_deformFlag = deformable ? 4 : 0;
    }
    m_localPose = runtime.NewLocalPose(maxBones);
    // Comes after the textures and meshes have been built from the file. m_file itself stays open,
    // since m_sourceModel and m_skeleton are used by later calls.
    FreeGrannyFileSections(m_file);

    if (m_model) {
        for (const SGrannyMesh& mesh : m_model->meshes) {
            // Only a message, once for each mesh over the limit; the load still succeeds.
            if (mesh.indices.size() / 3 > std::size_t(kMaxTriangles)) {
                ShowErrorBox("too many vertex granny model!");
            }
        }
    }
    // Starting values for GetScreenRect: a model centred on its origin, 10 wide and 10 high.
    std::fill(std::begin(m_offset), std::end(m_offset), 0.0f);
    m_size[0] = m_size[1] = 10.0f;
    return true;
}

void C3dGrannyModelRes::ConvertTextures(plat::GrannyFileInfo* info)
{
    plat::GrannyRuntime& runtime = plat::Granny();
    const int count = std::max(0, runtime.TextureCount(info));
    // One slot for each texture of the file, also for those skipped below, so that slot numbers
    // stay equal to the file's texture numbers. A skipped slot keeps its name and has no texture.
    m_textures.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const plat::GrannyTexture* texture = runtime.Texture(info, i);
        SGrannyTexture& slot = m_textures[std::size_t(i)];
        if (const char* name = runtime.TextureFileName(texture)) {
            slot.fileName = name;
        }
        if (runtime.TextureImageCount(texture) != 1 || !runtime.TextureIsColourMap(texture)) {
            ShowErrorBox("This sample only works with single-image : ColorMapTextureType textures");
            continue;
        }
        const int width = runtime.TextureWidth(texture);
        const int height = runtime.TextureHeight(texture);
        // Checked before the buffer is allocated: the largest accepted image, 8192 x 8192, already
        // takes 256 MB.
        if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
            continue;
        }
        std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
        if (!runtime.CopyTextureImage(texture, 0, rgba.data())) {
            continue;
        }
        const bool hasAlpha = runtime.TextureHasAlpha(texture);
        const std::vector<std::uint32_t> pixels = ConvertGrannyImage(rgba, hasAlpha);
        // Images with alpha get four bits for each channel; the others need no more than the
        // single alpha bit of 1555.
        slot.texture = g_TexMgr.CreateTextureFromImage(std::uint32_t(width), std::uint32_t(height), pixels.data(),
            hasAlpha ? kTexFormat4444 : kTexFormat1555, false, false);
    }
}

CTexture* C3dGrannyModelRes::GetTexture(int index) const
{
    if (index < 0 || std::size_t(index) >= m_textures.size()) {
        return nullptr;
    }
    // The slot keeps ownership, so the pointer is good until Reset or the next Load. It is null
    // for a slot whose image was skipped.
    return m_textures[std::size_t(index)].texture.get();
}

plat::GrannyControl* C3dGrannyModelRes::PlayMotion(
    int motion, plat::GrannyModelInstance* instance, plat::GrannyControl* existing, int loopCount)
{
    plat::GrannyRuntime& runtime = plat::Granny();
    // A control the caller already has is only switched on again; motion and loopCount are ignored
    // in that case.
    if (existing) {
        runtime.SetControlActive(existing, true);
        return existing;
    }
    // These tests also keep m_kind and motion inside kKindJobs and kMotionNames, which are indexed
    // below.
    if (!m_motionCache || m_kind < 0 || m_kind >= kJobKinds || m_kind == kKindWithoutMotions || motion < 0
        || motion >= kMotionCount) {
        return nullptr;
    }
    // The cache is asked first, so files are touched only when it has no animation for this kind
    // and motion.
    plat::GrannyAnimation* animation = m_motionCache->Animation(m_kind, motion);
    if (!animation) {
        std::string name;
        if (motion == 0) {
            // Read once into a local, so that the null test and the call use the same function
            // even if the hook changes in between.
            const GrannyJobNameFn jobName = s_jobName.load();
            const std::string job = jobName ? jobName(kKindJobs[m_kind]) : std::string();
            if (job.empty()) {
                return nullptr;
            }
            FormatStdString(name, "model\\3dmob\\%s", job.c_str());
        } else {
            // Kind 7 with motion 3 gives model\3dmob_bone\7_dead.gr2.
            FormatStdString(name, "model\\3dmob_bone\\%d_%s.gr2", m_kind, kMotionNames[motion]);
        }
        if (!CFile::IsFileExist(name, false) || !m_motionCache->LoadModel(name, m_kind, motion)) {
            return nullptr;
        }
        // LoadModel puts its result into the cache under this kind and motion, not into this
        // object, hence the second lookup. It can still be null when the file held no animation.
        animation = m_motionCache->Animation(m_kind, motion);
        if (!animation) {
            return nullptr;
        }
    }
    // The motion starts at 0 on the clock that SamplePose sets, so the caller's seconds should
    // count from there.
    plat::GrannyControl* control = runtime.PlayControlledAnimation(0.0f, animation, instance);
    if (control) {
        runtime.SetControlLoopCount(control, loopCount);
    }
    return control;
}

void C3dGrannyModelRes::StopMotion(plat::GrannyControl* control)
{
    if (!control) {
        return;
    }
    plat::GrannyRuntime& runtime = plat::Granny();
    runtime.SetControlActive(control, false);
    // The control is gone after this, so the caller must drop its pointer.
    runtime.FreeControl(control);
}

bool C3dGrannyModelRes::HasControl(
    const plat::GrannyModelInstance* instance, const plat::GrannyControl* control) const
{
    // SamplePose lets the runtime free finished controls, so a control kept from an earlier frame
    // should be checked here before it is used.
    return instance && control && plat::Granny().HasControl(instance, control);
}

float C3dGrannyModelRes::ControlDurationLeft(
    const plat::GrannyModelInstance* instance, const plat::GrannyControl* control) const
{
    return HasControl(instance, control) ? plat::Granny().ControlDurationLeft(control) : 0.0f;
}

plat::GrannyModelInstance* C3dGrannyModelRes::NewInstance() const
{
    // The caller owns the instance and returns it through FreeInstance.
    return m_model && m_sourceModel ? plat::Granny().InstantiateModel(m_sourceModel) : nullptr;
}

void C3dGrannyModelRes::FreeInstance(plat::GrannyModelInstance* instance) const
{
    if (instance) {
        plat::Granny().FreeModelInstance(instance);
    }
}

plat::GrannyWorldPose* C3dGrannyModelRes::SamplePose(float seconds, plat::GrannyModelInstance* instance)
{
    if (!m_model) {
        return nullptr;
    }
    plat::GrannyRuntime& runtime = plat::Granny();
    // The steps build on each other: the clock decides which moment is sampled, sampling fills the
    // local pose, and the world pose is computed from that. The instance is not checked, so it
    // must not be null.
    runtime.SetModelClock(instance, seconds);
    runtime.SampleModelAnimations(instance, m_localPose);
    runtime.BuildWorldPose(runtime.ModelSkeleton(m_sourceModel), m_localPose, m_model->worldPose);
    // Done after sampling, so that a motion ending in this frame still shapes the pose.
    runtime.FreeCompletedModelControls(instance);
    return m_model->worldPose;
}

const SGrannyMesh* C3dGrannyModelRes::FindMesh(int mesh) const
{
    // The one range check for mesh numbers; the methods taking a mesh number go through it and
    // treat null as "no such mesh".
    if (!m_model || mesh < 0 || std::size_t(mesh) >= m_model->meshes.size()) {
        return nullptr;
    }
    return &m_model->meshes[std::size_t(mesh)];
}

int C3dGrannyModelRes::GetTriangleCount(int mesh) const
{
    const SGrannyMesh* found = FindMesh(mesh);
    return found ? int(found->indices.size() / 3) : 0;
}

const plat::GrannyPnt332* C3dGrannyModelRes::GetRigidVertices(int mesh) const
{
    const SGrannyMesh* found = FindMesh(mesh);
    // Null for a deforming mesh, whose vertices depend on the pose and come from
    // GetMeshRenderData.
    return found && found->rigid && !found->vertices.empty() ? found->vertices.data() : nullptr;
}

int C3dGrannyModelRes::GetVertexCount(int mesh) const
{
    const SGrannyMesh* found = FindMesh(mesh);
    if (!found) {
        return 0;
    }
    return found->rigid ? int(found->vertices.size()) : std::max(0, plat::Granny().MeshVertexCount(found->mesh));
}

const plat::GrannyPnt332* C3dGrannyModelRes::GetMeshRenderData(int mesh, SGrannyMeshRenderData& out)
{
    const SGrannyMesh* found = FindMesh(mesh);
    if (!found) {
        // For a bad mesh number out is left untouched; the null returns further down come after it
        // has been filled.
        return nullptr;
    }
    plat::GrannyRuntime& runtime = plat::Granny();
    out.texture = nullptr;
    // The material of the first triangle group stands for the whole mesh.
    const int material = runtime.FirstGroupMaterialIndex(found->mesh);
    if (material >= 0 && std::size_t(material) < found->materials.size() && found->materials[std::size_t(material)]) {
        out.texture = found->materials[std::size_t(material)]->texture.get();
    }
    out.indices = found->indices.data();
    out.triangleCount = int(found->indices.size() / 3);
    // The identity remains for deforming meshes, because DeformVertices already applies the pose
    // to their vertices. A rigid mesh gets the matrix of its bone instead.
    SetIdentity(out.matrix);
    if (found->rigid) {
        // A rigid mesh hangs on a single bone, the first of its binding.
        const int bone = runtime.MeshBindingBone(found->binding, 0);
        if (const float* composite = runtime.WorldPoseComposite(m_model->worldPose, bone)) {
            std::memcpy(out.matrix, composite, sizeof out.matrix);
        }
        const char* name = runtime.MeshName(found->mesh);
        if (m_hairPivot && name && std::strstr(name, "hair_pivot")) {
            // The pivot matrix is as fresh as the last fetch of this mesh, so the mesh has to be
            // fetched after SamplePose before the rows are read.
            std::memcpy(m_hairPivot->rows, out.matrix, sizeof m_hairPivot->rows);
        }
        return found->vertices.empty() ? nullptr : found->vertices.data();
    }
    if (!found->deformer || !m_deformBuffer) {
        return nullptr;
    }
    // The buffer is supplied from outside, must hold all vertices of the mesh, and is shared: the
    // next deforming mesh overwrites it, so use the result before fetching another.
    runtime.DeformVertices(found->deformer, found->binding, m_model->worldPose, found->mesh, m_deformBuffer);
    return m_deformBuffer;
}

bool C3dGrannyModelRes::FindHairPivot()
{
    if (!m_hairPivot) {
        return false;
    }
    // Cleared first, so that a failed search does not leave the index of an earlier model. The
    // first mesh whose name contains the text wins.
    m_hairPivot->meshIndex = -1;
    plat::GrannyRuntime& runtime = plat::Granny();
    for (int i = 0; i < GetMeshCount(); ++i) {
        const char* name = runtime.MeshName(m_model->meshes[std::size_t(i)].mesh);
        if (name && std::strstr(name, "hair_pivot")) {
            m_hairPivot->meshIndex = i;
            return true;
        }
    }
    return false;
}

void C3dGrannyModelRes::RebindMeshes(const C3dGrannyModelRes& other)
{
    if (!m_model) {
        return;
    }
    plat::GrannyRuntime& runtime = plat::Granny();
    for (SGrannyMesh& mesh : m_model->meshes) {
        if (mesh.binding) {
            // The old binding has to be freed before its pointer is replaced, or it would leak.
            runtime.FreeMeshBinding(mesh.binding);
        }
        // Maps the mesh from this model's skeleton to the other one, so bone numbers taken from
        // the binding now count in the other skeleton.
        mesh.binding = runtime.NewMeshBinding(mesh.mesh, m_skeleton, other.m_skeleton);
    }
}

bool C3dGrannyModelRes::GetScreenRect(
    SGrannyScreenRect& out, const SMatrix44& a, const SMatrix44& b, const std::array<float, 3>& viewer) const
{
    if (!g_Renderer) {
        return false;
    }
    // The model's centre, turned half a circle about the vertical axis as the models face.
    constexpr float kHalfTurn = 3.141592f;
    const float cosine = std::cos(kHalfTurn);
    const float sine = std::sin(kHalfTurn);
    // The cosine is about -1 and the sine about 0, so an offset of (3, 4, 5) becomes roughly (-3,
    // -4, 5).
    const std::array<float, 3> centre { m_offset[0] * cosine - m_offset[1] * sine,
        m_offset[0] * sine + m_offset[1] * cosine, m_offset[2] };
    SMatrix44 product;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // This is b x a; with row vectors a point goes through b first and then a.
            product[r][c] = b[r][0] * a[0][c] + b[r][1] * a[1][c] + b[r][2] * a[2][c] + b[r][3] * a[3][c];
        }
    }
    const std::array<float, 3> v = Transform(centre, product);
    // Guards the division for rhw below; out is not written in this case.
    if (v[2] == 0.0f) {
        return false;
    }
    const float dx = viewer[0] - centre[0], dy = viewer[1] - centre[1], dz = viewer[2] - centre[2];
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Seen from straight above, the model covers its width; from the side, its height.
    const float steep = distance > 0.0f ? std::min(1.0f, std::fabs(dy) / distance) : 1.0f;
    const float r1 = std::sqrt(m_size[0] * m_size[0] * 0.5f);
    // Goes from the height at steep 0 to the width at steep 1: width 10, height 30 and steep 0.5
    // give h = 20 and r2 of about 14.1.
    const float h = m_size[1] - steep * (m_size[1] - m_size[0]);
    const float r2 = std::sqrt(h * h * 0.5f);
    out.rhw = 1.0f / v[2];
    // The renderer's projection scales, as every point it projects takes them, so that the
    // rectangle lies around the model where it is drawn.
    const float scaleX = g_Renderer->ProjectionX() * out.rhw;
    const float scaleY = g_Renderer->ProjectionY() * out.rhw;
    // With v = (0, 0, 100), r1 = 7.07, a projection scale of 800 and the centre at 400, scaleX is
    // 8 and the edges lie near 343 and 457.
    out.left = (v[0] - r1) * scaleX + float(g_Renderer->CenterX());
    out.top = (v[1] - r2) * scaleY + float(g_Renderer->CenterY());
    out.right = (v[0] + r1) * scaleX + float(g_Renderer->CenterX());
    out.bottom = (v[1] + r2) * scaleY + float(g_Renderer->CenterY());
    const auto width = std::uint32_t(std::max(0, g_Renderer->Width()));
    const auto height = std::uint32_t(std::max(0, g_Renderer->Height()));
    // Because negative edges wrap, a model wholly off the left counts too: -50 and -10 both exceed
    // the width. With -50 and 100 the right edge is on the screen and the test fails.
    const bool pastRight = EdgeAsUnsigned(out.left) > width && EdgeAsUnsigned(out.right) > width;
    const bool pastBottom = EdgeAsUnsigned(out.top) > height && EdgeAsUnsigned(out.bottom) > height;
    // False needs both tests to hold; a model past the right edge but level with the screen still
    // gives true. The rectangle is filled in either way.
    return !(pastRight && pastBottom);
}
