/*
 * Keeps a set of flat red squares that pulse in alpha until a set end time. AddPlane fills the
 * list, and SetEnd switches on both the pulsing and the drawing. Before that, Update only ages the
 * planes, and IsAlive depends on the owner alone.
 */
#include "effect/classes/warningplaneeffect.h"

#include "effect/effectlimits.h"
#include "effect/effectmath.h"
#include "effect/particle.h"
#include "effect/particlelist.h"
#include "world/cooltimermgr.h"

namespace warningplane {

constexpr float kQuarterTurn = 1.5707964f;
constexpr int kAlphaStep = 2;
constexpr int kAlphaTop = 250;
constexpr int kAlphaBottom = 50;

} // namespace warningplane

CWarningPlaneEffect::~CWarningPlaneEffect()
{
    CWarningPlaneEffect::Release();
}

bool CWarningPlaneEffect::AddPlane(const std::array<float, 3>& position)
{
    // The limit is tested before allocating, so a refused plane takes no particle from the pool.
    if (m_planes.size() >= std::size_t(kMaxWarningPlanes)) {
        return false;
    }
    CParticle* plane = AllocParticle<CParticle>(position, 5);
    if (!plane) {
        return false;
    }
    plane->SetTexture("warning_plane.tga");
    plane->m_effectId = m_effectId;
    plane->m_index = 0;
    plane->m_row = 0;
    plane->m_type = 1;
    plane->m_size = 2.5f;
    plane->SetColor(255, 0, 0);
    plane->m_alpha = 150;
    CParticle::ResetCorners(plane->m_corners);
    m_planes.push_back(plane);
    return true;
}

void CWarningPlaneEffect::SetEnd(const SMsTimer& end)
{
    m_end = end;
    m_hasEnd = true;
}

void CWarningPlaneEffect::Update()
{
    using namespace warningplane;
    if (m_hasEnd) {
        const float yaw = EffectViewYaw();
        // Flat on the ground, turned back against the camera turn that drawing adds.
        CMatrix flat;
        // The quarter turn lays the upright quad down; it must precede the yaw, which then spins
        // it within the ground plane.
        flat.MakeXRotation(kQuarterTurn);
        flat.AppendYRotation(yaw / -180.0f * 3.141592f);
        for (CParticle* plane : m_planes) {
            CMatrix scale;
            scale.MakeScale(plane->m_size, plane->m_size, 1);
            plane->m_matrix.Multiply(scale, flat);
            if (m_rising) {
                plane->m_alpha += kAlphaStep;
                // A single plane falls from 150 to 50 in 50 steps, turns, and reaches 250 after
                // 100 more.
                m_rising = plane->m_alpha < kAlphaTop;
            } else {
                plane->m_alpha -= kAlphaStep;
                m_rising = plane->m_alpha <= kAlphaBottom;
            }
        }
    }
    for (CParticle* plane : m_planes) {
        ++plane->m_age;
    }
}

void CWarningPlaneEffect::Render()
{
    if (!m_hasEnd) {
        return;
    }
    for (CParticle* plane : m_planes) {
        plane->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CWarningPlaneEffect::Release()
{
    FreeParticles(m_planes);
}

bool CWarningPlaneEffect::IsAlive()
{
    // The end time outranks the owner: once it is due, the effect ends even if the owner still
    // exists.
    if (m_hasEnd && m_end.IsDue(CCooltimerMgr::Now())) {
        return false;
    }
    return IsOwnerAlive();
}
