#pragma once

#include "resource/res.h"
#include "resource/worldfile.h"

// C3dWorldRes is the cached world file of one map ("rsw"): the names of its ground and cell
// attribute files, water, light, bounds, the placed models, sounds and effects, and the quad
// tree (fields of SWorldFile). Loading writes no process-wide state: the world loader applies
// the renderer's flag and the light colours on the main thread when it enters the map, and
// loads the ground, the attributes and the models by the names kept here. Loaded on the main
// thread or the world loader's thread.
class C3dWorldRes : public CRes, public SWorldFile {
public:
    std::unique_ptr<CRes> Clone() const override;
    // Resets, then reads the file. A missing file answers false silently; a wrong magic or an
    // unknown version shows an error box and answers false.
    bool Load(const std::string& fullName) override;
    // Empties the lists and the quad tree and brings every value back to its default.
    void Reset() override;
};
