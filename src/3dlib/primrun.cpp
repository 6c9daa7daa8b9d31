/*
 * Merges successive primitives into one vertex array and one triangle index array. Append counts
 * the vertices and remembers a lone primitive by pointer; copying starts with the second one, and
 * Draw submits the result and resets the run.
 */
#include "3dlib/primrun.h"

#include "platform/trianglebatch.h"

namespace {

constexpr std::uint32_t kMaxRunVertices = 65536;

const std::uint16_t* IndicesOf(const SRenderPrim& prim)
{
    return prim.indexCount > 0 ? prim.indices : nullptr;
}

} // namespace

bool CPrimRun::Append(const SRenderPrim& prim)
{
    if (prim.vertexCount <= 0 || !prim.vertices) {
        return true;
    }
    const auto count = std::uint32_t(prim.vertexCount);
    const std::uint16_t* indices = IndicesOf(prim);
    // Tested before counting, so a primitive that draws nothing takes no room and does not force a
    // lone one to be copied.
    if (!plat::IsDrawable(plat::Topology(prim.primitiveType), count, indices,
            indices ? std::uint32_t(prim.indexCount) : 0)) {
        return true;
    }
    // Subtracting from the limit cannot wrap, as the count never exceeds it. With 65,530 vertices
    // held, 10 more do not fit into the remaining 6.
    if (count > kMaxRunVertices - m_vertexCount) {
        return false;
    }
    m_vertexCount += count;
    if (++m_prims == 1) {
        m_first = &prim; // gathered only when a second one joins
        return true;
    }
    // The remembered primitive goes in first, which keeps the drawing order.
    if (m_prims == 2) {
        Gather(*m_first);
    }
    Gather(prim);
    return true;
}

void CPrimRun::Gather(const SRenderPrim& prim)
{
    const auto base = std::uint32_t(m_vertices.size());
    const auto count = std::uint32_t(prim.vertexCount);
    const std::uint16_t* indices = IndicesOf(prim);
    m_vertices.insert(m_vertices.end(), prim.vertices, prim.vertices + count);
    plat::ForEachTriangle(plat::Topology(prim.primitiveType), count, indices,
        indices ? std::uint32_t(prim.indexCount) : 0, [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            // The vertex limit keeps base + a at 65,535 or less, so the cast loses nothing.
            m_indices.push_back(std::uint16_t(base + a));
            m_indices.push_back(std::uint16_t(base + b));
            m_indices.push_back(std::uint16_t(base + c));
        });
}

void CPrimRun::Draw(plat::Device3D& device)
{
    if (m_prims == 1) {
        m_first->DrawNow(device);
    } else if (!m_indices.empty()) {
        device.DrawIndexed(plat::Topology::TriangleList, m_vertices.data(), std::uint32_t(m_vertices.size()),
            m_indices.data(), std::uint32_t(m_indices.size()));
    }
    m_first = nullptr;
    m_prims = 0;
    m_vertexCount = 0;
    m_vertices.clear();
    m_indices.clear();
}
