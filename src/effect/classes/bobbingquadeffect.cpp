/*
 * Moves one quad up and down and changes its width from a shared angle. Init draws a random phase
 * and height, and Update adds cosine steps to both offsets before rebuilding the matrix.
 */
#include "effect/classes/bobbingquadeffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

namespace bobbingquad {

constexpr float kHalfTurn = 3.141592f;

} // namespace bobbingquad

// Only a reference to the look is kept, so the look must outlive the effect.
CBobbingQuadEffect::CBobbingQuadEffect(const SLook& look)
    : m_look(look)
{
}

CBobbingQuadEffect::~CBobbingQuadEffect()
{
    CBobbingQuadEffect::Release();
}

void CBobbingQuadEffect::Init()
{
    m_angle = EffectRand(359);
    // The start height offset is a whole number from -5 to -9.
    m_heightOffset = -float(5 + EffectRand(5));
    m_width = 0;
    m_particle = AllocParticle<CParticle>(m_pos, 5);
    if (!m_particle) {
        return;
    }
    m_particle->SetTexture(m_look.texture);
    m_particle->SetColor(m_look.red, m_look.green, m_look.blue);
    m_particle->m_alpha = m_look.alpha;
    CParticle::ResetCorners(m_particle->m_corners);
}

void CBobbingQuadEffect::Update()
{
    m_angle = m_angle + 1 >= 360 ? 0 : m_angle + 1;
    // The cosines of a full turn add up to about 0, so the offsets swing without drifting away;
    // the height spans about 115 times heightStep.
    m_heightOffset -= GetCos(m_angle) * m_look.heightStep;
    m_width += GetCos(m_angle) * m_look.widthStep;
    if (!m_particle) {
        return;
    }
    m_particle->m_matrix.MakeScale(m_look.baseWidth + m_width, m_look.height, 1);
    m_particle->m_matrix.AppendXRotation(bobbingquad::kHalfTurn);
    m_particle->m_pos = { m_pos[0], m_pos[1] + m_heightOffset, m_pos[2] };
    ++m_particle->m_age;
}

void CBobbingQuadEffect::Render()
{
    if (m_particle) {
        m_particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CBobbingQuadEffect::Release()
{
    FreeParticle(m_particle);
    m_particle = nullptr;
}
