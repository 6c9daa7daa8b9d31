#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 1025, the magic floor placed by a map: six flat discs turning at different speeds
// under eight rings of reddish cloud bands (two layers of four) that unfurl, circle and pulse
// every 300 steps. The map's effect-tool script restarts the discs with its size, angle and
// alpha (Reset); the clouds go on. Ownerless, so it lives until the map is left. The particles
// are owned from Init to Release. Main thread only.
class CMagicFloorEffect final : public CEffect {
public:
    static constexpr int kDiscCount = 6;
    static constexpr int kRingsPerLayer = 4;
    static constexpr int kSegmentsPerRing = 21;
    // Where a cloud segment keeps its band length, tilt and spread.
    static constexpr std::size_t kBandLength = 0;
    static constexpr std::size_t kTilt = 1;
    static constexpr std::size_t kSpread = 2;

    CMagicFloorEffect();
    ~CMagicFloorEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    // The discs from the tool values 1 (size), 2 (angle) and 4 (alpha); 0 until a script set
    // them.
    void Reset() override;

    void BuildDiscs();
    // Four rings of the layer (0 inner and high, 1 outer and low).
    void BuildClouds(int layer);

    const std::vector<CParticle*>& Discs() const { return m_discs; }
    const std::vector<CParticle*>& Clouds() const { return m_clouds; }

private:
    void StepDisc(CParticle& disc);

    std::vector<CParticle*> m_discs;
    std::vector<CParticle*> m_clouds;
};
