#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;
class CSpriteParticle;

// Effect 1104, the powder cloud: N x N green smoke quads that grow while they fade in and out
// and N x N powder sprites that sink, N from the skill level in the creation parameter. While
// the owner lives each puff starts again once faded; afterwards each finishes its fade and the
// effect ends when all are finished. The particles are owned from Init to Release. Main thread
// only.
class CPowderingEffect final : public CEffect {
public:
    // A puff's state: fading in, fading out, finished.
    enum : std::uint8_t { kFadingIn = 0, kFadingOut = 1, kFinished = 2 };

    using CEffect::CEffect;
    ~CPowderingEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    void InitSound() override;

    void MakeSmoke();
    // New size, colour, top alpha and fade length for one smoke quad.
    void ResetSmoke(CParticle& smoke);
    // A new start above the effect for one powder sprite.
    void ResetPowder(CSpriteParticle& powder);

    const std::vector<CParticle*>& Smoke() const { return m_smoke; }
    const std::vector<CSpriteParticle*>& Powder() const { return m_powder; }
    int Side() const { return m_side; }

    // Where a smoke quad keeps its top alpha and fade length.
    static constexpr std::size_t kTopAlpha = 0;
    static constexpr std::size_t kFadeFrames = 2;

private:
    void StepSmoke(CParticle& smoke);
    void StepPowder(CSpriteParticle& powder);
    // A random offset within the field: 0..5N-1 less (5N)/2, plus 1.
    float FieldOffset() const;

    std::vector<CParticle*> m_smoke;
    std::vector<CSpriteParticle*> m_powder;
    int m_side = 0;
};
