#pragma once

#include "effect/effect.h"

#include <array>

class CEZ2STRParticle;

// Effect 1324: one looping arrow clip that waits out a start delay, then flies from its start
// to its target in at most 8 steps of at least 5 units. Made without an owner; ends at once
// when no target actor was found. The particle is owned from Init to Release. Main thread
// only.
class CTriangleShotArrow final : public CEffect {
public:
    ~CTriangleShotArrow() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override;
    void SetStartDelay(int milliseconds) override { m_startDelay = milliseconds; }

    const CEZ2STRParticle* Particle() const { return m_particle; }
    float SpeedFactor() const { return m_speedFactor; }
    int Counter() const { return m_counter; }
    const std::array<float, 3>& StepVector() const { return m_step; }

private:
    CEZ2STRParticle* m_particle = nullptr;
    int m_counter = 0;
    int m_startDelay = 0;
    float m_speedFactor = 1.0f;
    // The last counter value the flight reaches: 8 / speed factor, 0 for a shot of length 0.
    float m_lastFrame = 8.0f;
    std::array<float, 3> m_current {};
    std::array<float, 3> m_step {};
    std::array<float, 3> m_base {};
};
