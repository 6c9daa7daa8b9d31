#pragma once

#include "effect/effect.h"

#include <vector>

class CEZ2STRParticle;

// Effect 1125, the cat grass: a square field of 5 x 5, 7 x 7 or 9 x 9 looping grass clips,
// 5 units apart and centred where the effect was made, by the skill level in the creation
// parameter. The clumps keep their places; the field lives while its owner exists. The
// particles are owned from Init to Release. Main thread only.
class CNyanggrassEffect final : public CEffect {
public:
    using CEffect::CEffect;
    ~CNyanggrassEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    const std::vector<CEZ2STRParticle*>& Clumps() const { return m_clumps; }
    int Side() const { return m_side; }

private:
    std::vector<CEZ2STRParticle*> m_clumps;
    int m_side = 0;
};
