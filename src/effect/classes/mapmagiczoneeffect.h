#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// A magic zone: two slowly turning, pulsing ground discs (the second turned 45 degrees against
// the first), two pulsing glow squares and three arched blue ring bands turning around the
// owner. Lives while its owner exists. No effect id makes it. The particles are owned from
// Init to Release. Main thread only.
class CMapMagicZoneEffect final : public CEffect {
public:
    ~CMapMagicZoneEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const std::vector<CParticle*>& Flats() const { return m_flats; }
    const std::vector<std::vector<CParticle*>>& Rings() const { return m_rings; }

private:
    std::vector<CParticle*> m_flats;
    std::vector<std::vector<CParticle*>> m_rings;
};
