#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 984: a knife that circles its position with three fading copies, for 60 steps. The
// particles are pooled quads owned from Init to Release. Main thread only.
class CRotateItemEffect final : public CEffect {
public:
    ~CRotateItemEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Particles() const { return m_particles; }

private:
    void StepParticle(CParticle& particle);

    int m_carryAlpha = 0;
    float m_carryAngle = 0;
    std::vector<CParticle*> m_particles;
};
