#pragma once

#include "effect/classes/quadlisteffect.h"

// Effect classes of the drifting-sprite family that no effect id creates; a creator makes them
// directly. Each is told by its look and its life time; where the look depends on an id that
// nothing defines, the creation parameter (m_param) chooses the variant, the first one when it
// is unset or out of range. The particles are pooled quads owned from Init to Release. Main
// thread only.

// Two sets of four stacked rings of 21 quads around the caster that widen, waver and fade, in
// one of five ring colours; plays the spell-start sound when made. 60 steps.
class CSaintCastingEffect final : public CQuadListEffect {
public:
    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return !IsLifeOver(); }
};

// Five rounds of four twisting pink ribbons of 21 quads; plays the blessing sound when made.
// 200 steps.
class CSphereWind2Effect final : public CQuadListEffect {
public:
    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return !IsLifeOver(); }
};

// The same twisting ribbons in blue (variant 0) or red (variant 1) at alpha 100, while the owner
// exists.
class CSphereWindEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// 260 twinkling star quads scattered around the owner, stepping through the numbered star
// pictures, while the owner exists.
class CStarEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// Two tilted ice shards at random points 3 to 27 units around the position that slide along
// their tilt for their first three steps, while the owner exists.
class CStormGustEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// Four strands of 22 quads forming a band that stands on the ground around the position and
// turns, widens and fades, in one of seven ring textures; alive while any quad shows.
class CVolcanoEffect final : public CQuadListEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override;
};
