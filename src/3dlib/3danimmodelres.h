#pragma once

#include "resource/animmodelfile.h"
#include "resource/res.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CTexture;

// A vertex-animated model (".rsx"): nodes that store their vertex positions once per frame.
// Loaded like every resource under the resource manager's lock; no drawing code reads it yet.
class C3dAnimModelRes final : public CRes {
public:
    // One node: the file's record, its place in the tree and its textures (one counted use
    // each, given back by Reset). The resource owns its nodes.
    struct SAnimNode {
        SAnimModelFileNode data;
        SAnimNode* parent = nullptr;
        std::vector<SAnimNode*> children;
        std::vector<CTexture*> textures;
        // One normal per face, zero: allocated for the drawing code, never computed.
        std::vector<std::array<float, 3>> faceNormals;
    };

    ~C3dAnimModelRes() override;

    std::unique_ptr<CRes> Clone() const override { return std::make_unique<C3dAnimModelRes>(); }
    // True on success; a wrong node marker (or a file that ends early) shows "data corrupt".
    bool Load(const std::string& fullName) override;
    // Gives back the textures and frees the nodes; the root names stay.
    void Reset() override;

    const std::vector<std::unique_ptr<SAnimNode>>& Nodes() const { return m_nodes; }
    const std::vector<std::string>& RootNames() const { return m_rootNames; }
    // The header values, texture table and root name as read (construction values until then).
    const SAnimModelFile& Header() const { return m_header; }
    // Vertex positions worked out per frame, kept for a drawing code: Load never fills the
    // cache (nothing draws these models yet) and Reset empties it.
    using FrameCache = std::vector<std::vector<std::array<float, 3>>>;
    const FrameCache& GetFrameCache() const { return m_frameCache; }
    // The model's own name; the file carries none, so it stays empty.
    const std::string& GetName() const { return m_name; }

private:
    void LinkParents();

    std::vector<std::unique_ptr<SAnimNode>> m_nodes;
    std::vector<std::string> m_rootNames;
    SAnimModelFile m_header;
    FrameCache m_frameCache;
    std::string m_name;
};
