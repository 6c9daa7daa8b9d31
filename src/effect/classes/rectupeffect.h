#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 1088, the fence field: nine small square fences on a 5-unit grid around the effect,
// each of four walls whose heights wave; the walls grow out of the ground over 90 steps, their
// tint pulses, and from step 1881 they fade out while the effect lives on with its owner. Any
// other id makes no walls and no sound. The walls are owned from Init to Release. Main thread
// only.
class CRectUpEffect : public CEffect {
public:
    static constexpr int kWallsPerFence = 5;
    // Where a wall keeps its tint base, tint phase, wave phase and current height.
    static constexpr std::size_t kTintBase = 0;
    static constexpr std::size_t kTintPhase = 1;
    static constexpr std::size_t kWavePhase = 2;
    static constexpr std::size_t kHeight = 0;

    using CEffect::CEffect;
    ~CRectUpEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    void InitSound() override;

    // Moves the wall's tint phase on and colours it.
    virtual void UpdateTint(CParticle& wall);
    virtual void SetFenceTexture(CParticle& wall);

    const std::vector<CParticle*>& Walls() const { return m_walls; }
    int FadeFrame() const { return m_fadeFrame; }

private:
    std::vector<CParticle*> m_walls;
    int m_fadeFrame = 0;
};
