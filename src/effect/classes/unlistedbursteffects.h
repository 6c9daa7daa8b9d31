#pragma once

#include "effect/classes/quadlisteffect.h"
#include "effect/effect.h"

#include <vector>

class CParticle;
class CSpriteParticle;

// Effect classes of the range-marker family that no effect id creates; a creator makes them
// directly. Each is told by its look and its life time. The particles are pooled and owned from
// Init to Release. Main thread only.

// A flash drawn flat on the screen at the effect's projected position: ten wedges around a
// widening ring and ten sparks flying out, all fading, for 40 steps.
class CBash final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return !IsLifeOver(); }
};

// Four blue walls standing around the owner, turned with the owner's facing, for 9999 steps.
class CGlassWall final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return !IsLifeOver(); }
};

// Three rings of ten light bands (radii 15, 25 and 35) in a heal blue with rising sparkle
// sprites, for 100 steps.
class CHealSp final : public CQuadListEffect {
public:
    ~CHealSp() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

private:
    std::vector<CSpriteParticle*> m_sparkles;
};

// Two growing yellow rings and a bursting sphere of 50 blast quads (ten around, five
// latitudes), for 30 steps.
class CMagnumBreak final : public CQuadListEffect {
public:
    ~CMagnumBreak() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

private:
    std::vector<CParticle*> m_burst;
};

// Four light-blue pillars 120 units high, rings of 22 band segments, while the owner exists.
class CMappillarEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// Ten sparkle sprites thrown out at random that fall to the ground, for 50 steps.
class CSteal final : public CEffect {
public:
    ~CSteal() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    const std::vector<CSpriteParticle*>& Sprites() const { return m_sprites; }

private:
    std::vector<CSpriteParticle*> m_sprites;
};
