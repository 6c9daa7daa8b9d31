#pragma once

#include "actor/renderobject.h"

#include <array>
#include <cstdint>
#include <string>

// A projectile sprite that waits for its delay, then flies from a start point to a target
// actor (or a fixed point) in eight frames of flight, faster when the target is near. Owned by
// the world's object list; main thread only.
class CArrowEffect final : public CRenderObject {
public:
    // 14: value 1 the start (three floats), value 2 the target's server id, value 3 a float of
    // delay frames or 0, value 4 the shooter's job. 64: the skeleton archer's arrow at the point
    // of value 2 (three floats), value 3 the delay. Other ids are ignored.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;

    std::array<float, 3> m_start {};
    std::array<float, 3> m_flightStep {};
    std::array<float, 3> m_targetPoint {};
    float m_flightSpeed = 1.0f;
    float m_delay = 0;
    std::uint32_t m_targetId = 0;
    std::int32_t m_stepCount = 0;

private:
    // Sets the start and the sprite pair and waits for the delay.
    void Start(const float* from, const std::string& spriteBase, std::intptr_t delay);
    // The first step of flight; false when the target is where the arrow is.
    bool Launch();
    bool m_flying = false;
};

// The sprite pair, without its extension, of the projectile a job shoots.
const char* ArrowSpriteOfJob(int job);
