#pragma once

#include "3dlib/renderprim.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The per-frame vertex pool behind CRenderer::AllocVertices. It hands out runs of fresh
// vertices from blocks that never move: a pointer handed out stays valid until Rewind,
// however much is asked for later in the frame. Rewinding keeps every block. Main thread only.
class CVertexPool {
public:
    explicit CVertexPool(std::size_t reservedVertices);

    // `count` contiguous fresh vertices; null only when memory runs out.
    D3DTLVERTEX* Alloc(std::uint32_t count);
    // The same run left as the last frame wrote it, for a caller that writes every field of
    // every vertex it queues: clearing a large model's vertices costs as much as filling them.
    D3DTLVERTEX* AllocToOverwrite(std::uint32_t count);
    void Rewind();

    // Vertices handed out since the last Rewind, and room in all blocks.
    std::size_t Size() const { return m_size; }
    std::size_t Capacity() const;

private:
    std::size_t m_blockVertices;
    std::vector<std::vector<D3DTLVERTEX>> m_blocks;
    std::size_t m_block = 0; // the block being filled
    std::size_t m_used = 0; // vertices used in that block
    std::size_t m_size = 0;
};
