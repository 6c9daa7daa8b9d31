#pragma once

#include "effect/effect.h"

#include <array>
#include <vector>

class CParticle;

// Items thrown from the owner at the target (16 ids): bottles, potions, stones, knives, coins
// or orbs fly along a low arc, spinning, each followed by three fading copies, and fade where
// they land. Without a target actor 981 fans its knives out around the thrower, and any other
// item stays where it starts and fades there. The particles are pooled quads owned from Init to
// Release. Main thread only.
class CThrowItemEffect final : public CEffect {
public:
    ~CThrowItemEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    void InitSound() override;
    // Stores the level, which the launcher gives once the set-up has run, and gives the items
    // coloured by level (299, 541 and 914) that level's colour and blend.
    void SetLevel(int level);

    const std::vector<CParticle*>& Particles() const { return m_particles; }
    int FlightFrames() const { return m_flightFrames; }

private:
    void SetUp(CParticle& particle, int throwIndex);
    // Direction, distance and flight frames toward the target.
    void Aim(CParticle& particle, int throwIndex);
    void StepParticle(CParticle& particle);

    int m_flightFrames = 0;
    int m_startDelay = 0;
    int m_throwCount = 1;
    int m_copiesPerThrow = 4;
    float m_heightDelta = 0;
    float m_arcHeight = 0;
    int m_carryAlpha = 0;
    float m_carryAngle = 0;
    std::array<float, 3> m_carryPosition {};
    std::vector<CParticle*> m_particles;
};

// The alpha a trailing copy (1 to 3) loses against the one before it: 150, then 25.
inline int TrailingCopyAlphaStep(int copy)
{
    return copy == 1 ? -150 : -25;
}
