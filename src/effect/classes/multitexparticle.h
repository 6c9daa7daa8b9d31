#pragma once

#include "effect/particle.h"

#include <array>
#include <cstdint>

// A particle drawn as one attribute cell with two textures (a picture and a second layer over
// it). It holds a use of both textures while it has them.
class CMultiTexParticle : public CParticle {
public:
    static constexpr std::uint32_t kKind = 3;

    void ResetParticle() override;
    void ReleaseHeld() override;

    // New vertex storage of `count` vertices (position and rhw 0, colours 0xFFFFFFFF, texture
    // coordinates 0); empty when memory runs out.
    void SetVertexCount(std::uint32_t count);
    std::int32_t VertexCount() const { return m_prim2.vertices ? m_prim2.vertexCount : 0; }
    void SetTextures(CTexture* first, CTexture* second);
    CTexture* Texture0() const { return m_tex0.Get(); }
    CTexture* Texture1() const { return m_tex1.Get(); }
    // Queues the four corners of an attribute cell at the ground's heights; nothing without a
    // ground or view, for a cell the ground has no corners for, or with fewer than 4 vertices.
    void RenderOnCell(std::int32_t cellX, std::int32_t cellY);

    std::array<std::array<float, 2>, 4> m_uv0 {};
    std::array<std::array<float, 2>, 4> m_uv1 {};
    // Added to the first texture's coordinates.
    std::array<float, 2> m_scroll {};

private:
    SRenderPrim2 m_prim2;
    CTextureUse m_tex0;
    CTextureUse m_tex1;
};
