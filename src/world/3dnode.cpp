/*
 * Bakes light into a tree of model nodes and draws each node's mesh as textured screen triangles.
 * InitCommon takes the mesh and sizes the per-face arrays, and Light fills them. RenderMesh
 * projects the vertices, combines the baked colours with the scene light into a cached colour per
 * corner, drops back faces and queues one primitive per run of faces with the same texture. The
 * local matrices must be set before Light or GetBounds walks the tree, since both multiply them
 * down from parent to child.
 */
#include "world/3dnode.h"

#include "3dlib/3dnoderes.h"
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"
#include "3dlib/texture.h"
#include "world/3dactor.h"
#include "world/3dground15.h"
#include "world/lighting.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <algorithm>
#include <cmath>

using lighting::Vec3;

namespace {

// The projected vertices of the node being drawn, shared by every node and reused on every
// call; main thread only. It grows to the largest mesh drawn, so no valid model is refused.
std::vector<D3DTLVERTEX>& ProjectionScratch()
{
    static std::vector<D3DTLVERTEX> scratch(30000);
    return scratch;
}

// Multiplies the normal as a row vector by the first nine matrix elements and normalises the
// result, so a scale in the matrix does not change the brightness.
Vec3 TurnNormal(const std::array<float, 3>& n, const CMatrix& world)
{
    const auto& m = world.m;
    return lighting::Normalize({ n[0] * m[0] + n[1] * m[3] + n[2] * m[6], n[0] * m[1] + n[1] * m[4] + n[2] * m[7],
        n[0] * m[2] + n[1] * m[5] + n[2] * m[8] });
}

std::uint32_t WithAlpha(std::uint32_t argb, std::uint32_t alpha)
{
    return (argb & 0x00FFFFFFu) | alpha << 24;
}

// Rotates about the texture centre (0.5, 0.5), then scales along u and v, then adds the offset.
// With angle 0, u scale 2 and u offset 0.25, u = 1 becomes 2 * 0.5 + 0.5 + 0.25 = 1.75.
std::array<float, 2> Transformed(const std::array<float, 2>& uv, const TextureTransform& t)
{
    const float c = std::cos(t[4]), s = std::sin(t[4]);
    const float u = uv[0] - 0.5f, v = uv[1] - 0.5f;
    return { t[2] * (c * u - s * v) + 0.5f + t[0], t[3] * (c * v + s * u) + 0.5f + t[1] };
}

} // namespace

C3dNode::C3dNode(C3dActor* instance, C3dNode* parent)
    : m_instance(instance)
    , m_parent(parent)
{
}

C3dNode::~C3dNode() = default;

void C3dNode::InitCommon(const C3dNodeRes& res)
{
    m_name = res.Name();
    m_mesh = &res.Mesh();
    m_textures = res.Textures();
    m_alpha = float(res.Alpha()) / 255.0f;
    // Both arrays run parallel to the mesh's faces and hold zeros until Light fills them;
    // RenderMesh indexes them by face number without a check.
    m_faces.assign(m_mesh->faces.size(), SNodeFace {});
    m_groundColors.assign(m_mesh->faces.size(), {});
}

