/*
 * Returns the listed quads to their pool on release or deletion.
 */
#include "effect/classes/quadlisteffect.h"

#include "effect/particlelist.h"

CQuadListEffect::~CQuadListEffect()
{
    CQuadListEffect::Release();
}

void CQuadListEffect::Release()
{
    FreeParticles(m_quads);
}
