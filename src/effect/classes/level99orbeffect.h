#pragma once

#include "effect/effect.h"

#include <array>
#include <vector>

class CParticle;

// Effects 976 and 977: sixteen light orbs that rise one by one from below the actor's feet on
// wandering courses and fade out above it, again and again; 977's are smaller, white, with
// another texture and turned upside down. Ends with its owner. Main thread only.
class CLevel99OrbEffect : public CEffect {
public:
    static constexpr int kOrbCount = 16;

    ~CLevel99OrbEffect() override;

    void Init() override;
    void Update() override;
    // Every orb twice, which doubles its additive brightness.
    void Render() override;
    void Release() override;

    const std::vector<CParticle*>& Orbs() const { return m_orbs; }
    const std::array<float, 3>& OrbOffset(int orb) const { return m_orbOffsets[std::size_t(orb)]; }

protected:
    explicit CLevel99OrbEffect(bool flipped);

private:
    // One step of an orb: steer and fade while above the position, start over when 30 up, rise.
    void UpdateOrb(CParticle& orb);
    void StartOrb(CParticle& orb, std::array<float, 3>& offset);

    bool m_flipped;
    std::array<std::array<float, 3>, kOrbCount> m_orbOffsets {};
    std::vector<CParticle*> m_orbs;
};

class CLevel99Orb1Effect final : public CLevel99OrbEffect {
public:
    CLevel99Orb1Effect();
};

class CLevel99Orb2Effect final : public CLevel99OrbEffect {
public:
    CLevel99Orb2Effect();
};