void C3dNode::Light(const CMatrix& parentMatrix, const float lightDir[3], const float diffuse[3],
    const float ambient[3], std::int32_t shading, const C3dGround15* ground)
{
    // The default key has mode -1, which RenderMesh never asks for, so the next draw must rebuild
    // its colours from the new bake.
    m_drawnKey = SColorKey {};
    CMatrix world;
    world.Multiply(m_local, parentMatrix);
    if (m_mesh) {
        const Vec3 light { lightDir[0], lightDir[1], lightDir[2] };
        const Vec3 diffuseColor { diffuse[0], diffuse[1], diffuse[2] };
        const Vec3 ambientColor { ambient[0], ambient[1], ambient[2] };
        const std::uint32_t alpha = lighting::ColorByte(m_alpha * 255.0f);
        const SModelMesh& mesh = *m_mesh;
        for (std::size_t f = 0; f < mesh.faces.size() && f < m_faces.size(); ++f) {
            const SMeshFace& face = mesh.faces[f];
            // The index wraps around the texture list: index 5 with three textures picks number 2.
            // RenderMesh wraps the same way, so the ratio belongs to the texture drawn.
            const CTexture* texture = m_textures.empty() ? nullptr : m_textures[face.texture % m_textures.size()];
            const STextureUse ratio = UsedTextureShare(texture);
            SNodeFace& record = m_faces[f];
            for (std::size_t k = 0; k < 3; ++k) {
                const SMeshTexCoord* texCoord = mesh.texCoords.empty() ? nullptr : &mesh.texCoords[face.texCoord[k]];
                std::uint32_t color = 0x00FFFFFFu | alpha << 24;
                const std::array<float, 3>* normal = nullptr;
                // Shading 1 gives all three corners the face's normal; shading 2 gives each its
                // own, so corner 1 of face 2 reads entry 7. If the mesh lacks that entry, the
                // corner stays white with the node's alpha.
                if (shading == 1 && f < mesh.faceNormals.size()) {
                    normal = &mesh.faceNormals[f];
                } else if (shading == 2 && 3 * f + k < mesh.cornerNormals.size()) {
                    normal = &mesh.cornerNormals[3 * f + k];
                }
                if (normal) {
                    const Vec3 c = lighting::LightFactors(TurnNormal(*normal, world), light, diffuseColor, ambientColor);
                    // Any nonzero colour in the texture coordinate entry roughly halves the baked
                    // light: a factor of 1.0 gives 128 instead of 255. The colour's value itself
                    // is not used.
                    const float scale = texCoord && texCoord->color != 0 ? 128.0f : 255.0f;
                    color = alpha << 24 | lighting::ColorByte(c[0] * scale) << 16
                        | lighting::ColorByte(c[1] * scale) << 8 | lighting::ColorByte(c[2] * scale);
                }
                record.color[k] = color;
                record.uv[k] = texCoord ? std::array<float, 2> { texCoord->u * ratio.u, texCoord->v * ratio.v }
                                        : std::array<float, 2> { ratio.u, ratio.v };
                const auto p = world.Apply(mesh.vertices[face.vertex[k]].data());
                // The ground colour is added to the baked one and capped: 100 + 80 gives 180, 100
                // + 200 gives 255. Without a ground the start value of 255 makes every sum 255.
                std::int32_t rgb[3] = { 255, 255, 255 };
                if (ground) {
                    ground->GetCellColorAt(p[0], p[1], p[2], rgb);
                }
                for (std::size_t i = 0; i < 3; ++i) {
                    const std::int32_t own = std::int32_t(color >> (16 - 8 * i) & 0xFF);
                    m_groundColors[f][3 * k + i] = std::min(255, rgb[i] + own);
                }
            }
        }
    }
    for (const auto& child : m_children) {
        child->Light(world, lightDir, diffuse, ambient, shading, ground);
    }
}

// The box is only ever widened, so the caller must seed it, for instance with minima above and
// maxima below any coordinate. Nodes are measured in the pose of their current local matrix.
void C3dNode::GetBounds(std::array<float, 6>& box, const CMatrix& parentMatrix) const
{
    CMatrix world;
    world.Multiply(m_local, parentMatrix);
    if (m_mesh) {
        for (const auto& vertex : m_mesh->vertices) {
            const auto p = world.Apply(vertex.data());
            for (std::size_t i = 0; i < 3; ++i) {
                box[i] = std::min(box[i], p[i]);
                box[3 + i] = std::max(box[3 + i], p[i]);
            }
        }
    }
    for (const auto& child : m_children) {
        child->GetBounds(box, world);
    }
}

C3dNode* C3dNode::FindByName(std::string_view name)
{
    if (m_name == name) {
        return this;
    }
    for (const auto& child : m_children) {
        if (C3dNode* found = child->FindByName(name)) {
            return found;
        }
    }
    return nullptr;
}

// Mode 2 scales the summed ground colours by the light; modes 0 and 1 modulate the baked face
// colours and differ only in the light RenderMesh put in the key. The key's alpha replaces the one
// baked by Light.
void C3dNode::UpdateDrawnColors(const SColorKey& key)
{
    m_drawnColors.resize(3 * m_faces.size());
    for (std::size_t f = 0; f < m_faces.size(); ++f) {
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t color = 0;
            if (key.mode == 2) {
                const auto& g = m_groundColors[f];
                color = key.alpha << 24 | lighting::ColorByte(float(g[3 * k]) * key.light[0]) << 16
                    | lighting::ColorByte(float(g[3 * k + 1]) * key.light[1]) << 8
                    | lighting::ColorByte(float(g[3 * k + 2]) * key.light[2]);
            } else {
                color = WithAlpha(lighting::Modulate(m_faces[f].color[k], key.light), key.alpha);
            }
            m_drawnColors[3 * f + k] = color;
        }
    }
    m_drawnKey = key;
}

