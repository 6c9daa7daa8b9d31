#pragma once

#include "3dlib/renderprim.h"

#include <cstdint>
#include <vector>

// A dynamic buffer of pre-transformed vertices that the model code appends to frame by frame:
// appending goes on until the buffer is full, then starts again at its beginning and the old
// contents are discarded. Main thread only.
class CVertexBuffer {
public:
    // Releases a previous buffer and makes room for `capacity` vertices; false when it cannot.
    bool Create(std::uint32_t capacity);
    // Room for `count` vertices: after the used ones when they still fit, else at the start.
    // False without a buffer or when `count` exceeds the capacity.
    bool Lock(std::uint32_t count, D3DTLVERTEX*& out);
    // Draws the last `count` vertices locked as a triangle list.
    void Draw(plat::Device3D& device, std::uint32_t count) const;

    std::uint32_t Capacity() const { return std::uint32_t(m_vertices.size()); }
    std::uint32_t Used() const { return m_used; }
    const D3DTLVERTEX* Vertices() const { return m_vertices.data(); }

private:
    std::vector<D3DTLVERTEX> m_vertices;
    std::uint32_t m_used = 0;
};
