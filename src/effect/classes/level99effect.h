#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 200, the level aura: three arched ring bands of blue light that turn around the
// actor over two flat glow squares that pulse in opposite phase. Ends with its owner. All
// parts are pooled quad particles owned from Init to Release. Main thread only.
class CLevel99Effect final : public CEffect {
public:
    static constexpr int kRingCount = 3;
    static constexpr int kSegmentsPerRing = 22;

    CLevel99Effect();
    ~CLevel99Effect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // Every glow square, then every ring segment; -1 keeps a component.
    void SetColor(int red, int green, int blue) override;
    void SetTexture(std::string fileName) override;

    const std::vector<CParticle*>& Flashes() const { return m_flashes; }
    const std::vector<CParticle*>& Rings() const { return m_rings; }

private:
    void MakeRings();

    std::vector<CParticle*> m_flashes;
    std::vector<CParticle*> m_rings;
};
