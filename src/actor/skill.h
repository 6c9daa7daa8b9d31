#pragma once

#include "actor/gameactor.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dActor;
struct SSkillHitRecord;

// AMSG_EFFECT_OBJ_45 to a ground skill unit: its set-up, read during the call.
struct SGroundSkillSetup {
    std::uint32_t unitId = 0;
    std::uint32_t creatorId = 0;
    std::int32_t kind = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::uint8_t visible = 1;
    std::int32_t range = 0;
    std::int32_t extra = 0;
};

// A ground skill unit the map server announces on a cell: an area spell, a trap, a song or
// dance area, a wall, a portal. The unit kind is its job (126 and up). It draws no sprite:
// the player sees the scripted and registry effects it starts and keeps, a 3-D trap model in
// the world's placed models, a talk balloon and positional sounds. The packet handlers add it
// to the world's object and skill lists and send 45; the world deletes it when the server
// removes it. Owned by the world's object list; main thread only.
class CSkill : public CGameActor {
public:
    // The kept effect is renewed by this many frames each step, so it never runs out.
    static constexpr int kKeepAliveFrames = 21;
    // Cell-grid units launch at most (2r + 1)^2 launchers per period with r capped here.
    static constexpr int kMaxGridRadius = 15;

    CSkill();
    // Posts the balloon, removes the trap model and tells the tied objects that it left.
    ~CSkill() override;

    // 45 (SGroundSkillSetup), 47 (new kind), 119 (reveal), 7 (talk text), 37 (SSkillHitRecord:
    // multi-hit on a target), 23 (an effect ended: the kept one is forgotten); the rest go to
    // CGameActor.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Never ends by itself.
    bool OnProcess() override;
    // Draws nothing; places the pick box while the unit is shown.
    void Render(const CMatrix& viewMatrix) override;
    void RegisterPickBox(const SScreenBox& box, float sx, float sy) override;

    // The placed trap model of the kind when the unit is shown; the previous one goes first.
    void ShowTrapModel();
    // Takes the trap model out of the world, ends the kept effect and the once-made registry
    // effect.
    void RemoveTrapModel();

    std::int32_t m_range = 0;
    std::int32_t m_unitId = 0;
    // The account id of the character that placed the unit, as the announcements give it.
    std::uint32_t m_creatorId = 0;
    C3dActor* m_trapModel = nullptr; // in the world's placed models, removed by this unit
    std::uint64_t m_keptEffect = 0; // object id
    std::uint32_t m_frameCounter = 36000;
    std::int32_t m_triggerEffectId = -1;
    std::uint8_t m_registryEffectCreated = 0;
    std::vector<std::uint64_t> m_tiedObjects;

protected:
    // The scripted-effect duration of an id; 0 when none is known.
    static std::int64_t Duration(int effectId);
    // Counts a frame toward a period: true (and the count restarts) when the period is due.
    bool PeriodDue(std::int64_t period);

private:
    void SetUp(const SGroundSkillSetup& setup);
    void SetUpKind(const SGroundSkillSetup& setup);
    void ChangeKind(int kind);
    void Reveal();
    void ShowTalk(const char* text);
    void MultiHit(const SSkillHitRecord& hit);
    // A hallucination copy of the creator's basic look at the unit (kind 209).
    void CopyCreator(std::uint32_t creatorId);
    // Effect 145 on the unit unless it runs.
    void StartEffect145Once();
    // A registry effect for an owner at a point, with a parameter (-1: none); false when none
    // was made.
    bool CreateRegistryEffect(std::uint32_t owner, int effectId, const std::array<float, 3>& at, int parameter = -1,
        bool reuseExisting = false);
    void StepRepeating(int kind);
    void StepKept(int kind);
    void StepRegistry(int kind);
    void StepGrid(int effectId);
};

// The trap model file of a unit kind; empty for kinds without one.
const char* TrapModelName(int kind);
// The hit effect kind of a skill's multi-hit.
int SkillHitEffectKind(int skillId);
