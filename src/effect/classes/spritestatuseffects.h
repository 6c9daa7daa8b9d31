#pragma once

#include "effect/classes/spriteparticleeffect.h"

// Sprites that stand at or circle their owner while the owner has a status; the owner's status
// code makes and removes them. Each lives while its owner exists. Main thread only.

// Effect 1110: one looping sprite standing just below the owner.
class CRootTwistEffect final : public CSpriteParticleEffect {
public:
    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }
};

// Effect 1096: three coloured sprites circling the owner and bobbing up and down, each showing
// one of twelve facing frames. They are drawn only while the spirit-marble switch is on, but
// move either way.
class CSpriteMableEffect final : public CSpriteParticleEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The facing frame (0..11) for the whole-degree angle v between the sprite's heading and
    // the camera (0..359).
    static int FacingFrame(int v);
};

// Effect 1097: one sprite circling the owner, showing one of eight facing frames.
class CTunaPartyEffect final : public CSpriteParticleEffect {
public:
    void Init() override;
    void Update() override;
    void Render() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // The facing frame (0..7) for the angle v in degrees between the sprite's heading and the
    // camera (0..360).
    static int FacingFrame(float v);
};
