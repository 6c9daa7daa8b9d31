#pragma once

#include "effect/particle.h"

#include <string_view>

class CActRes;
class CSprRes;

// A particle that plays an animated sprite (.spr with its .act). It holds one reference on
// each resource it plays and gives them back when they are replaced, when it is reset and
// when it goes back to its pool.
class CSpriteParticle : public CParticle {
public:
    static constexpr std::uint32_t kKind = 1;

    CSpriteParticle() = default;
    ~CSpriteParticle() override;

    void ResetParticle() override;
    void ReleaseHeld() override;

    // Replace the played resource; a file that cannot be loaded leaves it null.
    void SetSprite(std::string_view fileName);
    void SetAction(std::string_view fileName);
    CSprRes* Sprite() const { return m_sprite; }
    CActRes* Action() const { return m_action; }

    std::array<float, 3> m_offset {};
    float m_spinStep = 0;
    // Steps per animation frame, truncated; 0 advances every drawn step.
    float m_frameDelay = 0;
    float m_accel = 0;
    std::int32_t m_actionIndex = 0;
    std::int32_t m_frame = 0;
    // 0 loop, 1 play once (then m_life = -1), 2 hold the last frame, 3 no advance.
    std::int32_t m_playMode = 0;

private:
    CSprRes* m_sprite = nullptr;
    CActRes* m_action = nullptr;
};
