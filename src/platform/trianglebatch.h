#pragma once

#include "platform/device3d.h"

#include <cstdint>
#include <vector>

namespace plat {

// Consecutive draws that share every state, gathered as one indexed triangle list in the
// two-pair vertex form. Strips and fans become lists with their winding kept, so culling and
// the order of primitives stay as submitted. Used by the OpenGL device on its thread.
class TriangleBatch {
public:
    // Appends a draw; false (nothing appended) when IsDrawable is false.
    bool Append(Topology topology, const TLVertex* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount);
    bool Append(Topology topology, const TLVertex2* vertices, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount);

    bool Empty() const { return m_indices.empty(); }
    void Clear();
    const std::vector<TLVertex2>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }

private:
    bool AppendIndices(Topology topology, std::uint32_t base, std::uint32_t count, const std::uint16_t* indices,
        std::uint32_t indexCount);

    std::vector<TLVertex2> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

// Calls emit(a, b, c) with the vertex numbers of each triangle of a draw of `count` vertices,
// through `indices` when they are not null, in the order drawn. Every second triangle of a
// strip comes with its first two corners swapped, so that all keep the winding they are drawn
// with.
template <class Emit>
void ForEachTriangle(
    Topology topology, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount, Emit&& emit)
{
    const std::uint32_t n = indices ? indexCount : count;
    auto at = [&](std::uint32_t i) { return indices ? std::uint32_t { indices[i] } : i; };
    switch (topology) {
    case Topology::TriangleList:
        for (std::uint32_t i = 0; i + 2 < n; i += 3) {
            emit(at(i), at(i + 1), at(i + 2));
        }
        break;
    case Topology::TriangleStrip:
        for (std::uint32_t i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0) {
                emit(at(i), at(i + 1), at(i + 2));
            } else {
                emit(at(i + 1), at(i), at(i + 2));
            }
        }
        break;
    case Topology::TriangleFan:
        for (std::uint32_t i = 1; i + 1 < n; ++i) {
            emit(at(0), at(i), at(i + 1));
        }
        break;
    }
}

// True when every index is below `count`.
bool IndicesInRange(const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t count);
// True for a triangle topology and, when there are indices, indices below `count`.
bool IsDrawable(Topology topology, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount);

} // namespace plat