void C3dNode::RenderMesh(const CMatrix& world, bool mirrored, bool clip, int generation,
    const std::map<std::int32_t, TextureTransform>* transforms)
{
    // A node without textures draws no faces: its faces have no texture to wrap around to.
    if (!m_mesh || m_textures.empty() || m_mesh->faces.empty()) {
        return;
    }
    const SModelMesh& mesh = *m_mesh;
    std::vector<D3DTLVERTEX>& screen = ProjectionScratch();
    if (screen.size() < mesh.vertices.size()) {
        screen.resize(mesh.vertices.size());
    }
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        g_Renderer->ProjectVertex(mesh.vertices[i].data(), world, screen[i]);
    }
    const std::uint32_t alpha = m_instance ? m_instance->AlphaByte() : 255;
    SColorKey key;
    // Blindness takes precedence over the lightmap-off setting, and it alone switches the light to
    // ambient.
    key.mode = PlayerBlindFlag ? 1 : g_MapEnvironment.LightmapOff() ? 2 : 0;
    key.light = key.mode == 1 ? g_MapEnvironment.Ambient() : g_MapEnvironment.Combined();
    key.alpha = alpha;
    // The size test also catches a node that has not been drawn yet, whose colour list is still
    // empty.
    if (!(key == m_drawnKey) || m_drawnColors.size() != 3 * mesh.faces.size()) {
        UpdateDrawnColors(key);
    }
    const float width = float(g_Renderer->Width()), height = float(g_Renderer->Height());
    const SRendererClipRect& clipRect = g_Renderer->ClipRect();
    // Every field of each queued vertex is written below, so the run need not be cleared.
    D3DTLVERTEX* out = g_Renderer->AllocVerticesToOverwrite(std::uint32_t(3 * mesh.faces.size()));
    if (!out) {
        return;
    }
    std::size_t used = 0;
    // Only neighbouring faces are joined, so textures 0, 0, 1, 0 make three primitives. The step
    // to the next run is the assignment of f at the end of the body.
    for (std::size_t first = 0; first < mesh.faces.size();) {
        const std::uint16_t textureIndex = mesh.faces[first].texture;
        const std::size_t runStart = used;
        const auto found = transforms ? transforms->find(textureIndex) : std::map<std::int32_t, TextureTransform>::const_iterator {};
        const TextureTransform* transform = transforms && found != transforms->end() ? &found->second : nullptr;
        std::size_t f = first;
        for (; f < mesh.faces.size() && mesh.faces[f].texture == textureIndex; ++f) {
            const SMeshFace& face = mesh.faces[f];
            const D3DTLVERTEX& q0 = screen[face.vertex[0]];
            const D3DTLVERTEX& q1 = screen[face.vertex[1]];
            const D3DTLVERTEX& q2 = screen[face.vertex[2]];
            if (clip) {
                // Without a clip rectangle a triangle goes only when its bounding box misses the
                // screen, so one from x 790 to 810 stays at width 800. With the rectangle on, the
                // box must lie strictly inside it, and a triangle crossing an edge is dropped
                // whole.
                const float minX = std::min({ q0.x, q1.x, q2.x }), maxX = std::max({ q0.x, q1.x, q2.x });
                const float minY = std::min({ q0.y, q1.y, q2.y }), maxY = std::max({ q0.y, q1.y, q2.y });
                if (minX >= width || maxX < 0.0f || minY >= height || maxY < 0.0f
                    || (clipRect.on
                        && !(minX > clipRect.left && maxX < clipRect.right && minY > clipRect.top
                            && maxY < clipRect.bottom))) {
                    continue;
                }
            }
            // Comparing a with b gives the turning direction on screen. For (0,0), (10,0), (0,10),
            // a is 0 and b is 100: front for generation 2, back for generation 1. Mirroring swaps
            // the sides, and triangles without area then count as front.
            const float a = (q1.y - q0.y) * (q2.x - q0.x);
            const float b = (q2.y - q0.y) * (q1.x - q0.x);
            // The second generation's instance matrix mirrors y, which turns its winding round.
            bool front = generation == 1 ? a > b : a < b;
            if (mirrored) {
                front = generation == 1 ? a <= b : a >= b;
            }
            // A flag value of 2 makes a face two-sided in generation 1 but not in generation 2.
            const bool twoSided = generation == 1 ? face.twoSided != 0 : face.twoSided == 1;
            if (!front && !twoSided) {
                continue;
            }
            const SNodeFace& record = m_faces[f];
            for (std::size_t k = 0; k < 3; ++k) {
                const D3DTLVERTEX& s = screen[face.vertex[k]];
                const std::array<float, 2> uv = transform ? Transformed(record.uv[k], *transform) : record.uv[k];
                out[used++] = D3DTLVERTEX { s.x, s.y, s.z, s.rhw, m_drawnColors[3 * f + k], 0xFF000000u, uv[0], uv[1] };
            }
        }
        // A run whose faces were all dropped queues nothing.
        if (used > runStart) {
            CTexture* texture = m_textures[textureIndex % m_textures.size()];
            const bool format1 = texture && texture->Format() == kTexFormat4444;
            std::uint32_t flags = 0;
            if (generation == 1) {
                flags = alpha == 255 && !format1 ? 0u : std::uint32_t(kRenderBlend);
            } else {
                // Animated coordinates can leave the 0..1 range, so a transform also asks for
                // wrapping.
                flags = (transform ? std::uint32_t(kRenderWrap) : 0u) | (alpha != 255 || format1 ? std::uint32_t(kRenderBlend) : 0u);
            }
            SRenderPrim* prim = g_Renderer->BorrowPolygonPrimitive();
            prim->vertices = out + runStart;
            prim->vertexCount = std::int32_t(used - runStart);
            prim->texture = texture;
            prim->indices = nullptr;
            prim->indexCount = 0;
            prim->primitiveType = kPrimTriangleList;
            g_Renderer->AddPrimitive(prim, flags);
        }
        first = f;
    }
}
