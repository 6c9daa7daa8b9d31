#pragma once

#include "effect/effect.h"

#include <vector>

class CEZ2STRParticle;

// Effect 1276: a shower of clip drops spawned every third step around a point 10 units off
// the effect's z, for 241 steps (81 drops). Each drop is owned until its clip ends or the
// effect is released. Main thread only.
class CSevereRainStorm final : public CEffect {
public:
    static constexpr int kLastFrame = 240;

    ~CSevereRainStorm() override;

    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;
    bool IsAlive() override { return m_counter <= kLastFrame; }

    // One drop up to 25 units from the centre on x and on z.
    void SpawnDrop();

    const std::vector<CEZ2STRParticle*>& Drops() const { return m_drops; }
    int Spawned() const { return m_spawned; }

private:
    std::vector<CEZ2STRParticle*> m_drops;
    int m_counter = 0;
    int m_spawned = 0;
};
