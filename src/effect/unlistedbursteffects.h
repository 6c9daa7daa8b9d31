#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;
class CSpriteParticle;

// Effect classes of the range-marker family that no effect id creates; a creator makes them
// directly. Each is told by its look and its life time. The particles are pooled and owned from
// Init to Release. Main thread only.

// A flash at the effect's position: ten wedges around a ring and ten sparks flying out and
// fading, for 40 steps.
class CBash final : public CEffect {
public:
    ~CBash() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    const std::vector<CParticle*>& Quads() const { return m_quads; }

private:
    std::vector<CParticle*> m_quads;
};

// Four blue walls standing around the owner, turned with the owner's facing, for 9999 steps.
class CGlassWall final : public CEffect {
public:
    ~CGlassWall() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    const std::vector<CParticle*>& Quads() const { return m_quads; }

private:
    std::vector<CParticle*> m_quads;
};

// Three rings of ten light bands (radii 15, 25 and 35) in a heal blue with rising sparkle
// sprites, for 100 steps.
class CHealSp final : public CEffect {
public:
    ~CHealSp() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    const std::vector<CParticle*>& Quads() const { return m_bands; }

private:
    std::vector<CParticle*> m_bands;
    std::vector<CSpriteParticle*> m_sparkles;
};

// Two growing yellow rings and a bursting sphere of 50 blast quads (ten around, five
// latitudes), for 30 steps.
class CMagnumBreak final : public CEffect {
public:
    ~CMagnumBreak() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }
    const std::vector<CParticle*>& Quads() const { return m_rings; }

private:
    std::vector<CParticle*> m_rings;
    std::vector<CParticle*> m_burst;
};

// Four light-blue pillars 120 units high, rings of 22 band segments, while the owner exists.
class CMappillarEffect final : public CEffect {
public:
    ~CMappillarEffect() override;
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    const std::vector<CParticle*>& Quads() const { return m_bands; }

private:
    std::vector<CParticle*> m_bands;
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
