/*
 * Manages the vertex and index arrays that primitive records may own, keeping the public pointers
 * in step with the owning ones.
 */
#include "3dlib/renderprim.h"

#include <new>

void SRenderPrim::AllocTriangleVertices(std::uint32_t triangles)
{
    // The new array is allocated before the old one is freed, and pointers into the old one become
    // invalid.
    m_ownedVertices.reset(new (std::nothrow) D3DTLVERTEX[std::size_t(triangles) * 3]);
    vertices = m_ownedVertices.get();
}

void SRenderPrim::FreeVertices()
{
    m_ownedVertices.reset();
    // vertexCount keeps its value; drawing relies on the null pointer to skip the record.
    vertices = nullptr;
}

void SRenderPrim::SetVertexPosition(int index, float x, float y, float z, float rhw)
{
    D3DTLVERTEX& v = vertices[index];
    v.x = x;
    v.y = y;
    v.z = z;
    v.rhw = rhw;
}

void SRenderPrim::DrawNow(plat::Device3D& device) const
{
    DrawPrimArrays(device, *this);
}

void SRenderPrim2::AllocArrays(std::uint32_t vertexCount, std::uint32_t indexCount)
{
    FreeArrays();
    m_ownedVertices.reset(new (std::nothrow) STLVertex2[vertexCount]);
    m_ownedIndices.reset(new (std::nothrow) std::uint16_t[indexCount]());
    // Keeps both arrays or neither, so vertices are never left without their indices.
    if (!m_ownedVertices || !m_ownedIndices) {
        FreeArrays();
        return;
    }
    vertices = m_ownedVertices.get();
    indices = m_ownedIndices.get();
}

void SRenderPrim2::FreeArrays()
{
    m_ownedVertices.reset();
    m_ownedIndices.reset();
    vertices = nullptr;
    indices = nullptr;
}
