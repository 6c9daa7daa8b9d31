#pragma once

#include "actor/gameactor.h"

#include <array>
#include <cstdint>

// The actor of everything in the world that is neither a player character nor a ground
// skill: non-player characters, monsters, pets, homunculi, mercenaries and the other
// companion kinds. Adds the sprite folder chosen by the job, the special jobs that draw no
// sprite (45 an area marker, 104 a periodic effect source, 111 a pick-only object, 139 a
// hidden object), the hit-point gauges of the own companions and of other units, the AI
// scripts of the own homunculus and mercenary, the quest mark and the pointer mark. Owned by
// the world; main thread only.
class CNpc : public CGameActor {
public:
    static constexpr int kAreaJob = 45;
    static constexpr int kPeriodicEffectJob = 104;
    static constexpr int kPickOnlyJob = 111;
    static constexpr int kHiddenJob = 139;
    static constexpr int kAreaEffect = 321;

    CNpc();
    // Posts both gauges for deletion.
    ~CNpc() override;

    // False once the vanish time has come (or the state step of jobs 111 and the sprite jobs
    // says so).
    bool OnProcess() override;
    // AMSG_APPEAR (visibility by job, guild) and AMSG_HP_BAR (the gauges); the rest goes to
    // CGameActor.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void Render(const CMatrix& viewMatrix) override;
    // The action table of the non-player actors; kind -1 is ignored.
    void SetAction(int kind, int flag) override;
    void ReportStandCell() override;
    void ClearStandCell() override;
    void SetBasicLook(int job, int sex, int flag) override;
    // Loads the sprite and action files of the job's folder.
    void SetBody(int displayJob) override;
    // Jobs 45, 104 and 111 have no sprite.
    bool HasSpriteBody() const override;

    // Shows, replaces or ends the quest mark from the game mode's table.
    void UpdateNpcMark();
    // Whether the actor counts as a non-player character (CClientState::IsNpcKindActor for
    // its own id): object type 1, 6 or 12, or an NPC display job.
    bool IsNpcLike() const;
    // The mercenary bodies 6017 to 6046, which draw and act like player characters.
    static bool IsHumanoidJob(int displayJob);

    std::uint32_t m_periodicEffectTime = 0;
    std::uint8_t m_areaEffectStarted = 0;
    std::uint32_t m_companionGage = 0; // window serials; 0 for none
    std::uint32_t m_unitGage = 0;
    std::uint64_t m_markEffect = 0; // object id of the quest mark; 0 for none
    std::int16_t m_markKind = 9999;
    std::uint16_t m_markIcon = 0;
    std::array<float, 4> m_areaRect {}; // job 45: min x, min z, max x, max z

protected:
    // The gauge of an own unit (bound to the client state's live values) or of another unit
    // (the message's values), placed under the actor.
    void OnHpBar(std::intptr_t current, std::intptr_t maximum);
    // Places both gauges under the actor and redraws them.
    void PlaceGauges();
    // Creates, loads and runs the AI host of the own homunculus (slot 0) or mercenary (slot 1).
    void StepCompanionAi(int slot);
    // The pointer mark over the actors the player marked for the homunculus while it is there,
    // and over the own mercenary while it is there.
    void UpdatePointerMark();
    // The action of the once-played performance 1..4 of a stand (40, 48, 56 or 64), with the
    // pet's emotion request for the own pet.
    void PlayPerformance();

private:
    // Ends the shown quest mark and forgets it.
    void EndMark();
    // The size changes of jobs 104 and 111 apply once per announcement that sets the sizes.
    bool m_areaAdjusted = false;
};
