#pragma once

#include "effect/classes/ringbandstrip.h"
#include "effect/effect.h"

#include <vector>

class CParticle;

// Swirling bands of a cloud texture around the effect's position, each strand a chain of 21
// quads whose neighbours share an edge (the head only seeds the chain and is never drawn). They
// end when their life time has passed; the particles are pooled quads owned from Init to
// Release. Main thread only.

// Effects 435 and 1223: two sets of four swirling ribbons that slowly widen; 435 also shows a
// funnel of ten turning storm rings and spins its owner through its first 48 steps.
class CStormKickEffect final : public CEffect {
public:
    ~CStormKickEffect() override;

    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& StormRings() const { return m_stormParticles; }
    const std::vector<CParticle*>& Ribbons() const { return m_ribbonParticles; }

private:
    void AddRibbonSet(float height, float heightStep, float radius, float radiusStep);
    void StepRibbon(CParticle& segment);

    // The edge of the segment stepped last, which the next segment of its strand joins.
    CRingBandStrip m_carry;
    std::vector<CParticle*> m_stormParticles;
    std::vector<CParticle*> m_ribbonParticles;
};

// Effects 986 (grey) and 1000 (blue): one set of four ribbons whose segments take their turn,
// spread, width and fade from the segment before them within a step.
class CRotateLineEffect final : public CEffect {
public:
    ~CRotateLineEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Ribbons() const { return m_particles; }

private:
    void StepSegment(CParticle& segment);

    float m_carryRadius = 0;
    int m_carryAngle = 0;
    int m_carrySpread = 0;
    int m_carryAlpha = 0;
    bool m_headSeen = false;
    CRingBandStrip m_carry;
    std::vector<CParticle*> m_particles;
};
