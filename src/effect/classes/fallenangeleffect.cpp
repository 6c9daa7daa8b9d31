/*
 * Drives one pooled clip particle through a slow sideways drift. Init fetches or restarts the clip
 * and copies the current position to the anchor, so there is no drift until m_pos moves away from
 * it. Update reads the direction from those two points, moves only the particle, then steps the
 * clip, whose end IsAlive reads from m_life.
 */
#include "effect/classes/fallenangeleffect.h"

#include "effect/classes/ez2strparticle.h"
#include "effect/effecthost.h"
#include "effect/effectmemorymgr.h"
#include "world/view.h"

#include <cmath>

namespace {

constexpr float kFallenAngelDrift = 0.09f;

} // namespace

CFallenAngelEffect::~CFallenAngelEffect()
{
    CFallenAngelEffect::Release();
}

void CFallenAngelEffect::Init()
{
    if (!m_particle) {
        m_particle = AllocClipParticle(m_pos, "RL_fallen_angel\\Penne.str", false);
    } else {
        m_particle->Restart();
    }
    if (m_particle) {
        CParticle::ResetCorners(m_particle->m_corners);
    }
    m_anchor = m_pos;
}

void CFallenAngelEffect::Update()
{
    if (!m_particle) {
        return;
    }
    const float dx = m_anchor[0] - m_pos[0];
    const float dz = m_anchor[2] - m_pos[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    // Anchored on its own position there is no direction: the clip stays that step.
    if (length > 0 && std::isfinite(length)) {
        // The offset is normalised, so distance does not change the speed: dx 3 and dz 4 give
        // length 5 and moves of 0.054 and 0.072.
        m_particle->m_pos[0] += kFallenAngelDrift * dx / length;
        m_particle->m_pos[2] += kFallenAngelDrift * dz / length;
    }
    m_particle->Step(0, -80, 0);
    ++m_particle->m_age;
}

void CFallenAngelEffect::MoveTo(float x, float y, float z)
{
    const IEffectHost* host = EffectHost();
    const float zoom = host ? host->CameraDistance() - host->MinCameraDistance() : 0.0f;
    m_pos = { x, y + 10 + zoom * 0.0625f, z };
    if (m_particle) {
        m_particle->m_pos = m_pos;
    }
}

bool CFallenAngelEffect::IsAlive()
{
    // A life of 0 has no limit, 2 lasts until age 120, and the -1 left by a finished Step fails
    // both tests.
    return m_particle && (m_particle->m_life == 0 || m_particle->m_life * 60.0f > float(m_particle->m_age));
}

void CFallenAngelEffect::Render()
{
    const CView* view = EffectView();
    if (m_particle && view) {
        m_particle->Render(view->ViewMatrix());
    }
}

void CFallenAngelEffect::Release()
{
    FreeParticle(m_particle);
    m_particle = nullptr;
}
