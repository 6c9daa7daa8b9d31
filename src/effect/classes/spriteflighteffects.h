#pragma once

#include "effect/classes/spriteparticleeffect.h"

// Sprites that fly from the caster toward the target actor over 16 steps each, following the
// target while it exists and flying on toward its last place once it is gone. Without a target
// actor the effect ends at its first life check. Main thread only.
class CSpriteFlightEffect : public CSpriteParticleEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override;

    // The steps one sprite flies.
    static constexpr int kFlightSteps = 16;

protected:
    // `count` sprites of the pair, each starting `startGap` steps after the one before.
    CSpriteFlightEffect(int count, int startGap, const char* sprite, const char* action);

private:
    int m_count;
    int m_startGap;
    const char* m_sprite;
    const char* m_action;
};

// Effect 1100: four spears launched four steps apart.
class CStemSpearEffect final : public CSpriteFlightEffect {
public:
    CStemSpearEffect();
};

// Effect 1128: one spirit.
class CSvgSpiritEffect final : public CSpriteFlightEffect {
public:
    CSvgSpiritEffect();
};
