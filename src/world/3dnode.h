#pragma once

#include "3dlib/matrix.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class C3dActor;
class C3dGround15;
class C3dNodeRes;
class CTexture;
struct SModelMesh;

// The baked colours of one mesh face: its three vertex colours (ARGB) and texture
// coordinates.
struct SNodeFace {
    std::array<std::uint32_t, 3> color {};
    std::array<std::array<float, 2>, 3> uv {};
};

// The texture animation of one texture at the current time: u and v offset, u and v scale
// and the angle in radians.
using TextureTransform = std::array<float, 5>;

// One node of a placed model's tree: a mesh of the model resource with its textures, its local
// transform at the current animation time, the light baked into per-face colours, and its
// children. C3dNodeV1 and C3dNodeV2 evaluate the key tracks of their model generation. The
// instance (C3dActor) owns the root nodes and every node owns its children; the mesh and the
// textures belong to the model resource, which stays loaded while the instance lives.
// Init, SetFrame, GetBounds and Light may run on the world loader's thread for an instance no
// other thread sees yet; Render is main-thread only.
class C3dNode {
public:
    C3dNode(C3dActor* instance, C3dNode* parent);
    virtual ~C3dNode();
    C3dNode(const C3dNode&) = delete;
    C3dNode& operator=(const C3dNode&) = delete;

    // Copies what the node needs from its resource and makes the children.
    virtual void Init(const C3dNodeRes&) { }
    // The local transform at the time (frames) and then the children's.
    virtual void SetFrame(double) { }
    // Queues the node's triangles and then the children's. parentMatrix carries the node to the
    // view; mirrored swaps front and back faces; clip drops triangles off the screen.
    virtual void Render(const CMatrix&, bool, bool) { }

    // Bakes the light into the face colours of this node and its children: shading 1 by face
    // normals, 2 by vertex normals, anything else white. The ground (may be null) gives the
    // colours used while the lightmap-off byte is set. Its working storage is its own, so two
    // threads may light two instances at once.
    void Light(const CMatrix& parentMatrix, const float lightDir[3], const float diffuse[3], const float ambient[3],
        std::int32_t shading, const C3dGround15* ground);
    // Widens box (min x, y, z, max x, y, z) by every vertex of this node and its descendants.
    void GetBounds(std::array<float, 6>& box, const CMatrix& parentMatrix) const;
    // This node or the first descendant (depth first) with exactly that name.
    C3dNode* FindByName(std::string_view name);

    const std::string& Name() const { return m_name; }
    C3dNode* Parent() const { return m_parent; }
    const std::vector<std::unique_ptr<C3dNode>>& Children() const { return m_children; }
    const CMatrix& LocalMatrix() const { return m_local; }
    const std::vector<SNodeFace>& Faces() const { return m_faces; }
    // Nine ints per face: red, green, blue of its three vertices.
    const std::vector<std::array<std::int32_t, 9>>& GroundColors() const { return m_groundColors; }
    float Alpha() const { return m_alpha; }

protected:
    // The fields both generations copy from their resource.
    void InitCommon(const C3dNodeRes& res);
    // Draws the mesh through `world` (local x parent): generation 1 or 2 decide the winding,
    // the two-sided flag and the render flags; transforms (generation 2) move the texture
    // coordinates of their textures.
    void RenderMesh(const CMatrix& world, bool mirrored, bool clip, int generation,
        const std::map<std::int32_t, TextureTransform>* transforms);

    std::string m_name;
    C3dActor* m_instance;
    C3dNode* m_parent;
    std::vector<std::unique_ptr<C3dNode>> m_children;
    const SModelMesh* m_mesh = nullptr;
    CMatrix m_local;
    std::vector<CTexture*> m_textures;
    float m_alpha = 1.0f;
    std::vector<SNodeFace> m_faces;
    std::vector<std::array<std::int32_t, 9>> m_groundColors;

private:
    // The vertex colours as last drawn (three per face) and what they were made from; they are
    // made again only when the light, the colour mode or the alpha changes, or after Light.
    struct SColorKey {
        std::array<float, 3> light {};
        int mode = -1; // 0 lit, 1 blind (ambient), 2 ground colours
        std::uint32_t alpha = 0;
        bool operator==(const SColorKey&) const = default;
    };
    void UpdateDrawnColors(const SColorKey& key);

    std::vector<std::uint32_t> m_drawnColors;
    SColorKey m_drawnKey;
};
