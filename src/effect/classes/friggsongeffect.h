#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effect 1059, the song ring: a green cylinder of 20 quads of radius 2.5 around the effect that
// rises, turns one degree a step and sinks, for the scripted effect's 350 steps. The
// particles are owned from Init to Release. Main thread only.
class CFriggSongEffect final : public CEffect {
public:
    static constexpr int kParticleCount = 22;
    // Where a particle keeps its tilt, arc and height factor.
    static constexpr std::size_t kTilt = 1;
    static constexpr std::size_t kArc = 2;
    static constexpr std::size_t kHeightFactor = 0;

    CFriggSongEffect();
    ~CFriggSongEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    void InitSound() override;

    const std::vector<CParticle*>& Particles() const { return m_particles; }

private:
    std::vector<CParticle*> m_particles;
};
