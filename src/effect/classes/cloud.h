#pragma once

#include "effect/effect.h"

#include <array>
#include <cstdint>

class CParticle;

// Effect 1146: one cloud billboard that breathes, drifts and fades, and starts again with a
// new picture, angles and offset when its alpha falls below 0. Its shape values start at 0 and
// no operation sets them, so as made it has size 0 and alpha 0 and shows nothing. Lives while
// its owner exists. The particle is owned from Init to Release. Main thread only.
class CCloud final : public CEffect {
public:
    // The look of the cloud; all 0 as made.
    struct SShape {
        float baseSize = 0;
        float breathAmplitude = 0;
        int fadeInFrames = 0;
        int fadeOutStart = 0;
        float fadeInStep = 0;
        float fadeOutStep = 0;
        float minHorizontal = 0;
        float minVertical = 0;
        int horizontalRange = 0;
        int verticalRange = 0;
    };

    using CEffect::CEffect;
    ~CCloud() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return IsOwnerAlive(); }

    // New picture, angles, alpha and offset.
    void Respawn();
    // Moves each drift angle one degree toward its goal (drawing a new goal once passed) and
    // drifts the offset with their sines.
    void Wander();

    const CParticle* Particle() const { return m_particle; }
    const std::array<int, 2>& DriftAngles() const { return m_drift; }
    const std::array<int, 2>& DriftGoals() const { return m_goal; }
    void SetDrift(int index, int angle, int goal)
    {
        m_drift[std::size_t(index)] = angle;
        m_goal[std::size_t(index)] = goal;
    }

private:
    CParticle* m_particle = nullptr;
    std::array<int, 2> m_drift {};
    std::array<int, 2> m_goal {};
    int m_breath = 0;
    float m_alpha = 0;
    SShape m_shape;
    std::array<std::uint8_t, 3> m_color { 255, 255, 255 };
};
