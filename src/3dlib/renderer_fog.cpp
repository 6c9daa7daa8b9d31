/*
 * Computes linear depth fog for pre-transformed vertices and sets the device's fog states. SetFog
 * switches fog on or off at once but only marks the other states dirty; ApplyFog clears that mark
 * and, with fog on, sends them. Fog start and end are fractions of the 10 to 1500 depth range, and
 * FogFactor and ApplyFog must use the same mapping for both to agree.
 */
#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "platform/msgbox.h"

#include <bit>
#include <cmath>

namespace {

constexpr float kNear = 10.0f;
constexpr float kDepthRange = 1490.0f; // far 1500 - near 10
constexpr std::uint32_t kFogLinear = 3;

// The fog states carry floats as raw 32-bit patterns; an ordinary conversion would turn a density
// of 0.5 into 0.
std::uint32_t FloatBits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

} // namespace

std::uint8_t CRenderer::FogFactor(float rhw) const
{
    // Recovers depth from rhw = 1 / w and scales it: depth 755 gives (755 - 10) / 1490 = 0.5.
    float t = (1.0f / rhw - kNear) / kDepthRange;
    const float span = m_fog.end - m_fog.start;
    // When start equals end the division is skipped, and the plain depth fraction sets the fog.
    if (span != 0.0f) {
        t = (t - m_fog.start) / span;
    }
    // Written so that a NaN from a broken rhw counts as no fog instead of reaching the
    // integer conversion.
    if (!(t > 0.0f)) {
        t = 0.0f;
    }
    if (t > 1.0f) {
        t = 1.0f;
    }
    // 255 is no fog and 0 is full fog, so t = 0.5 gives 127.
    return std::uint8_t((1.0f - t) * 255.0f);
}

void CRenderer::ApplyVertexFog(D3DTLVERTEX* vertices, std::int32_t count) const
{
    for (std::int32_t i = 0; i < count; ++i) {
        // Replaces the whole specular value, so its colour bits become zero.
        vertices[i].specular = std::uint32_t(FogFactor(vertices[i].rhw)) << 24;
    }
}

void CRenderer::ApplyVertexFog(STLVertex2* vertices, std::int32_t count) const
{
    for (std::int32_t i = 0; i < count; ++i) {
        vertices[i].specular = std::uint32_t(FogFactor(vertices[i].rhw)) << 24;
    }
}

void CRenderer::SetFog(bool on)
{
    m_vertexFog = m_device.Caps().vertexFog;
    m_fogOn = on;
    m_device.SetRenderState(plat::RenderState::FogEnable, on ? 1 : 0);
    m_fogDirty = true;
    m_fog.rangeFog = 1;
    // Each call goes back to linear, so another mode has to be set after SetFog and before
    // ApplyFog.
    m_fog.mode = kFogLinear;
}

void CRenderer::ApplyFog()
{
    if (!m_fogDirty) {
        return;
    }
    m_fogDirty = false;
    if (!m_fogOn) {
        return;
    }
    using plat::RenderState;
    const bool vertexFog = m_device.Caps().vertexFog;
    m_device.SetRenderState(RenderState::FogColor, m_fog.color);
    if (m_fog.mode == kFogLinear) {
        if (!vertexFog) {
            m_device.SetRenderState(RenderState::FogEnable, 0);
            return;
        }
        // Undoes the scaling in FogFactor: a start of 0.5 is sent as depth 755.
        m_device.SetRenderState(RenderState::FogStart, FloatBits(m_fog.start * kDepthRange + kNear));
        m_device.SetRenderState(RenderState::FogEnd, FloatBits(m_fog.end * kDepthRange + kNear));
        m_device.SetRenderState(RenderState::FogDensity, FloatBits(m_fog.density));
        m_device.SetRenderState(RenderState::FogTableMode, 0);
        m_device.SetRenderState(RenderState::FogVertexMode, kFogLinear);
    } else {
        if (vertexFog) {
            m_device.SetRenderState(RenderState::FogTableMode, 0);
            m_device.SetRenderState(RenderState::FogVertexMode, m_fog.mode);
        } else {
            plat::ShowMessageBox("Your graphic accelerator does not support fog effect.", "Error",
                { plat::MessageButtons::Ok, plat::MessageIcon::Error });
        }
        m_device.SetRenderState(RenderState::FogDensity, FloatBits(m_fog.density));
    }
    if (vertexFog && m_fog.rangeFog) {
        m_device.SetRenderState(RenderState::RangeFogEnable, 1);
    }
}
