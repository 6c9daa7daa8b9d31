/*
 * Builds a square field of smoke quads and powder sprites and keeps each puff cycling between
 * fading in and fading out. Init sets the side first, since MakeSmoke, the powder loop and
 * FieldOffset depend on it. Update steps the puffs that are not finished; a puff asks about the
 * owner only at the end of a fade, then either starts again through its reset method or becomes
 * finished. IsAlive reads those same states, so the effect outlasts its owner until the last puff
 * has faded.
 */
#include "effect/classes/powderingeffect.h"

#include "effect/classes/facingquad.h"
#include "effect/classes/spriteparticle.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectrandom.h"
#include "effect/particle.h"

#include <algorithm>

namespace powdering {

// Levels outside 1 to 5 give 0: no puffs are made and IsAlive is false from the start.
int FieldSide(int level)
{
    switch (level) {
    case 1:
    case 2: return 3;
    case 3:
    case 4: return 5;
    case 5: return 7;
    default: return 0;
    }
}

} // namespace powdering

CPowderingEffect::~CPowderingEffect()
{
    CPowderingEffect::Release();
}

float CPowderingEffect::FieldOffset() const
{
    // For N = 3 the spread is 15 and 15 / 2 is 7, so the offset runs from -6 to 8.
    const int spread = 5 * m_side;
    return float(EffectRand(spread) - spread / 2 + 1);
}

void CPowderingEffect::Init()
{
    m_side = powdering::FieldSide(m_param);
    MakeSmoke();
    for (int i = 0; i < m_side * m_side; ++i) {
        auto* powder = AllocParticle<CSpriteParticle>(m_pos, 1);
        if (!powder) {
            continue;
        }
        powder->m_effectId = m_effectId;
        powder->m_index = i;
        powder->m_row = 0;
        powder->SetSprite("이팩트\\particle2.spr");
        powder->SetAction("이팩트\\particle2.act");
        ResetPowder(*powder);
        CParticle::ResetCorners(powder->m_corners);
        m_powder.push_back(powder);
    }
}

void CPowderingEffect::MakeSmoke()
{
    for (int i = 0; i < m_side * m_side; ++i) {
        auto* smoke = AllocParticle<CParticle>(m_pos, 5);
        if (!smoke) {
            continue;
        }
        smoke->m_effectId = m_effectId;
        smoke->m_index = i;
        smoke->m_row = 0;
        smoke->SetTexture("smoke2.bmp");
        const float x = FieldOffset();
        const float z = FieldOffset();
        // m_vel serves as a fixed offset here: StepSmoke adds it to the effect's position without
        // accumulating it, and ResetSmoke leaves it alone, so a quad returns at the same spot.
        smoke->m_vel = { x, 0, z };
        ResetSmoke(*smoke);
        CParticle::ResetCorners(smoke->m_corners);
        m_smoke.push_back(smoke);
    }
}

void CPowderingEffect::ResetSmoke(CParticle& smoke)
{
    smoke.m_size = 0;
    smoke.m_alpha = 0;
    const int fadeFrames = 30 + EffectRand(21);
    smoke.m_iWork[kFadeFrames] = fadeFrames;
    // Growth per step is a nominal final size of 6.1 to 11 spread over two fade lengths: 8.0 with
    // 40 frames gives 0.1.
    smoke.m_speed = (6.0f + float(1 + EffectRand(50)) * 0.1f) / float(2 * fadeFrames);
    smoke.m_iWork[kTopAlpha] = 50 + EffectRand(100);
    const int red = 115 - EffectRand(50);
    smoke.SetColor(red, 255, 150 - EffectRand(100));
    smoke.m_state = kFadingIn;
}

void CPowderingEffect::ResetPowder(CSpriteParticle& powder)
{
    const float x = FieldOffset();
    // Negative y is up, so a sprite starts 7 to 13 above the effect and StepPowder's additions let
    // it sink.
    const float y = -float(7 + EffectRand(7));
    const float z = FieldOffset();
    powder.m_offset = { x, y, z };
    powder.m_alpha = 0;
    powder.m_size = 0.5f - float(1 + EffectRand(3)) * 0.1f;
    powder.m_state = kFadingIn;
}

void CPowderingEffect::StepSmoke(CParticle& smoke)
{
    const float size = smoke.m_size + smoke.m_speed;
    const int top = smoke.m_iWork[kTopAlpha];
    // Whole-number division: top 140 over 40 frames gives 3, so the rise takes 47 steps, not 40.
    // The smallest top, 50, over the longest fade, 50, still gives 1, so the alpha cannot stall.
    const int change = top / std::max(smoke.m_iWork[kFadeFrames], 1);
    if (smoke.m_state == kFadingIn) {
        smoke.m_alpha += change;
        if (smoke.m_alpha >= top) {
            smoke.m_state = kFadingOut;
            smoke.m_alpha = top;
        }
    } else {
        smoke.m_alpha -= change;
        if (smoke.m_alpha < 0) {
            if (IsOwnerAlive()) {
                ResetSmoke(smoke);
                // Leaving here keeps the new size of 0; going on would overwrite it with the old
                // puff's size.
                return;
            }
            smoke.m_state = kFinished;
            smoke.m_alpha = 0;
        }
    }
    smoke.m_size = size;
    MakeFacingQuadMatrix(smoke.m_matrix, size);
    smoke.m_pos = { m_pos[0] + smoke.m_vel[0], m_pos[1] + smoke.m_vel[1] - 10, m_pos[2] + smoke.m_vel[2] };
    ++smoke.m_age;
}

void CPowderingEffect::StepPowder(CSpriteParticle& powder)
{
    if (powder.m_state == kFadingIn) {
        powder.m_alpha += EffectRand(30);
        if (powder.m_alpha > 254) {
            powder.m_state = kFadingOut;
            powder.m_alpha = 254;
        }
    } else {
        powder.m_alpha -= EffectRand(30);
        if (powder.m_alpha < 0) {
            if (IsOwnerAlive()) {
                ResetPowder(powder);
                return;
            }
            powder.m_state = kFinished;
            powder.m_alpha = 0;
        }
    }
    powder.m_offset[1] += float(EffectRand(10)) * 0.01f;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        powder.m_pos[axis] = m_pos[axis] + powder.m_offset[axis];
    }
    ++powder.m_age;
}

void CPowderingEffect::Update()
{
    for (CParticle* smoke : m_smoke) {
        if (smoke->m_state != kFinished) {
            StepSmoke(*smoke);
        }
    }
    for (CSpriteParticle* powder : m_powder) {
        if (powder->m_state != kFinished) {
            StepPowder(*powder);
        }
    }
}

void CPowderingEffect::Render()
{
    for (CParticle* smoke : m_smoke) {
        if (smoke->m_state != kFinished) {
            smoke->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }
    for (CSpriteParticle* powder : m_powder) {
        if (powder->m_state != kFinished) {
            powder->Render();
        }
    }
}

bool CPowderingEffect::IsAlive()
{
    const auto live = [](const CParticle* puff) { return puff->m_state != kFinished; };
    return std::any_of(m_smoke.begin(), m_smoke.end(), live) || std::any_of(m_powder.begin(), m_powder.end(), live);
}

void CPowderingEffect::InitSound()
{
    if (m_effectId == 1104) {
        AddTimedEvent(0, "effect\\su_cn_powdering.wav", 0, 0);
    }
}

void CPowderingEffect::Release()
{
    for (CParticle* smoke : m_smoke) {
        FreeParticle(smoke);
    }
    for (CSpriteParticle* powder : m_powder) {
        FreeParticle(powder);
    }
    m_smoke.clear();
    m_powder.clear();
}
