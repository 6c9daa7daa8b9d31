#pragma once

#include "effect/effect.h"

#include <array>

class CEZ2STRParticle;

// Effect 1140: one clip that drifts from its owner toward the side of its anchor and can be
// moved to a landing point; a second Init restarts and re-anchors it. The particle is owned
// from Init to Release. Main thread only.
class CFallenAngelEffect final : public CEffect {
public:
    ~CFallenAngelEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // Alive while its clip plays.
    bool IsAlive() override;

    // The effect and its clip move to the point, 10 units plus a share of the camera's zoom
    // higher; the anchor stays.
    void MoveTo(float x, float y, float z);

    const CEZ2STRParticle* Particle() const { return m_particle; }
    const std::array<float, 3>& Anchor() const { return m_anchor; }

private:
    CEZ2STRParticle* m_particle = nullptr;
    std::array<float, 3> m_anchor {};
};
