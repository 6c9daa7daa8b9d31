/*
 * Sets m_orbCount orbs on a circle round the effect, each made of m_orbLayers quads lying on one
 * another. Init gives every quad its place and shared wobble, and SetOrbLook then adapts it to the
 * effect id. Update carries the quads round the circle while one wobble angle drives their size,
 * radius and height together, and stores the result in the matrix before Render.
 */
#include "effect/classes/energyorbeffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "world/view.h"

#include <algorithm>

namespace {

constexpr std::int32_t kOrbParticleFlags = 5;
constexpr int kOrbFadeInSteps = 200;
constexpr float kOrbPi = 3.141592f;
// Direct3D's inverse source alpha.
constexpr std::int32_t kInverseSourceAlpha = 6;

// The work values an orb particle keeps: radius, wobble step and height in m_fWork, the wobble
// angle in m_iWork.
constexpr std::size_t kRadius = 0;
constexpr std::size_t kWobbleStep = 1;
constexpr std::size_t kHeight = 2;
constexpr std::size_t kWobbleAngle = 1;

} // namespace

CEnergyOrbEffect::CEnergyOrbEffect() = default;

CEnergyOrbEffect::~CEnergyOrbEffect()
{
    CEnergyOrbEffect::Release();
}

void CEnergyOrbEffect::Init()
{
    for (int i = 0; i < m_orbCount; ++i) {
        // Drawn once per orb and outside the layer loop, so that all layers of an orb pulse and
        // bob together.
        const int wobbleAngle = EffectRand(360);
        const int wobbleStep = EffectRand(3);
        for (int j = 0; j < m_orbLayers; ++j) {
            CParticle* particle = AllocParticle<CParticle>(m_pos, kOrbParticleFlags);
            if (!particle) {
                continue;
            }
            particle->m_effectId = m_effectId;
            particle->m_row = i;
            particle->m_index = j;
            particle->m_type = 1;
            // Whole division spaces the orbs: 5 orbs stand 72 degrees apart, while 7 stand 51
            // apart with 54 left between the last and the first. A count of 0 never enters the
            // loop, so it cannot divide by zero.
            particle->m_angle = float(i * (360 / m_orbCount));
            particle->SetTexture("effect\\thunder_center.bmp");
            particle->m_alpha = 0;
            particle->m_size = 0.8f;
            particle->m_speed = 0.15f;
            particle->m_fWork[kRadius] = 8;
            particle->m_iWork[kWobbleAngle] = wobbleAngle;
            particle->m_fWork[kWobbleStep] = float(wobbleStep);
            particle->m_fWork[kHeight] = -12;
            if (j == 0) {
                particle->m_destBlend = kInverseSourceAlpha;
            }
            // Must follow the assignments above, because it replaces some of them for particular
            // effect ids.
            SetOrbLook(*particle);
            m_particles.push_back(particle);
        }
    }
}

void CEnergyOrbEffect::SetOrbLook(CParticle& particle) const
{
    switch (m_effectId) {
    case 228:
        if (particle.m_index == 0) {
            particle.SetColor(0, 0, 255);
        } else {
            particle.SetColor(255, 255, 0);
        }
        break;
    case 735:
        particle.SetTexture("effect\\FireOrb.bmp");
        particle.m_size = 2.3f;
        break;
    case 736:
        particle.SetTexture("effect\\LightningOrb.bmp");
        particle.m_size = 2.3f;
        break;
    case 737:
        particle.SetTexture("effect\\WaterOrb.bmp");
        particle.m_size = 1.3f;
        break;
    case 738:
        particle.SetTexture("effect\\StoneOrb.bmp");
        particle.m_size = 2.3f;
        break;
    case 1005:
        particle.SetTexture("effect\\fog1.tga");
        particle.m_size = 6;
        particle.m_speed = 0.05f;
        particle.m_fWork[kRadius] = 4;
        // With a step of 0 the wobble angle never advances, so each orb keeps the size and radius
        // its random start angle gives it and stays at height -8.
        particle.m_fWork[kWobbleStep] = 0;
        particle.m_fWork[kHeight] = -8;
        particle.m_destBlend = kInverseSourceAlpha;
        break;
    default: break;
    }
}

void CEnergyOrbEffect::Update()
{
    const CView* view = EffectView();
    for (CParticle* particle : m_particles) {
        particle->m_pos = m_pos;
        // Counted from age 0 this adds 1 on 201 steps, so alpha settles at 201 and does not reach
        // 255.
        if (particle->m_age <= kOrbFadeInSteps) {
            ++particle->m_alpha;
        }
        // A speed of 0.15 gives 0.75 degrees a step, a full circle in 480 steps.
        particle->m_angle += particle->m_speed * 5;
        if (particle->m_angle > 360) {
            particle->m_angle -= 360;
        }
        if (particle->m_alpha > 0) {
            CMatrix turn;
            turn.MakeXRotation((view ? view->Pitch() : 0.0f) * kDegreesToRadians);
            turn.AppendXRotation(kOrbPi);
            const int wobble
                = PosMod(WholeDegrees(float(particle->m_iWork[kWobbleAngle]) + particle->m_fWork[kWobbleStep]), 360);
            particle->m_iWork[kWobbleAngle] = wobble;
            // The size swings by a tenth either way, and layer 0 gets a further tenth when there
            // are others. At size 0.8 it runs from 0.8 to 0.96 and the other layers from 0.72 to
            // 0.88.
            float grow = particle->m_size * 0.1f * GetSin(wobble);
            if (particle->m_index == 0 && m_orbLayers > 1) {
                grow += particle->m_size * 0.1f;
            }
            CMatrix scale;
            scale.MakeScale(particle->m_size + grow, particle->m_size + grow, particle->m_size + grow);
            const float bob = GetSin(wobble) * 0.6f;
            const int angle = WholeDegrees(particle->m_angle);
            const float radius = particle->m_fWork[kRadius] + bob;
            CMatrix place;
            // For a radius of 8 the distance swings between 7.4 and 8.6. The height moves by the
            // wobble step times the bob, so a step of 2 gives up to 1.2 either way.
            place.MakeTranslation(GetCos(angle) * radius, particle->m_fWork[kWobbleStep] * bob
                    + particle->m_fWork[kHeight], GetSin(angle) * radius);
            CMatrix scaled;
            // Scaling and turning come before the move, so they act about the quad's own centre;
            // after it they would shift the orb off its circle.
            scaled.Multiply(scale, turn);
            particle->m_matrix.Multiply(scaled, place);
        }
        ++particle->m_age;
    }
}

void CEnergyOrbEffect::Render()
{
    for (CParticle* particle : m_particles) {
        particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CEnergyOrbEffect::Release()
{
    for (CParticle* particle : m_particles) {
        FreeParticle(particle);
    }
    m_particles.clear();
}

void CEnergyOrbEffect::SetOrbCount(int count)
{
    count = std::clamp(count, 0, kMaxOrbCount);
    if (count == m_orbCount) {
        return;
    }
    m_orbCount = count;
    // Init appends; the old orbs go first so a second count replaces them.
    Release();
    // The new orbs start at alpha 0, so every change of the count fades the whole ring in again.
    Init();
}
