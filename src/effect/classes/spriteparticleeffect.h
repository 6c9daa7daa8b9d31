#pragma once

#include "effect/effect.h"

#include <vector>

class CSpriteParticle;

// The base of the effects whose picture is a set of pooled sprite particles, each playing one
// sprite and action pair: it owns the particles from Init to Release and gives them back.
// Main thread only.
class CSpriteParticleEffect : public CEffect {
public:
    ~CSpriteParticleEffect() override;

    void Release() override;

    const std::vector<CSpriteParticle*>& Sprites() const { return m_sprites; }

protected:
    // A sprite particle at the effect's position with the effect's id, an index and type 1,
    // playing the pair (none while either name is null); appended and returned, or null when
    // the pool has none.
    CSpriteParticle* AddSprite(int index, int renderFlags, const char* sprite, const char* action);

    // Draws every sprite (and so moves its animation on).
    void RenderSprites() const;

    std::vector<CSpriteParticle*> m_sprites;
};
