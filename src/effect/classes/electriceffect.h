#pragma once

#include "effect/effect.h"

#include <vector>

class CParticle;

// Lightning that spreads over the ground from the effect's position: on each of its steps 20
// to 23 a bolt leaves in each of eight directions 45 degrees apart, a thin textured strip that
// grows by 0.4 a step and fades until it is gone; a crackle sounds at step 25 and the effect
// ends after 300 steps. No effect id makes it. Bolts are pooled quad particles owned from
// their launch until they fade out or Release. Main thread only.
class CElectricEffect final : public CEffect {
public:
    static constexpr int kLifeSteps = 300;
    static constexpr int kFirstLaunchStep = 20;
    static constexpr int kLastLaunchStep = 23;
    static constexpr int kDirections = 8;
    static constexpr float kGrowthPerStep = 0.4f;
    static constexpr int kStartAlpha = 255;
    static constexpr int kFadePerStep = 3;

    CElectricEffect();
    ~CElectricEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& Bolts() const { return m_bolts; }

private:
    void LaunchBolts();
    // Lays the strip from the bolt's foot along its heading, as long as its size.
    static void ShapeBolt(CParticle& bolt);

    std::vector<CParticle*> m_bolts;
};
