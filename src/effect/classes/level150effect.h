#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Effects 978, 1022 and 1226, the aura of the highest level tier (blue, yellow, red): two
// crowns of four bubble bands each around the actor's feet, whose textures cycle through 27
// images while the bands pump and fade, over four flat shock rings that pulse. Ends with its
// owner. All parts are pooled quad particles owned from Init to Release. Main thread only.
class CLevel150Effect final : public CEffect {
public:
    static constexpr int kRingsPerCrown = 4;
    static constexpr int kSegmentsPerRing = 22;

    CLevel150Effect();
    ~CLevel150Effect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    // Every part; -1 keeps a component.
    void SetColor(int red, int green, int blue) override;
    // Every part's destination blend; -1 changes nothing.
    void SetBlendMode(int mode) override;

    const std::vector<CParticle*>& Bubbles() const { return m_bubbles; }
    const std::vector<CParticle*>& Shocks() const { return m_shocks; }

private:
    // One crown: four rings of band segments whose alphas start from alphaBase + 135 down.
    void BuildBubbleCrown(int alphaBase);
    // Two flat rings of kind 2 ("emp shock", smaller) or 3 ("cir0002", larger).
    void BuildShockRings(int kind);
    static void StepBubble(CParticle& bubble);
    static void StepShockRing(CParticle& ring, int longitude);

    std::vector<CParticle*> m_bubbles;
    std::vector<CParticle*> m_shocks;
};

// The game view's yaw truncated to whole degrees; 0 without a game view.
int EffectViewLongitude();
