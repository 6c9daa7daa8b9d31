/*
 * Gives the general emitter its ranges and changes each particle's picture as it ages.
 * InitParticle draws a list number into m_fWork[0], and UpdateParticle reads it back through
 * ParticleList before handing the step to the base class.
 */
#include "effect/classes/animatedemittereffect.h"

#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace {

constexpr int kAnimatedEmitterStepsPerPicture = 8;

} // namespace

CAnimatedEmitterEffect::CAnimatedEmitterEffect()
{
    m_velocityMin = { -3, -1, -3 };
    m_velocityMax = { 3, 1, 3 };
    m_acceleration = { 0, 0, 0 };
    m_spread = { 0, 0, 0 };
    m_sizeMin = 10;
    m_sizeMax = 20;
    m_lifeMin = 3;
    m_lifeMax = 4;
    m_rateMin = 1;
    m_rateMax = 3;
    m_particleCount = 4;
}

void CAnimatedEmitterEffect::Init()
{
    m_textureLists[0] = { "EFFECT\\shockwave_a.bmp", "EFFECT\\shockwave_b.bmp", "EFFECT\\shockwave_c.bmp",
        "EFFECT\\shockwave_d.bmp", "EFFECT\\shockwave_e.bmp" };
    m_textureLists[1] = { "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp",
        "EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp" };
    CEmitterEffect::Init();
}

int CAnimatedEmitterEffect::ParticleList(const CParticle& particle)
{
    return particle.m_fWork[0] == 1.0f ? 1 : 0;
}

void CAnimatedEmitterEffect::InitParticle(CParticle& particle)
{
    // The draw is 0 or 1, both exact as floats, so the equality test in ParticleList is reliable.
    particle.m_fWork[0] = float(EffectRand(2));
    CEmitterEffect::InitParticle(particle);
}

void CAnimatedEmitterEffect::UpdateParticle(std::size_t index)
{
    CParticle& particle = *Particles()[index];
    // Ages 0 to 7 show picture 0 and ages 8 to 15 picture 1; at age 40, 40 / 8 % 5 is 0 and the
    // cycle restarts.
    const auto picture = std::size_t(std::max(particle.m_age, 0) / kAnimatedEmitterStepsPerPicture % kListLength);
    particle.SetTexture(m_textureLists[std::size_t(ParticleList(particle))][picture]);
    CEmitterEffect::UpdateParticle(index);
}
