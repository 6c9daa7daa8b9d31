#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effects 1069..1071, the trap mark: one square picture of half-size 9, 15 or 21 lying on the
// ground 1 unit up, fixed in world orientation whatever the camera does. Lives while its owner
// (the trap object) exists. The particle is owned from Init to Release. Main thread only.
class CBindTrapEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CBindTrapEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // Makes the mark of size step x 6 + 9; nothing without a particle.
    void AddQuad(int step);

    const std::vector<CParticle*>& Marks() const { return m_marks; }

private:
    std::vector<CParticle*> m_marks;
};
