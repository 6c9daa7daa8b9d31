/*
 * Runs sixteen orbs through an endless cycle of waiting unseen, rising on a wandering course and
 * fading. The state that drives an orb is its entry in m_orbOffsets: y counts down from a random
 * start, below zero the orb shows and drifts, and past -30 it starts over, so negative y is up.
 * Init fills m_orbs, Update turns each offset into the orb's matrix and alpha, and Render draws
 * what the last Update left.
 */
#include "effect/classes/level99orbeffect.h"

#include "3dlib/trigtables.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"
#include "world/view.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr float kOrbUpsideDown = 3.141592f;
constexpr float kOrbRiseSpeed = 0.15f;

// The drift angles an orb keeps: current values in m_fWork[0] and [1], targets in [2] and [3].
constexpr std::size_t kDriftTargets = 2;

void DrawDriftAngles(CParticle& orb)
{
    for (std::size_t i = 0; i < 4; ++i) {
        orb.m_fWork[i] = float(EffectRand(360));
    }
}

// Steps one drift angle toward its target: +3 or -2; a new target near the current value.
void SteerDrift(float& current, float& target)
{
    // With current 100 and target 102, d is 2, so current steps to 103 and the new target falls
    // below 100, which turns the drift round. With current and target both 10, current steps to 8
    // and the new target lies in 350 to 359.
    const int c = WholeDegrees(current);
    const int d = WholeDegrees(target) - c;
    current = float(d > 0 ? c + 3 : c - 2);
    if (std::abs(d) < 3) {
        const int near = EffectRand(std::abs(c));
        target = float(d > 0 ? near : 359 - near);
    }
}

} // namespace

CLevel99OrbEffect::CLevel99OrbEffect(bool flipped)
    : CEffect(flipped ? 977 : 976)
    , m_flipped(flipped)
{
}

CLevel99Orb1Effect::CLevel99Orb1Effect()
    : CLevel99OrbEffect(false)
{
}

CLevel99Orb2Effect::CLevel99Orb2Effect()
    : CLevel99OrbEffect(true)
{
}

CLevel99OrbEffect::~CLevel99OrbEffect()
{
    CLevel99OrbEffect::Release();
}

void CLevel99OrbEffect::Init()
{
    for (int r = 0; r < 4; ++r) {
        for (int i = 0; i < 4; ++i) {
            CParticle* orb = AllocParticle<CParticle>(m_pos, m_flipped ? 13 : 5);
            if (!orb) {
                continue;
            }
            CParticle::ResetCorners(orb->m_corners);
            orb->m_index = i;
            orb->m_row = r;
            if (m_flipped) {
                orb->SetTexture("effect\\freezing_circle.bmp");
                orb->m_size = 0.55f;
            } else {
                orb->SetTexture("effect\\whitelight.tga");
                orb->m_size = 1.8f;
                orb->SetColor(80, 80, 255);
            }
            orb->m_speed = kOrbRiseSpeed;
            orb->m_alpha = 0;
            // The slot comes from column and row, not from the place in m_orbs, so a failed
            // allocation leaves a gap and the other orbs keep their own offsets.
            StartOrb(*orb, m_orbOffsets[std::size_t(i + 4 * r)]);
            m_orbs.push_back(orb);
        }
    }
}

void CLevel99OrbEffect::StartOrb(CParticle& orb, std::array<float, 3>& offset)
{
    // The random height staggers the orbs: a start at 60 takes 400 steps of 0.15 to reach zero,
    // and the orb stays dark until then.
    offset = { 0, float(EffectRand(100)), 0 };
    DrawDriftAngles(orb);
}

void CLevel99OrbEffect::Update()
{
    for (CParticle* orb : m_orbs) {
        orb->m_pos = m_pos;
        UpdateOrb(*orb);
        ++orb->m_age;
    }
}

void CLevel99OrbEffect::UpdateOrb(CParticle& orb)
{
    std::array<float, 3>& offset = m_orbOffsets[std::size_t(std::clamp(orb.m_index + 4 * orb.m_row, 0, kOrbCount - 1))];
    const float v = orb.m_speed;
    if (offset[1] < 0) {
        if (offset[1] < -30) {
            StartOrb(orb, offset);
            orb.m_alpha = 0;
        } else {
            SteerDrift(orb.m_fWork[0], orb.m_fWork[kDriftTargets]);
            SteerDrift(orb.m_fWork[1], orb.m_fWork[kDriftTargets + 1]);
            // The table sine reduces any whole angle, so -2 and 361 read as 358 and 1.
            offset[0] += GetSin(WholeDegrees(orb.m_fWork[0])) * v;
            offset[2] += GetSin(WholeDegrees(orb.m_fWork[1])) * v;
            // Full brightness until 20 up, then 255 falls by 4 a step and reaches 0 after 64
            // steps. The last 10 units take about 67 steps, so the orb is dark before it jumps
            // back down.
            orb.m_alpha = offset[1] < -20 ? std::max(0, orb.m_alpha - 4) : 255;
        }
    }
    offset[1] -= v;
    const CView* view = EffectView();
    orb.m_matrix.MakeScale(orb.m_size, orb.m_size, 1);
    if (m_flipped) {
        orb.m_matrix.AppendXRotation(kOrbUpsideDown);
    }
    orb.m_matrix.AppendXRotation((view ? view->Pitch() : 0.0f) * kDegreesToRadians);
    // The translation comes last so that neither the scale nor the rotations touch the offset.
    orb.m_matrix.AppendTranslation(offset.data());
}

void CLevel99OrbEffect::Render()
{
    for (CParticle* orb : m_orbs) {
        orb->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        orb->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CLevel99OrbEffect::Release()
{
    for (CParticle* orb : m_orbs) {
        FreeParticle(orb);
    }
    m_orbs.clear();
}
