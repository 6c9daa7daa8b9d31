#pragma once

#include "actor/pc.h"

#include <cstdint>

// The own character: a player character that takes its look from the client state's record of
// it, carries one pending order at a time (attack, pick up, a skill on an actor, a cell or a
// ground object), walks toward the order's target and asks the game mode to send the request
// packets once the target is in reach. The world keeps it apart from its actor list and owns
// it; main thread only.
class CPlayer : public CPc {
public:
    // The game-mode messages the own character sends (the game mode sends the packets).
    static constexpr int GMSG_DIED = 5;
    static constexpr int GMSG_STOP_ATTACK = 26;
    static constexpr int GMSG_SKILL_REQUEST = 69;
    static constexpr int GMSG_GROUND_SKILL_REQUEST = 70;
    static constexpr int GMSG_ATTACK_ENDED = 73;
    static constexpr int GMSG_PICKUP_REQUEST = 136;
    static constexpr int GMSG_ACTION_REQUEST = 137;
    static constexpr int GMSG_WALK_REQUEST = 138;
    static constexpr int GMSG_TURN = 139;

    // Order kinds.
    enum Command : std::int32_t {
        kNone = 0,
        kAttack = 1,
        kPickUp = 2,
        kSkillOnActor = 3,
        kSkillOnCell = 4,
        kChase = 5,
        kSkillOnObject = 6
    };

    // A ground skill request: skill, cell and level.
    struct SGroundSkill {
        std::int32_t skillId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t level = 0;
    };
    // The skill record of AMSG_SKILL_ON_TARGET_REC.
    struct SSkillRecord {
        std::int32_t skillId = 0;
        std::int32_t level = 0;
    };

    // Takes the own character's look and state (Init).
    CPlayer();

    // The own character's orders and walks; every other id goes on to CPc.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    bool OnProcess() override;
    void SetAction(int kind, int flag) override;
    // The own character reports no stand cell.
    void ReportStandCell() override { }
    void ClearStandCell() override { }
    // Starts the effects of the own status list unless they were started since the flag was
    // last cleared.
    void StartStatusEffects() override;

    // Places the character at the own cell and applies the own look and state.
    void Init();
    // Ends a running effect 164 (the own status icons) and launches it again, keeping its id.
    void LaunchEffect164();
    // One step of the pending order.
    void StepCommand();
    // Moves a cell one target radius toward the character.
    void ApproachCell(
        const CGameActor& target, float targetX, float targetZ, std::int32_t& cellX, std::int32_t& cellY) const;
    // The distance less the target's size, never below 0.
    static float ReachDistance(const CGameActor& target, float distance);
    // The effects of every entry of the own status list, in list order; sets the started flag.
    void RunStatusEffects();

    // Fields, in the layout order of the object.
    std::int32_t m_walkTargetX = -1;
    std::int32_t m_walkTargetY = -1;
    std::uint32_t m_lastAttackTime = 0;
    std::uint32_t m_walkRequestTime = 0;
    std::int32_t m_command = kNone;
    std::int32_t m_repeatWalk = 0;
    std::int32_t m_attackMode = 0;
    std::uint8_t m_attackSent = 0;
    std::uint8_t m_deferredMove = 0;
    std::int32_t m_orderTarget = 0;
    std::int32_t m_attackCount = 0;
    std::uint32_t m_lastMoveRequestTime = 0;
    std::uint32_t m_lastWalkMessageTime = 0;
    std::int32_t m_skillId = 0;
    std::int32_t m_skillLevel = 0;
    std::int32_t m_groundX = 0;
    std::int32_t m_groundY = 0;
    std::int32_t m_deferredMoveX = -1;
    std::int32_t m_deferredMoveY = -1;
    std::uint64_t m_moveEffect = 0; // object id of effect 164; 0 for none

private:
    bool IsOrderBlocked() const;
    void OnMove(std::intptr_t record);
    void OnTurnToCell(std::int32_t cellX, std::int32_t cellY);
    void OnGroundSkillExecute();
    // Stores a cell as the walk target and asks to walk there, unless it is the target already.
    void AskWalkTo(std::int32_t cellX, std::int32_t cellY);
    void StepAttack();
    void StepPickUp();
    void StepSkillOnActor();
    void StepSkillOnObject();
    void StepSkillOnCell();
    // Whether the action kind lets an attack go on this step: standing, walking, sitting up, or
    // the kinds some jobs attack from.
    bool MayAttack() const;
    // Whether the action kind lets a skill go on this step: standing, walking, sitting up, or any
    // kind from 16 on.
    bool MayCast() const { return m_actionKind == 0 || m_actionKind == 1 || m_actionKind == 4 || m_actionKind >= 16; }
    // Standing on the cell the last walk request asked for.
    bool IsAtWalkTarget() const;
    // The attack request of an order whose target is in reach: a single one (the order ends
    // first) or a repeated one, at most every 1200 ms and not while one is unanswered.
    void AttackInReach();
    std::intptr_t ToGameMode(
        int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0, std::intptr_t value3 = 0) const;
    // The scripted effect of a stopped or running status: stop while it runs (bounded).
    void StopEffect(int effectId);
    void StopEffectOnce(int effectId);
    void LaunchPreset(int effectId, int preset);
    void StartStatusEffect(int statusId, std::int32_t value, bool sphereFound);
};

// Whether the actor's status handler builds the look of a status itself (the own character's
// status start only switches it on).
bool IsStatusShownByHandler(int statusId);
