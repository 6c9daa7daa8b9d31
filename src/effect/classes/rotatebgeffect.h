#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// A storm swirl: two rings of ten blue storm patches that swirl around and up the centre, and
// four layers of cloud bands turning around it; everything fades in over 40 steps. The base's
// 60 steps. No effect id makes it. The particles are owned from Init to Release. Main thread
// only.
class CRotateBgEffect final : public CEffect {
public:
    ~CRotateBgEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Patches() const { return m_patches; }
    const std::vector<std::vector<CParticle*>>& Clouds() const { return m_clouds; }

private:
    std::vector<CParticle*> m_patches;
    std::vector<std::vector<CParticle*>> m_clouds;
};
