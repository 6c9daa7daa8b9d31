#pragma once

#include "resource/gndfile.h"
#include "resource/res.h"

// CGndRes is the cached ground of one map ("gnd"): the world builds the drawable terrain from
// its fields (SGndFile) and asks it for decoded light maps. Every failure (a missing file, a
// wrong magic, a version before 1.7, counts the file does not hold) answers false without a
// message. Loaded on the main thread or the world loader's thread; read on the main thread.
class CGndRes : public CRes, public SGndFile {
public:
    std::unique_ptr<CRes> Clone() const override;
    bool Load(const std::string& fullName) override;
    // Empties every list; the tile size goes back to 10.
    void Reset() override;
};
