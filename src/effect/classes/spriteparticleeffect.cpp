/*
 * Allocates sprite particles for derived effects and keeps them in one list that Release hands
 * back. A derived Init adds through AddSprite and sets the details on the returned pointer.
 */
#include "effect/classes/spriteparticleeffect.h"

#include "effect/classes/spriteparticle.h"
#include "effect/effectmemorymgr.h"
#include "effect/particlelist.h"

CSpriteParticleEffect::~CSpriteParticleEffect()
{
    CSpriteParticleEffect::Release();
}

CSpriteParticle* CSpriteParticleEffect::AddSprite(int index, int renderFlags, const char* sprite, const char* action)
{
    auto* particle = AllocParticle<CSpriteParticle>(m_pos, renderFlags);
    if (!particle) {
        // A failed allocation is not appended, so loops over m_sprites meet no null, but indices
        // can have gaps.
        return nullptr;
    }
    particle->m_effectId = m_effectId;
    particle->m_index = index;
    particle->m_row = 0;
    particle->m_type = 1;
    // Without a pair the particle holds no resources and its Render draws nothing.
    if (sprite && action) {
        particle->SetSprite(sprite);
        particle->SetAction(action);
    }
    m_sprites.push_back(particle);
    return particle;
}

void CSpriteParticleEffect::RenderSprites() const
{
    for (CSpriteParticle* particle : m_sprites) {
        particle->Render();
    }
}

void CSpriteParticleEffect::Release()
{
    FreeParticles(m_sprites);
}
