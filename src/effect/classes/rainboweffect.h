#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// A rainbow turned toward the camera: seven coloured bands of 21 segments over a half circle
// of radius 50 whose alpha rises to 250 until age 180, then falls. 300 steps. No effect id
// makes it. The particles are owned from Init to Release. Main thread only.
class CRainbowEffect final : public CEffect {
public:
    static constexpr int kBands = 7;

    CRainbowEffect();
    ~CRainbowEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Segments() const { return m_segments; }

private:
    std::vector<CParticle*> m_segments;
};
