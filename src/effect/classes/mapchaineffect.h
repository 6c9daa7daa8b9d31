#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 1024, the chain cage placed by a map: five upright rings of radius 14 turned to five
// headings, each a band of width 20 whose texture flows along it; a second copy of each ring
// fades out and in again every 600 steps. The rings keep their world headings whatever the
// camera does. Ownerless, so it lives until the map is left. The particles are owned from Init
// to Release. Main thread only.
class CMapChainEffect final : public CEffect {
public:
    static constexpr int kRowsPerSet = 6;
    static constexpr int kSegmentsPerRow = 21;
    // Where a segment keeps its half width, lift, tilt (the ring's heading) and spread.
    static constexpr std::size_t kHalfWidth = 0;
    static constexpr std::size_t kLift = 1;
    static constexpr std::size_t kTilt = 1;
    static constexpr std::size_t kSpread = 2;

    CMapChainEffect();
    ~CMapChainEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The twelve rows of one ring turned to the heading (degrees).
    void BuildRing(int heading);

    const std::vector<CParticle*>& Links() const { return m_links; }

private:
    std::vector<CParticle*> m_links;
};
