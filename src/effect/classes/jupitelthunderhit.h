#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 1200: a large thunder ball that waits ten steps and then cycles through five pictures,
// one per step, for as long as its owner (a ground skill object) exists. Main thread only.
class CJupitelThunderHit final : public CEffect {
public:
    ~CJupitelThunderHit() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const std::vector<CParticle*>& Balls() const { return m_balls; }

private:
    std::vector<CParticle*> m_balls;
};
