/*
 * Builds square fences from wall particles that each stand for one corner edge: Init makes five
 * per fence, Update gives each its own height, tint and alpha, and Render joins neighbours in the
 * list into quads. Closing a square and keeping fences apart both rest on m_walls staying in
 * creation order. An id other than kFenceId leaves the list empty, so Update, Render and Release
 * then have nothing to work on.
 */
#include "effect/classes/rectupeffect.h"

#include "3dlib/trigtables.h"
#include "effect/classes/facingquad.h"
#include "effect/classes/ringbandstrip.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace rectup {

constexpr int kFenceId = 1088;
constexpr int kFadeFrame = 1880;
constexpr int kGrowSteps = 90;
constexpr int kFenceOffsets[] = { -5, 0, 5 };

int NextDegree(int degrees)
{
    return degrees + 1 >= 360 ? 0 : degrees + 1;
}

} // namespace rectup

CRectUpEffect::~CRectUpEffect()
{
    CRectUpEffect::Release();
}

void CRectUpEffect::Init()
{
    using namespace rectup;
    if (m_effectId != kFenceId) {
        return;
    }
    m_fadeFrame = kFadeFrame;
    for (const int z : kFenceOffsets) {
        for (const int x : kFenceOffsets) {
            for (int k = 0; k < kWallsPerFence; ++k) {
                auto* wall = AllocParticle<CParticle>(m_pos, 5);
                if (!wall) {
                    continue;
                }
                // A fixed offset from the effect rather than a speed: Update adds it afresh to the
                // effect's position each step, so nothing builds up.
                wall->m_vel = { float(x), 0, float(z) };
                wall->m_effectId = m_effectId;
                wall->m_index = k;
                wall->m_row = 0;
                wall->m_iWork[kWavePhase] = EffectRand(360);
                // k = 4 gives 405, which Render wraps to 45, the corner where wall 0 began, and
                // that closes the square.
                wall->m_angle = float(45 + 90 * k);
                wall->m_fWork[kHeight] = 0;
                wall->m_speed = 16.0f;
                wall->m_alpha = 120;
                wall->m_size = 3.5f;
                wall->m_iWork[kTintBase] = 100 + EffectRand(50);
                wall->m_iWork[kTintPhase] = 0;
                SetFenceTexture(*wall);
                CParticle::ResetCorners(wall->m_corners);
                m_walls.push_back(wall);
            }
        }
    }
}

void CRectUpEffect::SetFenceTexture(CParticle& wall)
{
    if (m_effectId == rectup::kFenceId) {
        wall.SetTexture("effect\\ring_yellow.tga");
    }
}

void CRectUpEffect::InitSound()
{
    if (m_effectId == rectup::kFenceId) {
        AddTimedEvent(0, "effect\\EF_FireWall.wav", 0, 0);
    }
}

void CRectUpEffect::UpdateTint(CParticle& wall)
{
    if (m_effectId != rectup::kFenceId) {
        return;
    }
    int& phase = wall.m_iWork[kTintPhase];
    phase = rectup::NextDegree(phase);
    // A base of 100 to 149 and a swing of 100 either way keep the last colour value within 0 to
    // 249.
    wall.SetColor(255, 255, WholeDegrees(GetSin(phase) * 100 + float(wall.m_iWork[kTintBase])));
}

void CRectUpEffect::Update()
{
    using namespace rectup;
    const float yaw = EffectViewYaw();
    for (CParticle* wall : m_walls) {
        const int n = wall->m_age;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            wall->m_pos[axis] = m_pos[axis] + wall->m_vel[axis];
        }
        int& wave = wall->m_iWork[kWavePhase];
        wave = NextDegree(wave);
        // Alpha falls from 120 by 2 a step, so the fade takes 60 steps.
        if (n > m_fadeFrame) {
            wall->m_alpha = std::max(0, wall->m_alpha - 2);
        }
        // With m_speed at 16 the height swings between 4.8 and 16, so a grown wall does not sink
        // to the ground.
        float height = GetSin(wave) * wall->m_speed * 0.35f + wall->m_speed * 0.65f;
        // The age serves as an angle in degrees: the factor is 0 at step 0, a half at 30 and
        // almost 1 at 89, so the full height takes over without a jump.
        if (n < kGrowSteps) {
            height *= GetSin(n);
        }
        wall->m_fWork[kHeight] = height;
        UpdateTint(*wall);
        // The fences keep their world orientation whatever the camera does.
        wall->m_matrix.MakeYRotation(-yaw * kDegreesToRadians);
        ++wall->m_age;
    }
}

void CRectUpEffect::Render()
{
    // Wall 0 of a fence only starts the edge; walls 1..4 join the corners at 45, 135, 225, 315
    // and 45 degrees.
    CRingBandStrip strip;
    std::array<D3DTLVERTEX, 4> unused {};
    for (CParticle* wall : m_walls) {
        const int angle = PosMod(WholeDegrees(wall->m_angle), 360);
        // Radius 3.5 puts the corners about 2.47 from the centre on both axes, so a side is about
        // 4.95 long and fences 5 apart nearly touch.
        const CRingBandStrip::SEdge edge = CRingBandStrip::Edge(wall->m_size, angle, wall->m_fWork[kHeight], 90);
        if (wall->m_index == 0) {
            strip.AddSegment(unused, edge, false);
            continue;
        }
        strip.AddSegment(wall->m_corners, edge, true);
        wall->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CRectUpEffect::Release()
{
    for (CParticle* wall : m_walls) {
        FreeParticle(wall);
    }
    m_walls.clear();
}
