#pragma once

#include "3dlib/matrix.h"
#include "3dlib/renderprim.h"
#include "3dlib/texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

// One textured quad of an effect: position, colour, texture, a local transform and four corner
// templates. Particles come from the pools of CEffectMemoryMgr (AllocParticle) and go back there
// (FreeParticle); while handed out a particle belongs to its effect, which moves and draws it.
// The particle holds a use of its texture, so the texture manager never unloads what it draws.
// Main thread only.
class CParticle {
public:
    using DrawCallback = std::function<void(SQuadPrim* prim, std::uint32_t renderFlags)>;
    // The pool kind of the class.
    static constexpr std::uint32_t kKind = 0;

    CParticle();
    virtual ~CParticle();
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;

    // Back to the values a particle has when a pool hands it out again; the effect's indices,
    // position, render flags and work values stay. What the particle holds is given back.
    virtual void ResetParticle();
    // Gives back the texture and resources the particle holds (when it goes back to its pool).
    virtual void ReleaseHeld();

    // Holds the texture of the name (the texture manager's default for a missing file) and
    // gives back the one held before.
    void SetTexture(std::string_view fileName);
    CTexture* Texture() const { return m_texture.Get(); }
    // Sets each component that is not -1.
    void SetColor(int red, int green, int blue);
    // The colour as ARGB, each component limited to 0..255.
    std::uint32_t PackedColor() const;
    // Puts the four corner positions of `corners` back to the unit quad.
    static void ResetCorners(std::array<D3DTLVERTEX, 4>& corners);
    // Colours the templates with this particle's colour and gives them texture coordinates in
    // the corner order of RenderQuad.
    void SetQuadColorUV(std::array<D3DTLVERTEX, 4>& corners, float vTop, float vBottom, float uLeft, float uRight) const;

    // The packed form of RenderQuad's arguments.
    struct SQuadArgs {
        std::uint8_t mode = 0;
        float vTop = 0;
        float vBottom = 1;
        float uLeft = 0;
        float uRight = 1;
        std::uint8_t option = 0;
        std::uint8_t depthTest = 1;
    };
    // Queues the particle as one quad. Mode 0 turns it about the vertical axis to follow the
    // camera and places it at m_pos; any other mode takes m_matrix as the whole world
    // transform. Nothing is drawn for all-zero corners or without a game view.
    void RenderQuad(int mode, float vTop, float vBottom, float uLeft, float uRight, int option, int depthTest);
    void RenderQuad(const SQuadArgs& args);

    std::int32_t m_effectId = 0;
    std::int32_t m_type = 0;
    std::int32_t m_index = 0;
    std::int32_t m_row = 0;
    std::int32_t m_renderFlags = -1;
    float m_size = 1.0f;
    std::array<float, 3> m_pos {};
    std::array<float, 3> m_vec {};
    std::int16_t m_red = 255;
    std::int16_t m_green = 255;
    std::int16_t m_blue = 255;
    std::int32_t m_alpha = 255;
    std::array<std::int32_t, 3> m_iWork {};
    std::array<float, 9> m_fWork {};
    std::array<std::int32_t, 12> m_work {};
    std::uint8_t m_state = 0;
    std::uint8_t m_state2 = 0;
    // A per-particle offset an effect keeps beside its work values (ground grids).
    std::array<float, 3> m_gridOffset {};
    float m_speed = 0;
    float m_angle = 0;
    std::int32_t m_spare = 0;
    // Life in seconds (0 = endless); -1 once a play-once animation has ended.
    float m_life = 0;
    std::array<float, 3> m_vel {};
    std::int32_t m_age = 0;
    // Bit 0x200: the sprite particle takes colour and alpha from the action's layers.
    std::uint32_t m_flags = 0;
    SQuadPrim m_prim;
    // A free transform for the effect; the particle code never reads it.
    CMatrix m_dirMatrix;
    CMatrix m_matrix;
    std::array<D3DTLVERTEX, 4> m_corners {};
    std::int32_t m_srcBlend = 5;
    std::int32_t m_destBlend = 2;
    std::uint32_t m_kind = 0;
    float m_depthBias = 0;
    // Empty: quads go to the renderer's lists.
    DrawCallback m_drawCallback;

protected:
    // Hands a filled primitive to the draw callback or the renderer.
    void Submit(SQuadPrim* prim, std::uint32_t renderFlags) const;

private:
    CTextureUse m_texture;
};

class CView;

// The game view effects draw with; null without a game mode.
const CView* EffectView();
// The game view's pitch and yaw in degrees; 0 without a game mode.
float EffectViewPitch();
float EffectViewYaw();

// The depth of a vertex whose reciprocal w changed: (1 / rhw - 10) x 1500 / 1490 x rhw.
float DepthFromRhw(float rhw);
