#pragma once

#include "effect/classes/emittereffect.h"

#include <array>

// The animated emitter (1073): an emitter of four large, slow particles whose textures cycle
// through one of two five-picture lists, a new picture every 8 steps. Main thread only.
class CAnimatedEmitterEffect final : public CEmitterEffect {
public:
    static constexpr int kListLength = 5;

    CAnimatedEmitterEffect();

    void Init() override;

    // The texture list of a particle: 0 shock waves, 1 plasma.
    static int ParticleList(const CParticle& particle);

    std::array<std::array<const char*, kListLength>, 2> m_textureLists {};

protected:
    void InitParticle(CParticle& particle) override;
    void UpdateParticle(std::size_t index) override;
};
