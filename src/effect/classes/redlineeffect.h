#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Red light columns: eight thin columns 120 high in two layers, standing 5 units around the
// centre; each shoots up after its own delay of 1 to 40 steps, stands briefly and fades. 75
// steps. No effect id makes it. The particles are owned from Init to Release. Main thread
// only.
class CRedLineEffect final : public CEffect {
public:
    static constexpr int kColumnCount = 8;

    CRedLineEffect();
    ~CRedLineEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Columns() const { return m_columns; }

private:
    // Where a column keeps its delay and its current height.
    static constexpr std::size_t kDelay = 0;
    static constexpr std::size_t kHeight = 0;

    std::vector<CParticle*> m_columns;
};
