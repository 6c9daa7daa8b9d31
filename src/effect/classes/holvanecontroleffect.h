#pragma once

#include "effect/effect.h"

class CEZ2STRParticle;

// Effect 1201: a looping clip at its owner while the owner is lifted off the ground, 0.5 a
// step up to 20; its release puts the owner back down with a sound. The particle is owned from
// Init to Release. Main thread only.
class CHolvaneControlEffect final : public CEffect {
public:
    ~CHolvaneControlEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;

    // The current lift (negative: heights grow downward); 0 without a particle.
    float Lift() const;

    float m_liftLimit = -20.0f;

private:
    CEZ2STRParticle* m_particle = nullptr;
};
