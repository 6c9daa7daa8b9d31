#include "3dlib/vertexpool.h"

#include <algorithm>
#include <new>

CVertexPool::CVertexPool(std::size_t reservedVertices)
    : m_blockVertices(std::max<std::size_t>(reservedVertices, 1))
{
    m_blocks.emplace_back(m_blockVertices);
}

D3DTLVERTEX* CVertexPool::Alloc(std::uint32_t count)
{
    D3DTLVERTEX* run = AllocToOverwrite(count);
    if (run) {
        std::fill_n(run, count, D3DTLVERTEX {});
    }
    return run;
}

D3DTLVERTEX* CVertexPool::AllocToOverwrite(std::uint32_t count)
{
    // A run never spans two blocks; the rest of a block that cannot hold it stays unused
    // this frame. A run larger than a block gets a block of its own size.
    std::size_t block = m_block;
    std::size_t used = m_used;
    while (used + count > m_blocks[block].size()) {
        ++block;
        used = 0;
        if (block == m_blocks.size() || m_blocks[block].size() < count) {
            try {
                m_blocks.emplace(
                    m_blocks.begin() + std::ptrdiff_t(block), std::max<std::size_t>(count, m_blockVertices));
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
    }
    m_block = block;
    m_used = used;
    D3DTLVERTEX* run = m_blocks[m_block].data() + m_used;
    m_used += count;
    m_size += count;
    return run;
}

void CVertexPool::Rewind()
{
    m_block = 0;
    m_used = 0;
    m_size = 0;
}

std::size_t CVertexPool::Capacity() const
{
    std::size_t total = 0;
    for (const auto& block : m_blocks) {
        total += block.size();
    }
    return total;
}
