#pragma once

#include "effect/effect.h"

#include <array>

class CEZ2STRParticle;

// Up to five looping element balls around their owner (1262 fire, 1263 water, 1264 wind, 1265
// earth), one clip particle per slot, run at different phases of the same clip. One per owner;
// the owner's ball statuses add and remove balls. Particles are owned while in a slot. Main
// thread only.
class CTetraBallEffect final : public CEffect {
public:
    static constexpr int kSlotCount = 5;

    ~CTetraBallEffect() override;

    // Makes the effect unique and puts a ball of its own element into slot 0.
    void Init() override;
    void Update() override;
    void Render() override;
    void Release() override;

    // Puts a new ball of an element id into a slot (giving back the one there) and spreads the
    // balls; a slot outside 0..4 or an id without a ball clip is ignored.
    void AddBall(int elementId, int slot);
    // Takes the slot's ball out and spreads the others; an empty slot changes nothing.
    void RemoveBall(int slot);
    int GetBallCount() const;
    // Moves slot 0's ball into another slot.
    void MoveBallToSlot(int slot);
    // Restarts every ball and advances the ball of slot i by i / ball count of its clip; nothing
    // for fewer than two balls.
    void SpreadBalls();

    const CEZ2STRParticle* Ball(int slot) const;

private:
    std::array<CEZ2STRParticle*, kSlotCount> m_balls {};
};
