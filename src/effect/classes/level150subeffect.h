#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effects 979, 1023 and 1227, the companion of the level-150 aura: eight upright shock quads
// in four pairs, each pair starting 20 steps after the one before, that grow, fade and start
// again facing a new direction. Ends with its owner. Parts are pooled quad particles owned
// from Init to Release. Main thread only.
class CLevel150SubEffect final : public CEffect {
public:
    static constexpr int kLevels = 4;
    static constexpr int kQuadsPerLevel = 2;

    CLevel150SubEffect();
    ~CLevel150SubEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // Every quad; -1 keeps a component.
    void SetColor(int red, int green, int blue) override;
    // Every quad's destination blend; -1 changes nothing.
    void SetBlendMode(int mode) override;

    const std::vector<CParticle*>& Shocks() const { return m_shocks; }

private:
    static void StepShock(CParticle& shock, int longitude);

    std::vector<CParticle*> m_shocks;
};
