#pragma once

#include "resource/modelfile.h"
#include "world/3dnode.h"

// A node of a first-generation model: one scale key, rotation keys and position keys in
// whole frames; local = scale x rotation x translation.
class C3dNodeV1 final : public C3dNode {
public:
    using C3dNode::C3dNode;

    // Needs a C3dNodeResV1; another resource leaves the node empty.
    void Init(const C3dNodeRes& res) override;
    // The time is taken in whole frames.
    void SetFrame(double time) override;
    void Render(const CMatrix& parentMatrix, bool mirrored, bool clip) override;

private:
    std::vector<SScaleKey> m_scaleKeys;
    std::vector<SRotKey> m_rotationKeys;
    std::vector<SPosKey> m_positionKeys;
};
