/*
 * Loads monster motion files and hands out their animations by kind and motion. LoadModel
 * instantiates the file's model, then has LoadAnimation read the animation through a separate file
 * handle and stores the pointer in the table. That pointer refers to memory of a file in m_files,
 * so files are released only in Clear, which also runs on destruction.
 */
#include "3dlib/grannymodelholder.h"

#include "3dlib/grannyfile.h"
#include "resource/errorbox.h"
#include "resource/file.h"

#include <algorithm>

CGrannyModelHolder g_GrannyModelHolder;

CGrannyModelHolder::~CGrannyModelHolder()
{
    Clear();
}

void CGrannyModelHolder::Clear()
{
    // Table entries, model and pose go before the files, since they refer to data inside them.
    m_animations.fill(nullptr);
    m_model.reset();
    plat::GrannyRuntime& runtime = plat::Granny();
    if (m_localPose) {
        runtime.FreeLocalPose(m_localPose);
        m_localPose = nullptr;
    }
    for (plat::GrannyFile* file : m_files) {
        runtime.FreeFile(file);
    }
    m_files.clear();
    m_name.clear();
}

plat::GrannyAnimation* CGrannyModelHolder::Animation(int kind, int motion) const
{
    if (kind < 0 || kind >= kKinds || motion < 0 || motion >= kMotions) {
        return nullptr;
    }
    // The table is flat with 20 motions per kind: kind 3, motion 5 is entry 65.
    return m_animations[std::size_t(kind * kMotions + motion)];
}

plat::GrannyFile* CGrannyModelHolder::ReadFile(const std::string& name, bool reportMissing)
{
    CFile file;
    if (!file.Open(name, CFile::kModeRead)) {
        if (reportMissing) {
            ShowErrorBox("Cannot find File : " + name);
        }
        return nullptr;
    }
    const std::uint8_t* bytes = file.Advance(file.GetSize());
    plat::GrannyFile* read = plat::Granny().ReadEntireFileFromMemory({ bytes, bytes ? file.GetSize() : 0 });
    if (read) {
        m_files.push_back(read);
    }
    return read;
}

bool CGrannyModelHolder::LoadModel(std::string_view name, int kind, int motion)
{
    plat::GrannyRuntime& runtime = plat::Granny();
    if (!CheckGrannyVersion() || kind < 0 || kind >= kKinds || motion < 0 || motion >= kMotions
        || !runtime.Available()) {
        return false;
    }
    m_name = name;
    plat::GrannyFile* file = ReadFile(m_name, false);
    plat::GrannyFileInfo* info = file ? runtime.GetFileInfo(file) : nullptr;
    if (!info) {
        return false;
    }
    bool ok = true;
    m_model.reset();
    int maxBones = 0;
    if (plat::GrannyModel* source = runtime.Model(info, 0)) {
        m_model = InstantiateGrannyModel(source, nullptr);
        maxBones = m_model->boneCount;
    }
    if (runtime.AnimationCount(info) > 0) {
        plat::GrannyAnimation* animation = LoadAnimation(m_name);
        // A failed load stores null, replacing any animation held there before.
        m_animations[std::size_t(kind * kMotions + motion)] = animation;
        ok = animation != nullptr;
    }
    if (m_localPose) {
        runtime.FreeLocalPose(m_localPose);
    }
    m_localPose = runtime.NewLocalPose(maxBones);
    // Only the handle read for the model loses its sections; the animation's file was read
    // separately and stays whole.
    FreeGrannyFileSections(file);
    return ok;
}

plat::GrannyAnimation* CGrannyModelHolder::LoadAnimation(std::string_view name)
{
    // The cut is at the first dot: "wolf.old.gr2" becomes "wolf.gr2", and a name without a dot
    // just gains the ending.
    const std::string fileName = std::string(name.substr(0, name.find('.'))) + ".gr2";
    plat::GrannyFile* file = ReadFile(fileName, true);
    plat::GrannyRuntime& runtime = plat::Granny();
    plat::GrannyFileInfo* info = file ? runtime.GetFileInfo(file) : nullptr;
    if (!info) {
        return nullptr;
    }
    if (runtime.AnimationCount(info) != 1) {
        ShowErrorBox("This sample only supports single-animation files");
        return nullptr;
    }
    return runtime.Animation(info, 0);
}
