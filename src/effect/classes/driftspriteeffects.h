#pragma once

#include "effect/classes/spriteparticleeffect.h"

// Small animated sprites that drift away from the effect's position and fade. Main thread only.

// Effect 1002: fifty cherry-blossom petals falling from above the position and drifting
// sideways, for 300 steps.
class CScatterEffect final : public CSpriteParticleEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return !IsLifeOver(); }
};

// Effect 44: chimney smoke on an owner, up to four puffs that rise, fade and start again every
// 50 steps; nothing shows before the first start. Lives while its owner exists.
class CSmokeEffect final : public CSpriteParticleEffect {
public:
    CSmokeEffect();

    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // How many puffs are drawn (those with a lower index), 1 to 4.
    int VisibleCount() const { return m_visibleCount; }

private:
    int m_visibleCount = 1;
};
