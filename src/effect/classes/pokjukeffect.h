#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Fireworks: 640 sparks in five colours, each waiting its own delay, rising, bursting outward
// and twinkling through three pictures, then starting over every 2000 steps. Lives while its
// owner exists. No effect id makes it. The particles are owned from Init to Release. Main
// thread only.
class CPokJukEffect final : public CEffect {
public:
    static constexpr int kSparkCount = 640;
    static constexpr int kCycle = 2000;

    ~CPokJukEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const std::vector<CParticle*>& Sparks() const { return m_sparks; }

private:
    // Where a spark keeps its delay, burst direction and picture index.
    static constexpr std::size_t kDelay = 0;
    static constexpr std::size_t kDirection = 1;
    static constexpr std::size_t kPicture = 2;

    void StepSpark(CParticle& spark) const;

    std::vector<CParticle*> m_sparks;
};
