#pragma once

#include "3dlib/3dmodelres.h"

// A second-generation model (".rsm2", minors 1 to 3; any other minor loads as an empty
// model): nodes with a transform and scale, rotation, position and texture-animation tracks,
// played at framesPerSecond.
class C3dModelResV2 final : public C3dModelRes {
public:
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<C3dModelResV2>(); }
    bool Load(const std::string& fullName) override;

    float FramesPerSecond() const { return m_framesPerSecond; }

private:
    std::unique_ptr<C3dNodeRes> MakeNode(SModelFileNode& node) override;
    void TakeFileFields(const SModelFile& model) override { m_framesPerSecond = model.framesPerSecond; }

    float m_framesPerSecond = 0;
};
