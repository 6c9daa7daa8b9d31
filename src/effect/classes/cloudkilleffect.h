#pragma once

#include "effect/effect.h"

#include <list>

class CSpriteParticle;

// Effect 1080, the poison cloud: a puff rising from the effect every 5 steps and a 6 x 6 grid
// of slower puffs every 9 steps, each fading in and out over its short life. Emits while its
// owner lives and for at most 9999 steps; once the owner is gone it stops emitting and ends 50
// steps later. The puffs are owned from their creation until they end or Release. Main
// thread only.
class CCloudKillEffect final : public CEffect {
public:
    CCloudKillEffect();
    ~CCloudKillEffect() override;

    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return !IsLifeOver(); }

    // Adds the 36 puffs of the grid around the effect.
    void SpawnGrid();

    const std::list<CSpriteParticle*>& RisingPuffs() const { return m_rising; }
    const std::list<CSpriteParticle*>& GridPuffs() const { return m_grid; }
    bool IsEmitting() const { return m_isEmitting; }

private:
    void AddRisingPuff();
    // Moves the puffs of one list that still live and gives back the ended ones.
    void StepPuffs(std::list<CSpriteParticle*>& puffs, int lifeFrames, bool onGrid);

    std::list<CSpriteParticle*> m_rising;
    std::list<CSpriteParticle*> m_grid;
    int m_risingLife = 10;
    int m_gridLife = 40;
    bool m_isEmitting = true;
};
