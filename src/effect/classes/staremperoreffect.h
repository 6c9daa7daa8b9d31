#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effects 1202 and 1203: a textured sphere of 72 patches and a flat ring of 10 segments on the
// ground that grow (1202, 30 frames) or shrink to nothing at mid-life and grow again (1203, 60
// frames). The particles are pooled quads owned from Init to Release. Main thread only.
class CStarEmperorEffect final : public CEffect {
public:
    ~CStarEmperorEffect() override;

    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Patches() const { return m_patches; }
    const std::vector<CParticle*>& Segments() const { return m_segments; }

    // The step value of a particle of the given age.
    int StepValue(int age) const;
    // The alpha of a particle of the given age, always within 0..255.
    int AlphaAt(int age) const;

private:
    void StepPatch(CParticle& patch) const;
    void StepSegment(CParticle& segment) const;

    std::vector<CParticle*> m_patches;
    std::vector<CParticle*> m_segments;
};
