/*
 * Implements the fake model runtime on top of descriptions held in memory: a file is found by its
 * bytes, and textures, models, skeletons, meshes and animations are pointers into its stored
 * description. Files, instances, poses, bindings, deformers and controls are instead separate
 * objects, made by Make into one pool per type and destroyed by Free. Controls are tied to the
 * clock of their instance, which decides how much of them is left and which ones
 * FreeCompletedModelControls sweeps.
 */
#include "support/fakegrannyruntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

// Looks the pointer up by address among the owned items, without reading through it, so a second
// free of the same handle fails the test instead of destroying anything. A null handle matches no
// item and fails the same way.
template <class T> void FakeGrannyRuntime::Free(Pool<T>& pool, T* item)
{
    const auto it = std::find_if(pool.begin(), pool.end(), [item](const auto& owned) { return owned.get() == item; });
    if (it == pool.end()) {
        ADD_FAILURE() << "freed a handle that is not live";
        return;
    }
    pool.erase(it);
}

plat::GrannyFileInfo& FakeGrannyRuntime::AddFile(const std::string& bytes, plat::GrannyFileInfo info, bool withInfo)
{
    // Registering the same bytes again replaces the description and destroys the earlier one, so
    // pointers taken from that one must no longer be used. The returned reference stays valid
    // while other files are added, because each description has its own heap object.
    auto& stored = m_contents[bytes];
    stored = std::make_unique<plat::GrannyFileInfo>(std::move(info));
    m_withInfo[bytes] = withInfo;
    return *stored;
}

// Counts just the pooled objects. Pointers into a file description, such as those from Texture or
// Mesh, are not handles and need no free.
std::size_t FakeGrannyRuntime::LiveHandles() const
{
    return m_files.size() + m_instances.size() + m_worldPoses.size() + m_localPoses.size() + m_bindings.size()
        + m_deformers.size() + m_controls.size();
}

plat::GrannyFile* FakeGrannyRuntime::ReadEntireFileFromMemory(std::span<const std::uint8_t> bytes)
{
    const std::string key(bytes.begin(), bytes.end());
    const auto it = m_contents.find(key);
    if (it == m_contents.end()) {
        // Unknown bytes count as a failed read: no handle is made and FilesRead does not grow.
        return nullptr;
    }
    ++m_filesRead;
    plat::GrannyFile* file = Make(m_files);
    // Two reads of the same bytes give two file handles that share one description, so a change to
    // it through AddFile's reference shows in both.
    file->info = m_withInfo[key] ? it->second.get() : nullptr;
    return file;
}

plat::GrannyTexture* FakeGrannyRuntime::Texture(const plat::GrannyFileInfo* info, int index)
{
    // The index is tested before its use, so a negative or too large one gives null. The
    // const_cast is sound because the stored descriptions are not const objects.
    return index >= 0 && std::size_t(index) < info->textures.size()
        ? const_cast<plat::GrannyTexture*>(&info->textures[std::size_t(index)])
        : nullptr;
}

plat::GrannyModel* FakeGrannyRuntime::Model(const plat::GrannyFileInfo* info, int index)
{
    return index >= 0 && std::size_t(index) < info->models.size()
        ? const_cast<plat::GrannyModel*>(&info->models[std::size_t(index)])
        : nullptr;
}

plat::GrannySkeleton* FakeGrannyRuntime::FirstSkeleton(const plat::GrannyFileInfo* info)
{
    return info->models.empty() ? nullptr : const_cast<plat::GrannySkeleton*>(&info->models[0].skeleton);
}

plat::GrannyAnimation* FakeGrannyRuntime::Animation(const plat::GrannyFileInfo* info, int index)
{
    return index >= 0 && std::size_t(index) < info->animations.size()
        ? const_cast<plat::GrannyAnimation*>(&info->animations[std::size_t(index)])
        : nullptr;
}

plat::GrannySkeleton* FakeGrannyRuntime::ModelSkeleton(const plat::GrannyModel* model)
{
    return model ? const_cast<plat::GrannySkeleton*>(&model->skeleton) : nullptr;
}

plat::GrannyMesh* FakeGrannyRuntime::Mesh(const plat::GrannyModel* model, int index)
{
    // Unlike Model and Texture, a bad index throws std::out_of_range here; -1 turns into a huge
    // size_t and throws too.
    return const_cast<plat::GrannyMesh*>(&model->meshes.at(std::size_t(index)));
}

void FakeGrannyRuntime::CopyMeshIndices(const plat::GrannyMesh* mesh, std::uint16_t* out)
{
    std::copy(mesh->indices.begin(), mesh->indices.end(), out);
}

void FakeGrannyRuntime::CopyMeshVertices(const plat::GrannyMesh* mesh, plat::GrannyPnt332* out)
{
    std::copy(mesh->vertices.begin(), mesh->vertices.end(), out);
}

const char* FakeGrannyRuntime::MaterialTextureName(const plat::GrannyMesh* mesh, int material, int mapType)
{
    // An empty entry stands for a material without a colour map and gives null, just like a bad
    // material index or another map type.
    if (mapType != plat::kGrannyColourMapType || material < 0 || std::size_t(material) >= mesh->materialTextures.size()
        || mesh->materialTextures[std::size_t(material)].empty()) {
        return nullptr;
    }
    return mesh->materialTextures[std::size_t(material)].c_str();
}

