#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Casting petals: eight arched blue bands in two layers of four around the caster (radius 4.5
// to 6.5, height 27 to 30, each over 300 degrees) whose height pulses, fading in over 20 steps
// and out after age 110, with a sound when made. 400 steps. No effect id makes it. The
// particles are owned from Init to Release. Main thread only.
class CFlowerCastingEffect final : public CEffect {
public:
    CFlowerCastingEffect();
    ~CFlowerCastingEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    void InitSound() override;

    const std::vector<std::vector<CParticle*>>& Petals() const { return m_petals; }

private:
    std::vector<std::vector<CParticle*>> m_petals;
};
