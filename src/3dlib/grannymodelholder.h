#pragma once

#include "3dlib/grannymodel.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The shared cache of the motions of 3-D monsters: one animation per model kind (0 to 99) and
// motion (0 to 19), read from its own ".gr2" file on first use and kept for the rest of the
// run, with the files they live in. One static object (g_GrannyModelHolder), used under the
// resource manager's lock or on the main thread.
class CGrannyModelHolder {
public:
    static constexpr int kKinds = 100;
    static constexpr int kMotions = 20;

    CGrannyModelHolder() = default;
    ~CGrannyModelHolder();
    CGrannyModelHolder(const CGrannyModelHolder&) = delete;
    CGrannyModelHolder& operator=(const CGrannyModelHolder&) = delete;

    // Reads a motion file: instantiates its first model (replacing the previous motion
    // file's) and, when the file holds animations, stores its animation under (kind, motion).
    // False, silently, without a runtime that can read model files or for a kind or motion
    // outside the table; false also when the file cannot be read, has no contents, or its
    // animation cannot be had. A version mismatch shows its box.
    bool LoadModel(std::string_view name, int kind, int motion);
    // The animation of a file name: the name up to its first "." + ".gr2" is read and must
    // hold exactly one animation ("This sample only supports single-animation files");
    // "Cannot find File : <name>" when it is missing. Null on failure.
    plat::GrannyAnimation* LoadAnimation(std::string_view name);

    // The cached animation of (kind, motion); null outside the table or before it is loaded.
    plat::GrannyAnimation* Animation(int kind, int motion) const;
    // Frees every file, model and pose, through the runtime that made them.
    void Clear();

private:
    plat::GrannyFile* ReadFile(const std::string& name, bool reportMissing);

    std::array<plat::GrannyAnimation*, std::size_t(kKinds) * kMotions> m_animations {};
    // Every file read stays loaded: the animations live in their files' memory.
    std::vector<plat::GrannyFile*> m_files;
    std::unique_ptr<SGrannyModel> m_model;
    plat::GrannyLocalPose* m_localPose = nullptr;
    std::string m_name;
};

extern CGrannyModelHolder g_GrannyModelHolder;
