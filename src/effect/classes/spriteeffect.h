#pragma once

#include "effect/effect.h"

#include <string>
#include <vector>

class CSpriteParticle;

// One sprite animation (.spr with its .act) at the effect's position, for 30 ids: markers and
// auras that stay while their owner exists, play-once bursts that end with their animation, a
// timed effect and a marker on a dropped item. The id picks the files, the speed, the lift
// above the position and the end. One pooled sprite particle, owned from Init to Release.
// Main thread only.
class CSpriteEffect final : public CEffect {
public:
    CSpriteEffect();
    ~CSpriteEffect() override;

    void Init() override;
    void Update() override;
    // Draws from the first step on (a particle of age 0 is not drawn).
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    // A hidden effect still moves its animation on, so play-once bursts end on time.
    void SkipHiddenFrame() override;

    const std::vector<CSpriteParticle*>& Particles() const { return m_particles; }
    // The sprite and action file name of an id without its extension; empty for an id without
    // a sprite.
    static std::string SpriteFileStem(int effectId);

private:
    std::vector<CSpriteParticle*> m_particles;
};
