/*
 * Holds the state of one textured quad and turns it into a screen-space primitive. RenderQuad
 * colours the corners, places them by the particle's matrix and the view, projects them and passes
 * the result to Submit, which gives it to a callback or the renderer. The corners stay in model
 * space, so the same particle can be drawn again from a new view.
 */
#include "effect/particle.h"

#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "actor/actorhost.h"
#include "effect/effectmath.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Top left, top right, bottom left, bottom right: SetQuadColorUV assigns its texture coordinates
// in this same order.
constexpr std::array<std::array<float, 3>, 4> kUnitCorners { { { -1, 1, 1 }, { 1, 1, 1 }, { -1, -1, 1 }, { 1, -1, 1 } } };

std::uint32_t ClampByte(int value)
{
    return std::uint32_t(std::clamp(value, 0, 255));
}

} // namespace

CParticle::CParticle()
{
    ResetCorners(m_corners);
}

CParticle::~CParticle() = default;

// Position and render flags keep their values, so whoever reuses a particle sets those itself.
void CParticle::ResetParticle()
{
    m_red = m_green = m_blue = 255;
    m_alpha = 255;
    m_size = 1.0f;
    ReleaseHeld();
    m_speed = 0;
    m_angle = 0;
    m_spare = 0;
    m_life = 0;
    m_vel = {};
    m_age = 0;
    m_flags = 0;
    m_srcBlend = 5;
    m_destBlend = 2;
    m_matrix.MakeIdentity();
    ResetCorners(m_corners);
    m_depthBias = 0;
    m_drawCallback = nullptr;
}

void CParticle::ReleaseHeld()
{
    m_texture.Reset();
}

void CParticle::SetTexture(std::string_view fileName)
{
    m_texture = CTextureUse(g_TexMgr.GetTexture(fileName, false, false));
}

// A component of -1 leaves the stored one as it is.
void CParticle::SetColor(int red, int green, int blue)
{
    if (red != -1) {
        m_red = std::int16_t(red);
    }
    if (green != -1) {
        m_green = std::int16_t(green);
    }
    if (blue != -1) {
        m_blue = std::int16_t(blue);
    }
}

// Alpha 300, red 255, green 128 and blue -5 pack to 0xFFFF8000.
std::uint32_t CParticle::PackedColor() const
{
    // Components are stored as given; packing keeps each to its own byte.
    return ClampByte(m_alpha) << 24 | ClampByte(m_red) << 16 | ClampByte(m_green) << 8 | ClampByte(m_blue);
}

void CParticle::ResetCorners(std::array<D3DTLVERTEX, 4>& corners)
{
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i].x = kUnitCorners[i][0];
        corners[i].y = kUnitCorners[i][1];
        corners[i].z = kUnitCorners[i][2];
    }
}

void CParticle::SetQuadColorUV(
    std::array<D3DTLVERTEX, 4>& corners, float vTop, float vBottom, float uLeft, float uRight) const
{
    const std::uint32_t colour = PackedColor();
    const float us[4] = { uLeft, uRight, uLeft, uRight };
    const float vs[4] = { vTop, vTop, vBottom, vBottom };
    for (std::size_t i = 0; i < 4; ++i) {
        corners[i].diffuse = colour;
        corners[i].u = us[i];
        corners[i].v = vs[i];
    }
}

void CParticle::RenderQuad(const SQuadArgs& args)
{
    RenderQuad(args.mode, args.vTop, args.vBottom, args.uLeft, args.uRight, args.option, args.depthTest);
}

void CParticle::RenderQuad(int mode, float vTop, float vBottom, float uLeft, float uRight, int option, int depthTest)
{
    // Corners that are all zero mark a quad with nothing to draw.
    const bool allZero = std::all_of(
        m_corners.begin(), m_corners.end(), [](const D3DTLVERTEX& c) { return c.x == 0 && c.y == 0 && c.z == 0; });
    const CView* view = EffectView();
    if (allZero || !view || !g_Renderer) {
        return;
    }
    SetQuadColorUV(m_corners, vTop, vBottom, uLeft, uRight);
    // Projection overwrites the positions, so it works on this copy.
    std::copy(m_corners.begin(), m_corners.end(), m_prim.quad);

    CMatrix world = m_matrix;
    // Mode 0 adds the camera's yaw and then the particle's position. In other modes m_matrix alone
    // is the world transform and has to contain the position itself.
    if (mode == 0) {
        CMatrix turn;
        turn.MakeYRotation(view->Yaw() * kDegreesToRadians);
        turn.AppendTranslation(m_pos.data());
        world.Multiply(m_matrix, turn);
    }
    CMatrix full;
    full.Multiply(world, view->ViewMatrix());
    for (D3DTLVERTEX& vertex : m_prim.quad) {
        const float corner[3] = { vertex.x, vertex.y, vertex.z };
        g_Renderer->ProjectVertex(corner, full, vertex);
        // The bias goes in before the depth is derived from rhw, so it shifts the depth too.
        vertex.rhw += m_depthBias;
        vertex.z = depthTest != 0 ? DepthFromRhw(vertex.rhw) : 0.0f;
    }
    m_prim.texture = m_texture.Get();
    m_prim.srcBlend = std::uint32_t(m_srcBlend);
    m_prim.destBlend = std::uint32_t(m_destBlend);
    m_prim.stageMode = std::uint32_t(option & 0xFF);
    // The pointer leads to the particle's own m_prim: the particle must outlive its use, and a
    // second RenderQuad overwrites the first one's data.
    Submit(&m_prim, std::uint32_t(m_renderFlags));
}

void CParticle::Submit(SQuadPrim* prim, std::uint32_t renderFlags) const
{
    if (m_drawCallback) {
        m_drawCallback(prim, renderFlags);
    } else if (g_Renderer) {
        g_Renderer->AddPrimitive(prim, renderFlags);
    }
}

const CView* EffectView()
{
    const IActorHost* host = ActorHost();
    return host ? host->View() : nullptr;
}

float EffectViewPitch()
{
    const CView* view = EffectView();
    return view ? view->Pitch() : 0.0f;
}

float EffectViewYaw()
{
    const CView* view = EffectView();
    return view ? view->Yaw() : 0.0f;
}

// With w = 1 / rhw this equals 1.0067114 * (1 - 10 / w): w = 10 gives 0 and w = 1500 gives about
// 1. An rhw of 0 has no usable depth.
float DepthFromRhw(float rhw)
{
    return (1.0f / rhw - 10.0f) * 1.0067114f * rhw;
}
