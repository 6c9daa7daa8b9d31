/*
 * Two effects built on the sprites that AddSprite puts into m_sprites during Init. Each Update
 * adds a small drift to a sprite's m_offset and turns that sum into the sprite's translation
 * matrix, while m_pos follows the effect. Petals draw their direction once in Init and keep it;
 * puffs draw a new one at every restart in Update.
 */
#include "effect/classes/driftspriteeffects.h"

#include "3dlib/trigtables.h"
#include "effect/classes/spriteparticle.h"
#include "effect/effectmath.h"
#include "effect/effectrandom.h"

#include <algorithm>

namespace driftsprite {

constexpr int kPetals = 50;
constexpr int kPuffs = 4;
constexpr int kPuffSteps = 50;
constexpr int kPuffFadeFrom = 34;
constexpr float kPetalDrop = 40.0f;
constexpr float kPuffLift = 9.0f;

} // namespace driftsprite

void CScatterEffect::Init()
{
    const bool petals = m_effectId == 1002;
    for (int i = 0; i < driftsprite::kPetals; ++i) {
        CSpriteParticle* petal = petals ? AddSprite(i, 1, "이팩트\\sakura01.spr", "이팩트\\sakura01.act")
                                        : AddSprite(i, 1, nullptr, nullptr);
        // An effect id other than 1002 gets its sprites without files, and they and m_lifeTime
        // keep their defaults.
        if (!petal || !petals) {
            continue;
        }
        m_lifeTime = 300;
        petal->m_size = float(22 + EffectRand(6)) / 70.0f;
        petal->m_frameDelay = float(2 + EffectRand(3)) * 0.15f;
        petal->m_angle = float(EffectRand(360));
        petal->m_iWork[1] = EffectRand(360);
        petal->m_offset = {};
        petal->m_alpha = 250;
    }
}

void CScatterEffect::Update()
{
    for (CSpriteParticle* petal : m_sprites) {
        petal->m_pos = m_pos;
        // From 250 a petal reaches alpha 0 on its 84th step, well before the 300 steps of the
        // effect are over.
        petal->m_alpha = std::max(0, petal->m_alpha - 3);
        // The speed is also the animation's frame delay.
        petal->m_offset[1] += petal->m_frameDelay;
        petal->m_offset[0] += GetCos(petal->m_iWork[1]) * 0.2f;
        petal->m_offset[2] += GetSin(petal->m_iWork[1]) * 0.2f;
        petal->m_matrix.MakeTranslation(
            petal->m_offset[0], petal->m_offset[1] - driftsprite::kPetalDrop, petal->m_offset[2]);
        ++petal->m_age;
    }
}

void CScatterEffect::Render()
{
    RenderSprites();
}

CSmokeEffect::CSmokeEffect()
{
    m_effectId = 44;
}

void CSmokeEffect::Init()
{
    for (int i = 0; i < driftsprite::kPuffs; ++i) {
        AddSprite(i, 1, nullptr, nullptr);
    }
}

void CSmokeEffect::Update()
{
    for (CSpriteParticle* puff : m_sprites) {
        puff->m_pos = m_pos;
        // The restart step leaves the age at 1 and drifting covers ages 1 to 49, so a cycle takes
        // 50 steps. Until the first restart a puff has no sprite files.
        if (puff->m_age >= driftsprite::kPuffSteps) {
            puff->SetSprite("이팩트\\굴뚝연기.spr");
            puff->SetAction("이팩트\\굴뚝연기.act");
            puff->m_size = 1.5f;
            puff->m_spinStep = 0.75f;
            puff->m_age = 0;
            puff->m_frameDelay = float(3 + EffectRand(3)) / 10.0f;
            puff->m_offset = {};
            puff->m_renderFlags = 1;
            puff->m_alpha = 255;
            // Turning the forward z step by roughly 75 to 105 degrees about X makes it almost
            // vertical; the turn about Y then chooses which way it leans.
            const int theta = 75 + EffectRand(30);
            const int phi = EffectRand(360);
            puff->m_dirMatrix.MakeXRotation(float(theta) * kDegreesToRadians);
            puff->m_dirMatrix.AppendYRotation(float(phi) * kDegreesToRadians);
            // Each restarting puff draws the count again, so when several restart in one step the
            // last draw stands.
            m_visibleCount = WholeDegrees(RandomRange(1.0f, float(m_sprites.size())));
        } else {
            const float ahead[3] = { 0, 0, puff->m_frameDelay };
            const std::array<float, 3> drift = puff->m_dirMatrix.Apply(ahead);
            for (int axis = 0; axis < 3; ++axis) {
                puff->m_offset[axis] += drift[axis];
            }
            puff->m_angle += puff->m_spinStep;
            // Ages 35 to 49 give 15 fading steps of 15, so alpha falls from 255 to 30 before the
            // restart sets it back.
            if (puff->m_age > driftsprite::kPuffFadeFrom) {
                puff->m_alpha = std::max(0, puff->m_alpha - 15);
            }
        }
        puff->m_matrix.MakeTranslation(puff->m_offset[0], puff->m_offset[1] - driftsprite::kPuffLift, puff->m_offset[2]);
        ++puff->m_age;
    }
}

void CSmokeEffect::Render()
{
    for (CSpriteParticle* puff : m_sprites) {
        if (puff->m_index < m_visibleCount) {
            puff->Render();
        }
    }
}
