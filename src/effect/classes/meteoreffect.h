#pragma once

#include "effect/effect.h"

#include <vector>

class CSpriteParticle;

// Carrot showers (1099, 1111) and single meteors (1106, 1112): play-once sprite animations that
// start one after the other around the effect and each shake the view once. Main thread only.
class CMeteorEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CMeteorEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void SkipHiddenFrame() override;
    void Release() override;
    bool IsAlive() override;

    const std::vector<CSpriteParticle*>& Particles() const { return m_particles; }
    int ShowerSize() const { return m_showerSize; }
    int ShakeFrame() const { return m_shakeFrame; }

private:
    CSpriteParticle* AddSprite(int index, const char* sprite, const char* action, int alphaId);

    std::vector<CSpriteParticle*> m_particles;
    int m_showerSize = 1;
    int m_shakeFrame = 0;
};
