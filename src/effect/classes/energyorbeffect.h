#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Glowing orbs that circle their owner and bob (228, 735-738, 1005): the elemental orbs and
// spirit spheres. Made without orbs; the actor then sets the count. Each orb is one pooled
// quad particle per layer, owned from Init to Release. Main thread only.
class CEnergyOrbEffect final : public CEffect {
public:
    CEnergyOrbEffect();
    ~CEnergyOrbEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;

    // A different count (limited to 0..kMaxOrbCount) gives the orbs back and builds the new
    // ones; the same count changes nothing.
    void SetOrbCount(int count);
    int OrbCount() const { return m_orbCount; }
    const std::vector<CParticle*>& Particles() const { return m_particles; }

    int m_orbLayers = 2;

private:
    // The texture, colour, size and motion of one particle by effect id.
    void SetOrbLook(CParticle& particle) const;

    int m_orbCount = 0;
    std::vector<CParticle*> m_particles;
};
