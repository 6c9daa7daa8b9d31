/*
 * Runs a single cloud particle through repeated lives without returning it to the pool. Update
 * fades it by age, calls Respawn when the alpha drops below 0, lets Wander move it, and then sets
 * its breathing size. The particle's m_vel holds its offset from the effect, not a speed, and
 * Respawn and Wander both rely on that.
 */
#include "effect/classes/cloud.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>
#include <string>

namespace cloud {

constexpr float kDrift = 0.05f;

// The smallest offset plus a random part below the range (none for a range of 0).
float DrawOffset(float smallest, int range)
{
    return smallest + float(EffectRand(range));
}

} // namespace cloud

CCloud::~CCloud()
{
    CCloud::Release();
}

void CCloud::Init()
{
    m_particle = AllocParticle<CParticle>(m_pos, 5);
    if (!m_particle) {
        return;
    }
    m_particle->m_effectId = m_effectId;
    m_particle->m_index = 0;
    m_particle->m_row = 0;
    m_particle->m_srcBlend = 5;
    m_particle->m_destBlend = 6;
    Respawn();
}

void CCloud::Respawn()
{
    if (!m_particle) {
        return;
    }
    m_particle->m_age = 0;
    m_particle->m_alpha = 0;
    for (int& angle : m_drift) {
        angle = EffectRand(360);
    }
    for (int& goal : m_goal) {
        goal = EffectRand(360);
    }
    m_breath = EffectRand(360);
    m_alpha = 0;
    m_particle->SetTexture("effect\\cloud" + std::to_string(1 + EffectRand(4)) + ".tga");
    m_particle->SetColor(m_color[0], m_color[1], m_color[2]);
    const float x = cloud::DrawOffset(m_shape.minHorizontal, m_shape.horizontalRange);
    const float y = cloud::DrawOffset(m_shape.minVertical, m_shape.verticalRange);
    const float z = cloud::DrawOffset(m_shape.minHorizontal, m_shape.horizontalRange);
    m_particle->m_vel = { x, y, z };
    // The random signs put the cloud on either side: a minimum of 10 and a range of 5 give 10 to
    // 14 or -14 to -10, leaving the middle free.
    if (EffectRand(2) == 0) {
        m_particle->m_vel[0] = -m_particle->m_vel[0];
    }
    if (EffectRand(2) == 0) {
        m_particle->m_vel[2] = -m_particle->m_vel[2];
    }
}

void CCloud::Wander()
{
    for (std::size_t i = 0; i < m_drift.size(); ++i) {
        int& angle = m_drift[i];
        int& goal = m_goal[i];
        if (angle < goal) {
            angle = std::min(angle + 1, 359);
            if (goal < angle) {
                goal = EffectRand(angle);
            }
        } else {
            // An angle that has reached its goal comes here too. At angle 101 and goal 101 it
            // steps back to 100, and the new goal lies between 260 and 359.
            angle = std::max(angle - 1, 0);
            if (goal >= angle) {
                goal = 359 - EffectRand(angle);
            }
        }
    }
    if (!m_particle) {
        return;
    }
    // The sines change the offset by at most 0.05 a step, and the changes add up until the next
    // Respawn.
    m_particle->m_vel[0] += cloud::kDrift * GetSin(m_drift[0]);
    m_particle->m_vel[2] += cloud::kDrift * GetSin(m_drift[1]);
    // The height is taken from the effect's position like x and z.
    for (std::size_t axis = 0; axis < 3; ++axis) {
        m_particle->m_pos[axis] = m_pos[axis] + m_particle->m_vel[axis];
    }
}

void CCloud::Update()
{
    if (!m_particle) {
        return;
    }
    m_particle->m_pos = m_pos;
    const int age = m_particle->m_age;
    // With fadeInFrames 40 and fadeInStep 5, ages 0 to 39 raise the alpha to 200. It then holds
    // until the age passes fadeOutStart.
    if (age < m_shape.fadeInFrames) {
        m_alpha += m_shape.fadeInStep;
    }
    if (age > m_shape.fadeOutStart) {
        m_alpha -= m_shape.fadeOutStep;
    }
    // The test is strict, so an alpha of exactly 0 does not restart the cloud. After a restart the
    // rest of this step already works on the new values.
    if (m_alpha < 0) {
        Respawn();
    }
    m_particle->m_alpha = WholeDegrees(m_alpha);
    Wander();
    m_breath = m_breath + 1 >= 360 ? 0 : m_breath + 1;
    // A base size of 20 and an amplitude of 0.1 swing between 18 and 22 once every 360 steps.
    const float size = m_shape.baseSize * (1 + m_shape.breathAmplitude * GetSin(m_breath));
    m_particle->m_size = size;
    MakeFacingQuadMatrix(m_particle->m_matrix, size);
    ++m_particle->m_age;
}

void CCloud::Render()
{
    if (m_particle) {
        m_particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CCloud::Release()
{
    FreeParticle(m_particle);
    m_particle = nullptr;
}
