/*
 * Moves a leading quad around the effect's position and makes the quads behind it follow at fixed
 * angles. Update steps the particles in index order, and StepParticle hands each one's angle and
 * alpha to the next through m_carryAngle and m_carryAlpha, so the list must stay in the order Init
 * filled it. Render draws the particles whose state byte a step has set.
 */
#include "effect/classes/rotateitemeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/throwitemeffect.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"
#include "world/view.h"

namespace {

constexpr int kRotateStillFrames = 5;
constexpr float kRotateRadius = 13.0f;
constexpr float kRotateSpin = 0.4f;

} // namespace

CRotateItemEffect::~CRotateItemEffect()
{
    CRotateItemEffect::Release();
}

void CRotateItemEffect::Init()
{
    for (int c = 0; c < 4; ++c) {
        CParticle* particle = AllocParticle<CParticle>(m_pos, 5);
        if (!particle) {
            continue;
        }
        particle->m_effectId = m_effectId;
        particle->m_index = c;
        particle->m_row = 0;
        particle->m_type = 1;
        // A pooled particle keeps the state byte of its last effect: not drawn until moved.
        particle->m_state = 0;
        particle->SetTexture("유저인터페이스\\item\\쿠나이_독.bmp");
        particle->m_size = 2.5f;
        particle->SetColor(255, 200, 255);
        particle->m_angle = 360;
        particle->m_speed = kRotateSpin;
        particle->m_alpha = 255;
        particle->m_fWork[0] = kRotateRadius;
        particle->m_destBlend = 6;
        m_particles.push_back(particle);
    }
}

void CRotateItemEffect::Update()
{
    for (CParticle* particle : m_particles) {
        StepParticle(*particle);
        ++particle->m_age;
    }
}

// The leader turns by 0.4 * 45 = 18 degrees a step, from 360 to 18 in the first. Each copy then
// sits 5 degrees behind the one before: 13, 8 and 3.
void CRotateItemEffect::StepParticle(CParticle& particle)
{
    particle.m_pos = m_pos;
    if (m_frameCount < kRotateStillFrames) {
        return;
    }
    if (particle.m_index == 0) {
        particle.m_angle = float(PosMod(WholeDegrees(particle.m_angle + particle.m_speed * 45.0f), 360));
    } else {
        // The leader's alpha is never lowered here, so each step restarts the chain from it and
        // the copies do not fade further over time.
        m_carryAlpha += TrailingCopyAlphaStep(particle.m_index);
        particle.m_alpha = m_carryAlpha;
        particle.m_angle = m_carryAngle;
    }
    const int angle = WholeDegrees(particle.m_angle);
    const float radius = particle.m_fWork[0];
    // m_vel serves as the offset from the centre, not as a speed; -8 lifts the quad, as y grows
    // downwards.
    particle.m_vel = { GetCos(angle) * radius, -8, GetSin(angle) * radius };
    m_carryAngle = float(PosMod(angle - 5, 360));
    m_carryAlpha = particle.m_alpha;
    // Leaving here keeps m_state as it was, so a copy that has had no visible alpha yet stays
    // undrawn.
    if (particle.m_alpha <= 0) {
        return;
    }
    const CView* view = EffectView();
    particle.m_matrix.MakeScale(particle.m_size, particle.m_size, 1);
    particle.m_matrix.AppendXRotation((view ? view->Pitch() : 0.0f) * kDegreesToRadians);
    particle.m_matrix.AppendYRotation(float(PosMod(WholeDegrees(particle.m_angle + 45.0f), 360)) * kDegreesToRadians);
    particle.m_matrix.AppendTranslation(particle.m_vel.data());
    particle.m_state = 1;
}

void CRotateItemEffect::Render()
{
    for (CParticle* particle : m_particles) {
        if (particle->m_state != 0) {
            particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CRotateItemEffect::Release()
{
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}
