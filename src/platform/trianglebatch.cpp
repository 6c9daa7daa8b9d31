/*
 * Gathers many draws into one vertex array and one index array of separate triangles. Each Append
 * checks its draw before touching the arrays, copies the vertices to the end and has AppendIndices
 * add the triangles, so a refused draw leaves the batch as it was.
 */
#include "platform/trianglebatch.h"

#include <algorithm>

namespace plat {

bool IndicesInRange(const std::uint16_t* indices, std::uint32_t indexCount, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= count) {
            return false;
        }
    }
    return true;
}

// Without indices only the topology is checked. With them, 4 vertices allow indices 0 to 3, and
// one bad index refuses the whole draw.
bool IsDrawable(Topology topology, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount)
{
    const bool known = topology == Topology::TriangleList || topology == Topology::TriangleStrip
        || topology == Topology::TriangleFan;
    return known && (!indices || IndicesInRange(indices, indexCount, count));
}

bool TriangleBatch::Append(Topology topology, const TLVertex* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    if (!IsDrawable(topology, count, indices, indexCount)) {
        return false;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    // Grow geometrically: reserving exactly the new size on every append made a frame of many
    // small draws copy the whole batch once per draw.
    if (m_vertices.capacity() - base < count) {
        // With 90 vertices in a capacity of 100, adding 20 reserves 200 rather than 110.
        m_vertices.reserve(std::max<std::size_t>(std::size_t{ base } + count, 2 * m_vertices.capacity()));
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const TLVertex& v = vertices[i];
        // This format is widened to the stored one, with the last two fields set to zero.
        m_vertices.push_back({ v.x, v.y, v.z, v.rhw, v.diffuse, v.specular, v.u, v.v, 0.0f, 0.0f });
    }
    return AppendIndices(topology, base, count, indices, indexCount);
}

bool TriangleBatch::Append(Topology topology, const TLVertex2* vertices, std::uint32_t count,
    const std::uint16_t* indices, std::uint32_t indexCount)
{
    if (!IsDrawable(topology, count, indices, indexCount)) {
        return false;
    }
    const auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), vertices, vertices + count);
    return AppendIndices(topology, base, count, indices, indexCount);
}

bool TriangleBatch::AppendIndices(
    Topology topology, std::uint32_t base, std::uint32_t count, const std::uint16_t* indices, std::uint32_t indexCount)
{
    ForEachTriangle(topology, count, indices, indexCount, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // Indices count from the draw's own first vertex: with 10 vertices already stored,
        // triangle 0, 1, 2 becomes 10, 11, 12.
        m_indices.insert(m_indices.end(), { base + a, base + b, base + c });
    });
    return true;
}

// Clearing a vector keeps its capacity, so the next batch reuses the memory.
void TriangleBatch::Clear()
{
    m_vertices.clear();
    m_indices.clear();
}

} // namespace plat
