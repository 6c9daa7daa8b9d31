#pragma once

#include "platform/device3d.h"

#include <cstdint>
#include <memory>

class CTexture;

// The render primitives that every drawing site borrows from the renderer, fills and queues
// with render flags. Plain records: the borrower writes the fields; the renderer only reads
// them when it draws. The texture fields point at textures owned elsewhere.

// A pre-transformed vertex: screen x and y, z-buffer value, rhw = 1 / w, diffuse colour,
// specular colour (its alpha carries the fog factor), u, v. Fresh vertices are all zero
// except specular 0xFF000000.
using D3DTLVERTEX = plat::TLVertex;
// The same with a second texture-coordinate pair, for the two-texture primitives.
using STLVertex2 = plat::TLVertex2;

// The primitive types the records carry; the numbers are those stored in effect data.
constexpr std::uint32_t kPrimTriangleList = 4;
constexpr std::uint32_t kPrimTriangleStrip = 5;

// A one-texture primitive.
struct SRenderPrim {
    SRenderPrim() = default;
    SRenderPrim(const SRenderPrim&) = delete;
    SRenderPrim& operator=(const SRenderPrim&) = delete;

    // Makes 3 x `triangles` fresh vertices owned by this record its vertex array (the vertex
    // count is the caller's to set). On allocation failure the vertex pointer becomes null.
    void AllocTriangleVertices(std::uint32_t triangles);
    // Frees the vertices AllocTriangleVertices made and nulls the vertex pointer.
    void FreeVertices();
    void SetVertexPosition(int index, float x, float y, float z, float rhw);
    // Draws at once, outside the render lists, with the texture and states already set:
    // nothing when there are no vertices.
    void DrawNow(plat::Device3D& device) const;

    D3DTLVERTEX* vertices = nullptr; // not owned unless AllocTriangleVertices made them
    std::int32_t vertexCount = 0; // 0 is skipped when drawn
    CTexture* texture = nullptr; // null draws untextured
    std::uint16_t* indices = nullptr;
    std::int32_t indexCount = 0; // 0: a draw without indices
    std::uint32_t srcBlend = 0; // blend factor codes, read by the custom-blend lists only
    std::uint32_t destBlend = 0;
    std::uint32_t stageMode = 0; // texture-stage combination 0-15, custom-blend lists only
    std::uint32_t primitiveType = kPrimTriangleList;

private:
    std::unique_ptr<D3DTLVERTEX[]> m_ownedVertices;
};

// A primitive holding its own four vertices, in strip order.
struct SQuadPrim : SRenderPrim {
    SQuadPrim()
    {
        vertices = quad;
        vertexCount = 4;
        primitiveType = kPrimTriangleStrip;
    }
    D3DTLVERTEX quad[4];
};

// A two-texture primitive: texture 0 on stage 0, texture 1 (a lightmap, say) on stage 1.
struct SRenderPrim2 {
    SRenderPrim2() = default;
    SRenderPrim2(const SRenderPrim2&) = delete;
    SRenderPrim2& operator=(const SRenderPrim2&) = delete;

    // Makes vertex and index arrays owned by this record and points the record at them;
    // they are freed with the record or by FreeArrays. On allocation failure both pointers
    // stay null.
    void AllocArrays(std::uint32_t vertexCount, std::uint32_t indexCount);
    void FreeArrays();

    STLVertex2* vertices = nullptr;
    std::int32_t vertexCount = 0;
    std::uint16_t* indices = nullptr;
    std::int32_t indexCount = 0;
    CTexture* texture0 = nullptr;
    CTexture* texture1 = nullptr;
    std::uint32_t primitiveType = kPrimTriangleStrip;

private:
    std::unique_ptr<STLVertex2[]> m_ownedVertices;
    std::unique_ptr<std::uint16_t[]> m_ownedIndices;
};

// A two-texture primitive holding its own four vertices; the borrower sets both textures.
struct SQuadPrim2 : SRenderPrim2 {
    SQuadPrim2()
    {
        vertices = quad;
        vertexCount = 4;
    }
    STLVertex2 quad[4];
};

// Input of CRenderer::AddTriangle.
struct STriangle {
    D3DTLVERTEX vertex[3];
    CTexture* texture = nullptr;
    std::uint32_t srcBlend = 0;
    std::uint32_t destBlend = 0;
};

class CVertexBuffer;

// An entry of the mesh lists: vertices from a vertex buffer with a world matrix (three
// rotation rows and a translation row), which becomes the device's world transform for its
// draw.
struct SMeshDraw {
    float matrix[4][3] = {};
    CVertexBuffer* vertexBuffer = nullptr;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    CTexture* texture = nullptr;
};

// Draws a record's vertices, with its indices when it has some; nothing without vertices.
// The caller has bound the textures and set the states.
template <class Prim> void DrawPrimArrays(plat::Device3D& device, const Prim& prim)
{
    if (prim.vertexCount <= 0 || !prim.vertices) {
        return;
    }
    const auto topology = plat::Topology(prim.primitiveType);
    if (prim.indexCount > 0 && prim.indices) {
        device.DrawIndexed(
            topology, prim.vertices, std::uint32_t(prim.vertexCount), prim.indices, std::uint32_t(prim.indexCount));
    } else {
        device.Draw(topology, prim.vertices, std::uint32_t(prim.vertexCount));
    }
}
