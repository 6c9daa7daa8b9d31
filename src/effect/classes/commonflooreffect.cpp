/*
 * Keeps two quad particles that Init creates and that every Update moves to the effect's position,
 * turns by their speed and gives a fresh matrix for Render to draw. SetColor and SetTexture write
 * straight into the particles held at that moment, so a call before Init changes nothing.
 */
#include "effect/classes/commonflooreffect.h"

#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

CCommonFloorEffect::~CCommonFloorEffect()
{
    CCommonFloorEffect::Release();
}

void CCommonFloorEffect::Init()
{
    for (int k = 0; k < 2; ++k) {
        auto* circle = AllocParticle<CParticle>(m_pos, 5);
        if (!circle) {
            continue;
        }
        circle->SetTexture("effect\\ra_unlimit.tga");
        circle->m_effectId = m_effectId;
        circle->m_index = k;
        circle->m_row = 0;
        circle->m_alpha = 90;
        circle->m_angle = float(180 * k);
        circle->m_speed = 6.0f;
        circle->m_size = 5.0f;
        CParticle::ResetCorners(circle->m_corners);
        m_circles.push_back(circle);
    }
}

void CCommonFloorEffect::Update()
{
    for (CParticle* circle : m_circles) {
        circle->m_pos = m_pos;
        // The stored angle stays a whole number of degrees: 354 + 6 gives 360, which wraps to 0. A
        // single correction is enough while the speed stays below a full turn.
        int turned = WholeDegrees(circle->m_angle + circle->m_speed);
        if (turned >= 360) {
            turned -= 360;
        } else if (turned < 0) {
            turned += 360;
        }
        circle->m_angle = float(turned);
        circle->m_matrix.MakeScale(circle->m_size, circle->m_size, 1);
        // The spin comes before the quarter turn about X, so the quad turns within its own plane
        // and is then laid flat.
        circle->m_matrix.AppendZRotation(float(turned) * kDegreesToRadians);
        circle->m_matrix.AppendXRotation(kQuarterTurnRadians);
        ++circle->m_age;
    }
}

void CCommonFloorEffect::Render()
{
    for (CParticle* circle : m_circles) {
        circle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CCommonFloorEffect::Release()
{
    for (CParticle* circle : m_circles) {
        FreeParticle(circle);
    }
    m_circles.clear();
}

void CCommonFloorEffect::SetColor(int red, int green, int blue)
{
    for (CParticle* circle : m_circles) {
        circle->SetColor(red, green, blue);
    }
}

void CCommonFloorEffect::SetTexture(std::string fileName)
{
    for (CParticle* circle : m_circles) {
        circle->SetTexture(fileName);
    }
}
