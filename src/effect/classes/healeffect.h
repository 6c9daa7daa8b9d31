#pragma once

#include "effect/effect.h"

#include <array>
#include <vector>

class CParticle;

// The heal aura (253, 312, 313, 320, 325, 1113, 1143, 1144): one or two sets of ring bands that
// grow out of the ground, breathe and fade, and for most ids star sparkles that rise, spin and
// twinkle, for 100 steps. The id picks looks, schedule and sound. All parts are pooled quad
// particles owned until Release; faded parts stay until then. Main thread only.
class CHealEffect final : public CEffect {
public:
    ~CHealEffect() override;

    void Init() override;
    void InitSound() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    const std::vector<CParticle*>& UprightBands() const { return m_uprightBands; }
    const std::vector<CParticle*>& SlantedBands() const { return m_slantedBands; }
    const std::vector<CParticle*>& Sparkles() const { return m_sparkles; }
    int UprightFadeStart() const { return m_uprightFadeStart; }
    int SlantedFadeStart() const { return m_slantedFadeStart; }

    // Turns points of the ground plane to face the camera of the game's view.
    static void TurnToCamera(std::array<std::array<float, 3>, 4>& points);

private:
    void Spawn();
    void MakeUprightBands(int kind);
    void MakeSlantedBands(int kind);
    void MakeSparkles(int kind);
    void UpdateBands(std::vector<CParticle*>& bands, int fadeStart, bool upright);
    void UpdateSparkle(CParticle& sparkle, bool capAlpha);

    std::vector<CParticle*> m_uprightBands;
    std::vector<CParticle*> m_slantedBands;
    std::vector<CParticle*> m_sparkles;
    int m_uprightFadeStart = -1;
    int m_slantedFadeStart = -1;
    int m_spawnCounter = 0;
};
