#pragma once

#include "resource/modelfile.h"
#include "world/3dnode.h"

// A node of a second-generation model: scale, rotation and position tracks evaluated at a
// float time over the node's base matrix (its bind matrix relative to the parent's), and the
// texture animations of its textures.
class C3dNodeV2 final : public C3dNode {
public:
    using C3dNode::C3dNode;

    // Needs a C3dNodeResV2; another resource leaves the node empty. The tracks are read from
    // the resource, which outlives the node.
    void Init(const C3dNodeRes& res) override;
    void SetFrame(double time) override;
    void Render(const CMatrix& parentMatrix, bool mirrored, bool clip) override;

    const CMatrix& BindMatrix() const { return m_bind; }
    const CMatrix& BaseMatrix() const { return m_base; }
    // The transforms of the textures that have animation tracks, as of the last SetFrame.
    const std::map<std::int32_t, TextureTransform>& TextureTransforms() const { return m_transforms; }

private:
    CMatrix m_bind;
    CMatrix m_base;
    const SModelNodeTracksV2* m_tracks = nullptr;
    std::map<std::int32_t, TextureTransform> m_transforms;
};
