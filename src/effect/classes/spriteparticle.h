#pragma once

#include "effect/particle.h"

#include <string_view>

class CActRes;
class CSprRes;
struct CSprClip;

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

    // Moves the animation on, then draws the frame it reached facing the camera, one quad per
    // clip. A play-once animation that runs past its last frame sets m_life to -1 and draws
    // nothing. Nothing without both resources; nothing is drawn for a point at or behind the
    // eye.
    void Render();
    // The animation step of Render without drawing, for frames in which the effect is hidden.
    void AdvanceHidden();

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
    // Moves the frame on by the delay, then wraps, holds or ends the animation once it ran past
    // its last frame; false when a play-once animation ended.
    bool Advance();
    void DrawClip(int clipIndex, const CSprClip& clip, const CMatrix& particle, const CMatrix& view, float pixelScale,
        float rhw);

    CSprRes* m_sprite = nullptr;
    CActRes* m_action = nullptr;
};
