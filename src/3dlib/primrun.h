#pragma once

#include "3dlib/renderprim.h"

#include <cstdint>
#include <vector>

// Consecutive one-texture primitives that the renderer draws with one texture and the same
// states, gathered into one indexed triangle list so that the device gets one draw for all of
// them instead of one each. Each triangle keeps its corners' order (strips are unrolled the way
// the device draws them), so culling, blending order and pixels stay as if drawn one by one. A
// run of one primitive is drawn as it is. The primitives must stay alive until Draw. The
// renderer's; used on the drawing thread.
class CPrimRun {
public:
    // Adds a primitive. False, with nothing added, when the run has no room left for it (it
    // holds at most 65,536 vertices, the reach of 16-bit indices). A primitive the device would
    // draw nothing of (no vertices, an unknown type, an index past its vertices) adds nothing
    // and is true.
    bool Append(const SRenderPrim& prim);
    // Draws the run and empties it; nothing when it is empty.
    void Draw(plat::Device3D& device);

private:
    void Gather(const SRenderPrim& prim);

    const SRenderPrim* m_first = nullptr;
    std::uint32_t m_prims = 0;
    std::uint32_t m_vertexCount = 0;
    std::vector<plat::TLVertex> m_vertices;
    std::vector<std::uint16_t> m_indices;
};
