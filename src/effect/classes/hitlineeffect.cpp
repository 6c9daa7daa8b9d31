/*
 * Reshapes thin flat quads each step from a short history of phases. Init gives the streaks of one
 * group the same random delay and brightness but staggered phases. Update shifts the history, dims
 * the streak and lets Shape rebuild the corners, and Render leaves out streaks that still wait or
 * are dark. The list holds only streaks that got a particle, so the loops use the pointer
 * unchecked.
 */
#include "effect/classes/hitlineeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace hitline {

constexpr int kRounds = 4;
constexpr int kGroups = 4;
constexpr int kPerGroup = 20;
constexpr int kPhaseStep = 8;
// A brightness of 175 loses 5 a step from this age on, so it reaches zero after 35 steps, at age
// 70.
constexpr int kDimAge = 36;
constexpr float kReach = 12.0f;
constexpr float kHalfWidth = 0.15f;
constexpr float kFalloff = 0.7f;

void PlaceCorner(D3DTLVERTEX& corner, float x, float z)
{
    corner.x = x;
    corner.y = -1.0f;
    corner.z = z;
}

} // namespace hitline

CHitLineEffect::CHitLineEffect()
{
    m_lifeTime = 200;
}

CHitLineEffect::~CHitLineEffect()
{
    CHitLineEffect::Release();
}

void CHitLineEffect::Init()
{
    using namespace hitline;
    for (int group = 0; group < kRounds * kGroups; ++group) {
        const int delay = EffectRand(26);
        const int brightness = 125 + EffectRand(51);
        const int direction = EffectRand(360);
        for (int s = 0; s < kPerGroup; ++s) {
            SStreak streak;
            streak.particle = AllocParticle<CParticle>(m_pos, 5);
            if (!streak.particle) {
                continue;
            }
            streak.particle->SetTexture("effect\\white02.bmp");
            streak.particle->m_index = s;
            streak.particle->m_row = group;
            streak.delay = delay;
            streak.direction = direction + s * 2;
            streak.brightness = brightness;
            streak.phases[0] = s * kPhaseStep;
            m_streaks.push_back(streak);
        }
    }
}

void CHitLineEffect::Shape(SStreak& streak) const
{
    using namespace hitline;
    // The streak runs from its oldest kept phase to its newest; older pieces fall off.
    const float outer = kReach * GetSin(streak.phases[0]);
    // The oldest valid phase sits at kept - 1 until the history is full. A phase of 90 puts the
    // outer end at 12.0 but the inner end at 8.4.
    const float inner = kFalloff * kReach * GetSin(streak.phases[std::size_t(std::max(streak.kept - 1, 0))]);
    const float c = GetCos(streak.direction);
    const float s = GetSin(streak.direction);
    auto& corners = streak.particle->m_corners;
    // The half width goes along (s, -c), at right angles to the direction (c, s), so the streak
    // stays 0.3 wide at any length.
    PlaceCorner(corners[0], outer * c + kHalfWidth * s, outer * s - kHalfWidth * c);
    PlaceCorner(corners[1], outer * c - kHalfWidth * s, outer * s + kHalfWidth * c);
    PlaceCorner(corners[2], inner * c + kHalfWidth * s, inner * s - kHalfWidth * c);
    PlaceCorner(corners[3], inner * c - kHalfWidth * s, inner * s + kHalfWidth * c);
}

void CHitLineEffect::Update()
{
    using namespace hitline;
    const float yaw = EffectViewYaw();
    for (SStreak& streak : m_streaks) {
        CParticle& particle = *streak.particle;
        particle.m_pos = m_pos;
        if (particle.m_age >= streak.delay) {
            // Moves every phase back one place; the oldest lands in front and is overwritten next.
            // The wrap at 180 keeps the sine from going negative: 176 is followed by 4.
            std::rotate(streak.phases.rbegin(), streak.phases.rbegin() + 1, streak.phases.rend());
            streak.phases[0] = (streak.phases[1] + kPhaseStep) % 180;
            streak.kept = std::min(streak.kept + 1, kTrail);
            if (particle.m_age >= kDimAge) {
                streak.brightness = std::max(0, streak.brightness - 5);
            }
            particle.m_alpha = streak.brightness;
            Shape(streak);
            // The streaks keep their world directions whatever the camera does.
            particle.m_matrix.MakeYRotation(-yaw * kDegreesToRadians);
        }
        // Age also advances during the wait, because the delay is compared with it.
        ++particle.m_age;
    }
}

void CHitLineEffect::Render()
{
    for (SStreak& streak : m_streaks) {
        if (streak.kept > 0 && streak.brightness > 0) {
            streak.particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
}

void CHitLineEffect::Release()
{
    for (SStreak& streak : m_streaks) {
        FreeParticle(streak.particle);
    }
    m_streaks.clear();
}
