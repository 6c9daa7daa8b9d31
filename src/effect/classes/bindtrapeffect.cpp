/*
 * Shows a flat ground mark whose size depends on the effect id. Init makes the quad, Update
 * rebuilds its matrix from the current view yaw, and Render draws it with that matrix.
 */
#include "effect/classes/bindtrapeffect.h"

#include "effect/classes/facingquad.h"
#include "effect/effectmath.h"
#include "effect/effectmemorymgr.h"
#include "effect/particle.h"

CBindTrapEffect::~CBindTrapEffect()
{
    CBindTrapEffect::Release();
}

void CBindTrapEffect::Init()
{
    switch (m_effectId) {
    case 1069: AddQuad(0); break;
    case 1070: AddQuad(1); break;
    case 1071: AddQuad(2); break;
    // Other ids leave the list empty, so updating and drawing do nothing.
    default: break;
    }
}

void CBindTrapEffect::AddQuad(int step)
{
    auto* mark = AllocParticle<CParticle>(m_pos, 5);
    if (!mark) {
        return;
    }
    mark->SetTexture("effect\\hero_011.tga");
    mark->m_effectId = m_effectId;
    mark->m_index = 0;
    mark->m_row = 0;
    mark->m_alpha = 255;
    mark->m_size = float(step * 6 + 9);
    CParticle::ResetCorners(mark->m_corners);
    m_marks.push_back(mark);
}

void CBindTrapEffect::Update()
{
    const float yaw = EffectViewYaw();
    for (CParticle* mark : m_marks) {
        mark->m_pos = m_pos;
        // The Y turn cancels the camera turn of the draw, so the mark keeps its world heading.
        mark->m_matrix.MakeScale(mark->m_size, mark->m_size, 1);
        // The order matters: the quad is scaled in its own plane, then laid flat, and only then
        // turned about the vertical axis.
        mark->m_matrix.AppendXRotation(kQuarterTurnRadians);
        mark->m_matrix.AppendYRotation(-yaw * kDegreesToRadians);
        ++mark->m_age;
    }
}

void CBindTrapEffect::Render()
{
    for (CParticle* mark : m_marks) {
        mark->RenderQuad(0, 0, 1, 0, 1, 0, 1);
    }
}

void CBindTrapEffect::Release()
{
    for (CParticle* mark : m_marks) {
        FreeParticle(mark);
    }
    // Emptying the list lets the destructor call Release again without freeing a mark twice.
    m_marks.clear();
}
