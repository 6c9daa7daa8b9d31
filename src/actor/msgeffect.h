#pragma once

#include "actor/abletomakeeffect.h"
#include "actor/actorfollower.h"

#include <array>
#include <cstdint>

class CGameActor;

// A sprite over or beside an actor: emotion and status marks, carts and mounts and companions
// that follow their owner, damage digits, miss and message signs. Its kind (message 22) picks
// how it is placed, animated and ended. The owner is kept by object id and looked up each
// step, so it may leave the world first: then kinds that can stand alone go on and the others
// end. Owned by the world's object list; main thread only.
class CMsgEffect final : public CAbleToMakeEffect, public IActorFollower {
public:
    CMsgEffect();
    // Tells a living owner that this sprite ended (AMSG_MSG_EFFECT_DETACH).
    ~CMsgEffect() override;

    // 22 (owner id, kind), 14 (value 1 a position of three floats, value 2 an SSpriteFilePair
    // or 0, value 3 the action; 1000 loops action 10 with the marker), 64 (digit: position,
    // digit, horizontal offset), 50 (the sender becomes the owner), 49 (the owner left), 53
    // (end), 29 (glide toward the point of value 1); the rest go to CAbleToMakeEffect.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    // The plain drawing, only while shown.
    void Render(const CMatrix& viewMatrix) override;

    void SetShown(bool shown) override { m_shown = shown ? 1 : 0; }
    int MsgEffectKind() const override { return m_kind; }
    void SetSpriteValue(std::uint8_t value) override { m_spriteValue = value; }
    void SetSignExtra(std::intptr_t value) override
    {
        m_signExtra = value;
        m_signFlag = 0;
    }

    // The owning actor now; null before message 50, after 49 or once it left the world.
    CGameActor* Owner() const;

    std::uint8_t m_shown = 1;
    std::uint64_t m_owner = 0; // the owner's object id
    float m_bounceDirX = 0;
    float m_bounceLift = 0;
    float m_bounceDirZ = 0;
    std::array<float, 3> m_anchor {}; // start point, or the glide step
    std::int32_t m_ownerId = 0;
    std::uint8_t m_ending = 0;
    float m_travelled = 0;
    float m_baseHeight = 1.0f;
    float m_startScale = 1.0f;
    std::int32_t m_stepCounter = 0;
    std::int32_t m_lastAction = 0;
    std::int32_t m_kind = 0;
    std::int32_t m_digitOffset = 0;
    std::int32_t m_nearOwner = 1;
    std::uint8_t m_gliding = 0;
    float m_spareX = 0; // kind 13 keeps its x here on message 64
    std::uint8_t m_spriteValue = 0;
    std::intptr_t m_signExtra = 0;
    std::uint8_t m_signFlag = 0;

    // The marker of action 1000 in actionKind.
    static constexpr std::int32_t kLoopMarker = 10000;

private:
    void OnOwner(std::intptr_t ownerId, std::intptr_t kind);
    void OnStart(const float* position, std::intptr_t files, std::intptr_t action);
    void OnDigit(const float* position, std::intptr_t digit, std::intptr_t offset);
    void OnAttach(CGameObject* sender);
    void OnGlide(const float* point);
    // Whether the sprite ends at the ending flag; sets `alive` to the step's answer when the
    // step stops there.
    bool StepEnding(bool& alive);
    void FollowOwner(CGameActor& owner);
    void FollowCompanion(CGameActor& owner);
    void FollowMount(CGameActor& owner);
    // Steps toward the owner by `step` world units along the ground; the distance moved.
    float MoveToward(const CGameActor& owner, float step);
    // The animation and lifetime step of the kind; false when the sprite ends.
    bool Animate(CGameActor* owner);
    void Bounce(const CGameActor* owner, float t, float step);
    // Motion count of the current action, at least 1.
    int MotionCount() const;
    // The frame delay, 4 ticks when the action file gives none.
    float FrameDelay() const;
};

// Whether a message sprite of a kind goes on when its owner leaves.
bool MsgEffectOutlivesOwner(int kind);
