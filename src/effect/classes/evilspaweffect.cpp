/*
 * Shows one textured quad that steps through a list of pictures. Init takes the particle and
 * builds the names; Update picks the texture, rebuilds the matrix and position and runs the frame
 * countdown; Render draws what Update left. ApplyToolParam only stores script values: the offset
 * is read by the next Update, the scale reaches the particle through Reset, and the delay counts
 * from the next time the countdown is reloaded.
 */
#include "effect/classes/evilspaweffect.h"

#include "effect/classes/facingquad.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

#include <algorithm>
#include <cmath>

namespace evilspaw {

constexpr float kHalfTurn = 3.141592f;

} // namespace evilspaw

CEvilsPawEffect::~CEvilsPawEffect()
{
    CEvilsPawEffect::Release();
}

// Shared by Init and Reset, so a scale stored by ApplyToolParam reaches the particle here.
void CEvilsPawEffect::Dress(CParticle& particle) const
{
    particle.SetColor(255, 255, 255);
    particle.m_alpha = 255;
    particle.m_size = float(m_scale);
}

void CEvilsPawEffect::Init()
{
    if (auto* particle = AllocParticle<CParticle>(m_pos, 5)) {
        Dress(*particle);
        particle->m_srcBlend = 5;
        particle->m_destBlend = 6;
        CParticle::ResetCorners(particle->m_corners);
        m_particles.push_back(particle);
    }
    m_textureNames.clear();
    for (int first = 1; first <= 2; ++first) {
        // The names run from effect\1-1.tga to effect\2-10.tga, in playing order.
        for (int second = 1; second <= 10; ++second) {
            m_textureNames.push_back("effect\\" + std::to_string(first) + "-" + std::to_string(second) + ".tga");
        }
    }
}

void CEvilsPawEffect::Reset()
{
    m_frameCountdown = m_frameDelay;
    m_frameIndex = 0;
    for (CParticle* particle : m_particles) {
        Dress(*particle);
    }
}

void CEvilsPawEffect::ApplyToolParam(
    std::string_view, int number, std::span<const double> values, std::string_view)
{
    // A value the script left out counts as 0.
    const auto whole = [&values](std::size_t i) { return i < values.size() ? WholeDegrees(float(values[i])) : 0; };
    switch (number) {
    case 8: m_scale = whole(0); break;
    // Any delay below 0 acts as 0 (a new texture every update); limiting it keeps the countdown
    // from overflowing.
    case 11: m_frameDelay = std::max(whole(0), 0); break;
    case 44:
        // A value that is no finite float (NaN from a script) counts as 0, so the paw is never
        // drawn at a position that is not a number.
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const float value = axis < values.size() ? float(values[axis]) : 0.0f;
            m_offset[axis] = std::isfinite(value) ? value : 0.0f;
        }
        break;
    default: break;
    }
}

void CEvilsPawEffect::Update()
{
    // Before Init there is no name to index.
    if (m_textureNames.empty()) {
        return;
    }
    for (CParticle* particle : m_particles) {
        particle->SetTexture(m_textureNames[std::size_t(m_frameIndex)]);
        // Size first, then the half turn in the picture's own plane, then the tilt to the camera's
        // pitch; tilting before the turn would swing the picture out of the view.
        particle->m_matrix.MakeScale(particle->m_size, particle->m_size, 1);
        particle->m_matrix.AppendZRotation(evilspaw::kHalfTurn);
        particle->m_matrix.AppendXRotation(EffectViewPitch() * kDegreesToRadians);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            particle->m_pos[axis] = m_pos[axis] + m_offset[axis];
        }
        ++particle->m_age;
    }
    // The texture changes when the countdown passes below 0, so a delay of 5 shows each picture
    // for 6 updates and a delay of 0 for one.
    if (--m_frameCountdown < 0) {
        m_frameIndex = (m_frameIndex + 1) % int(m_textureNames.size());
        m_frameCountdown = m_frameDelay;
    }
}

void CEvilsPawEffect::Render()
{
    for (CParticle* particle : m_particles) {
        particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CEvilsPawEffect::Release()
{
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}
