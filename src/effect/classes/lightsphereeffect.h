#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effects 1197..1199, the light sphere: four camera-facing cores that pulse 10 units above the
// effect and 640 thin rays shooting out from the centre in random directions, coloured by the
// id. The cores fade in and out, the rays grow, flicker and fade; the sphere ends once every
// part is dark (after the step at age 554), whatever its owner does. The particles are owned
// from Init to Release. Main thread only.
class CLightSphereEffect final : public CEffect {
public:
    static constexpr int kCoreCount = 4;
    static constexpr int kRayRows = 4;
    static constexpr int kRayColumns = 80;
    // Where a part keeps its height offset and its pulse phase (cores) or base direction (rays).
    static constexpr std::size_t kHeightOffset = 0;
    static constexpr std::size_t kPulsePhase = 1;
    static constexpr std::size_t kBaseDirection = 1;
    // Where a ray keeps its elevation and flicker phase.
    static constexpr std::size_t kElevation = 1;
    static constexpr std::size_t kFlicker = 2;

    using CEffect::CEffect;
    ~CLightSphereEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // True while any core or ray still shows.
    bool IsAlive() override;

    // 320 rays with their bases along x (base direction 0) or z (1).
    void MakeRays(int baseDirection);

    const std::vector<CParticle*>& Cores() const { return m_cores; }
    const std::vector<CParticle*>& Rays() const { return m_rays; }

private:
    void StepCore(CParticle& core) const;
    static void StepRay(CParticle& ray);

    std::vector<CParticle*> m_cores;
    std::vector<CParticle*> m_rays;
};
