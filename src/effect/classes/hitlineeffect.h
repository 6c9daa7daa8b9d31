#pragma once

#include "effect/effect.h"

#include <array>
#include <vector>

class CParticle;

// Hit streaks: 320 thin light streaks in four rounds of four groups of 20, each group with its
// own start delay, brightness and direction; a streak swings out and back (8 degrees of phase
// a step) trailing its last 21 phases, and dims from age 36 on. 200 steps. No effect id makes
// it. The particles are owned from Init to Release. Main thread only.
class CHitLineEffect final : public CEffect {
public:
    static constexpr int kStreakCount = 320;
    static constexpr int kTrail = 21;

    CHitLineEffect();
    ~CHitLineEffect() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    std::size_t StreakCount() const { return m_streaks.size(); }

private:
    struct SStreak {
        CParticle* particle = nullptr;
        int delay = 0;
        int direction = 0;
        int brightness = 0;
        // The newest phase first; `kept` of them are valid.
        std::array<int, kTrail> phases {};
        int kept = 0;
    };
    void Shape(SStreak& streak) const;

    std::vector<SStreak> m_streaks;
};
