/*
 * Fills one vertex array run by run from the front, starting over when a run no longer fits.
 */
#include "3dlib/vertexbuffer.h"

#include <new>

bool CVertexBuffer::Create(std::uint32_t capacity)
{
    m_used = 0;
    m_vertices.clear();
    m_vertices.shrink_to_fit();
    try {
        m_vertices.resize(capacity);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CVertexBuffer::Lock(std::uint32_t count, D3DTLVERTEX*& out)
{
    if (m_vertices.empty() || count > Capacity()) {
        return false;
    }
    // With capacity 100 and 80 used, a run of 30 would end at 110, so it starts at 0 and m_used
    // becomes 30.
    if (m_used + count <= Capacity()) {
        out = m_vertices.data() + m_used;
        m_used += count;
    } else {
        out = m_vertices.data();
        m_used = count;
    }
    return true;
}

void CVertexBuffer::Draw(plat::Device3D& device, std::uint32_t count) const
{
    if (count == 0 || count > m_used) {
        return;
    }
    device.Draw(plat::Topology::TriangleList, m_vertices.data() + (m_used - count), count);
}
