#pragma once

#include "resource/modelfile.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dModelRes;
class CTexture;

// A node of a model resource: its names, its place in the model's tree, the textures its
// faces index (one counted use each, given back when the node goes) and its mesh. The model
// owns its nodes; the placed instances of the model only read them. C3dNodeResV1 and
// C3dNodeResV2 add the pose or tracks of their file generation.
class C3dNodeRes {
public:
    // Fetches every texture name through the texture manager and takes one use of each.
    C3dNodeRes(C3dModelRes& model, SModelFileNode& node, std::uint8_t alpha);
    virtual ~C3dNodeRes();
    C3dNodeRes(const C3dNodeRes&) = delete;
    C3dNodeRes& operator=(const C3dNodeRes&) = delete;

    const std::string& Name() const { return m_name; }
    const std::string& ParentName() const { return m_parentName; }
    const C3dModelRes& Model() const { return m_model; }
    // Null for a root.
    const C3dNodeRes* Parent() const { return m_parent; }
    // In file order; the model owns them.
    const std::vector<C3dNodeRes*>& Children() const { return m_children; }
    const std::vector<CTexture*>& Textures() const { return m_textures; }
    // Vertices, texture coordinates, faces (sorted by texture index) and normals.
    const SModelMesh& Mesh() const { return m_mesh; }
    std::uint8_t Alpha() const { return m_alpha; }

private:
    friend class C3dModelRes;

    std::string m_name;
    std::string m_parentName;
    C3dModelRes& m_model;
    C3dNodeRes* m_parent = nullptr;
    std::vector<C3dNodeRes*> m_children;
    std::vector<CTexture*> m_textures;
    SModelMesh m_mesh;
    std::uint8_t m_alpha;
};

// A node of a first-generation model: position, rotation and scale with rotation keys.
class C3dNodeResV1 final : public C3dNodeRes {
public:
    C3dNodeResV1(C3dModelRes& model, SModelFileNode& node, std::uint8_t alpha)
        : C3dNodeRes(model, node, alpha)
        , m_pose(std::move(node.v1))
    {
    }
    const SModelNodePoseV1& Pose() const { return m_pose; }

private:
    SModelNodePoseV1 m_pose;
};

// A node of a second-generation model: its transform and the scale, rotation, position and
// texture-animation tracks.
class C3dNodeResV2 final : public C3dNodeRes {
public:
    C3dNodeResV2(C3dModelRes& model, SModelFileNode& node)
        : C3dNodeRes(model, node, 255)
        , m_tracks(std::move(node.v2))
    {
    }
    const SModelNodeTracksV2& Tracks() const { return m_tracks; }

private:
    SModelNodeTracksV2 m_tracks;
};