bool FakeGrannyRuntime::CopyTextureImage(const plat::GrannyTexture* texture, int image, std::uint8_t* rgba)
{
    // Requires exactly four bytes per pixel before copying, so a 2 x 3 texture needs 24. Only
    // image 0 can be copied, whatever imageCount says; on failure the output is left untouched.
    if (image != 0 || texture->rgba.size() != std::size_t(texture->width) * std::size_t(texture->height) * 4) {
        return false;
    }
    std::memcpy(rgba, texture->rgba.data(), texture->rgba.size());
    return true;
}

plat::GrannyModelInstance* FakeGrannyRuntime::InstantiateModel(plat::GrannyModel* model)
{
    plat::GrannyModelInstance* instance = Make(m_instances);
    instance->model = model;
    return instance;
}

plat::GrannyWorldPose* FakeGrannyRuntime::NewWorldPose(int boneCount)
{
    plat::GrannyWorldPose* pose = Make(m_worldPoses);
    for (int bone = 0; bone < boneCount; ++bone) {
        std::array<float, 16> m {};
        m[0] = m[5] = m[10] = m[15] = 1.0f;
        // Elements 12 to 14 hold the translation, so bone 0 sits at x = 1 and bone 2 at x = 3. No
        // bone is left with a plain identity, which makes a mix-up of bones visible in a test.
        m[12] = float(bone + 1);
        pose->composites.push_back(m);
    }
    return pose;
}

plat::GrannyLocalPose* FakeGrannyRuntime::NewLocalPose(int boneCount)
{
    plat::GrannyLocalPose* pose = Make(m_localPoses);
    pose->bones = boneCount;
    return pose;
}

const float* FakeGrannyRuntime::WorldPoseComposite(const plat::GrannyWorldPose* pose, int bone)
{
    return pose && bone >= 0 && std::size_t(bone) < pose->composites.size() ? pose->composites[std::size_t(bone)].data()
                                                                            : nullptr;
}

plat::GrannyMeshBinding* FakeGrannyRuntime::NewMeshBinding(
    const plat::GrannyMesh* mesh, const plat::GrannySkeleton* from, const plat::GrannySkeleton* to)
{
    plat::GrannyMeshBinding* binding = Make(m_bindings);
    *binding = { mesh, from, to };
    return binding;
}

int FakeGrannyRuntime::MeshBindingBone(const plat::GrannyMeshBinding* binding, int index)
{
    // A binding has one bone here, taken from its mesh; other indices and a null binding give -1.
    return binding && index == 0 ? binding->mesh->bone : -1;
}

plat::GrannyMeshDeformer* FakeGrannyRuntime::NewMeshDeformer(const plat::GrannyMesh* mesh)
{
    if (!mesh->deformable) {
        return nullptr;
    }
    plat::GrannyMeshDeformer* deformer = Make(m_deformers);
    deformer->mesh = mesh;
    return deformer;
}

void FakeGrannyRuntime::DeformVertices(plat::GrannyMeshDeformer* deformer, const plat::GrannyMeshBinding* binding,
    const plat::GrannyWorldPose* pose, const plat::GrannyMesh* mesh, plat::GrannyPnt332* out)
{
    // These checks catch a deformer or binding made for another mesh. They record a failure
    // without stopping, and the pose is only compared with null, so the result never depends on
    // it.
    EXPECT_EQ(deformer->mesh, mesh);
    EXPECT_EQ(binding->mesh, mesh);
    EXPECT_NE(pose, nullptr);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        out[i] = mesh->vertices[i];
        out[i].position[0] += 1.0f;
    }
}

plat::GrannyControl* FakeGrannyRuntime::PlayControlledAnimation(
    float startSeconds, plat::GrannyAnimation* animation, plat::GrannyModelInstance* instance)
{
    plat::GrannyControl* control = Make(m_controls);
    control->animation = animation;
    control->instance = instance;
    control->start = startSeconds;
    m_controlLog.push_back(control);
    return control;
}

void FakeGrannyRuntime::FreeCompletedModelControls(plat::GrannyModelInstance* instance)
{
    ++instance->completedFrees;
    // Collected first and freed afterwards, because Free erases from m_controls and would
    // invalidate the loop over it. Each pointer leaves the log before its control is destroyed.
    std::vector<plat::GrannyControl*> completed;
    for (const auto& control : m_controls) {
        if (control->instance == instance && ControlDurationLeft(control.get()) <= 0) {
            completed.push_back(control.get());
        }
    }
    for (plat::GrannyControl* control : completed) {
        std::erase(m_controlLog, control);
        Free(m_controls, control);
    }
}

bool FakeGrannyRuntime::HasControl(const plat::GrannyModelInstance* instance, const plat::GrannyControl* control)
{
    // Compares addresses before looking at the instance, so a control that is already freed can be
    // asked about without being read.
    return std::any_of(m_controls.begin(), m_controls.end(),
        [&](const auto& owned) { return owned.get() == control && owned->instance == instance; });
}

float FakeGrannyRuntime::ControlDurationLeft(const plat::GrannyControl* control)
{
    if (control->loopCount == 0 || control->animation->seconds <= 0) {
        return kEndless;
    }
    // A 1.5 second animation started at 2 with 2 loops ends at 5: with the instance clock at 4
    // there is 1 second left, at 6 the answer is clamped to 0.
    const float end = control->start + control->animation->seconds * float(control->loopCount);
    return std::max(0.0f, end - control->instance->clock);
}
