#pragma once

#include "actor/actorhost.h"

class CGameMode;

// The game mode as its actors reach it: its world and camera, its messages, the cells of the
// world's attribute map, the ground's light, its pick option and its emblem-window list.
// Owned by the game mode, which makes it the actor host from the moment its world exists until
// that world is deleted. Main thread only.
class CGameModeActorHost final : public IActorHost {
public:
    explicit CGameModeActorHost(CGameMode& mode) : m_mode(mode) { }

    CWorld* World() const override;
    CView* View() const override;
    int StepsThisFrame() const override;
    std::intptr_t SendMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) override;
    void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const override;
    // The colour of the ground's colour grid at the attribute cell; false without a world, a
    // ground or a colour grid.
    bool GroundLight(std::int32_t cellX, std::int32_t cellY, std::array<float, 3>& rgb) const override;
    bool PickOption() const override;
    bool ShiftAtPick() const override;
    void RemoveEmblemWnd(std::uint32_t windowSerial) override;
    // A dying actor's corpse, through the game mode's creator (nothing while the corpse class
    // does not exist).
    void MakeCorpse(const SCorpseRequest& request) override;
    void MakeGrannyCorpse(const std::array<float, 3>& position, float yaw, const std::string& modelName) override;
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override;
    void CellToWorldSub(std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x,
        float& z) const override;
    void WorldToCellSub(float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX,
        std::int32_t& subY) const override;
    void ClearInputTimers() override;
    std::string GetActorName(std::uint32_t id) override;
    // Projectiles through the game mode's creators; the arrow waits its delay in frames, the
    // attack sprite starts at once.
    void LaunchArrow(const std::array<float, 3>& from, std::uint32_t targetGid, float delay, int job) override;
    void LaunchMandragoraAttack(std::uint32_t targetGid, int job) override;
    // The game mode's emblem window over a game actor (none over other objects); the version
    // is not needed, as the window asks the guild manager for the current emblem.
    std::uint32_t MakeEmblemWnd(CGameObject* actor, int guildId, int emblemVersion) override;
    void ClearItemUsePending() override;
    void ClearCompanionMoves() override;
    // The game mode's list of asked-for pick-ups.
    bool IsInActorList(std::uint32_t id) const override;
    void AddReportedId(std::uint32_t id) override;
    bool FindQuestMark(std::uint32_t id, SQuestMark& mark) const override;
    // The game mode's movement questions.
    bool CanWalkTo(std::int32_t cellX, std::int32_t cellY) const override;
    bool FindReachableCellToward(
        std::int32_t cellX, std::int32_t cellY, std::int32_t& outX, std::int32_t& outY) const override;
    int GetSkillAttackRange(int skillId, int level) const override;
    void StepTowardFreeCell(
        std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const override;
    void FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
        std::int32_t& cellX, std::int32_t& cellY) const override;

    // Message sprites are message effects made through the actor class factory; while that
    // class does not exist, or the mode has no world, none is made.
    CGameObject* LaunchMessageSprite(
        int kind, const std::array<float, 3>& position, std::int32_t ownerGid, std::uint8_t showValue) override;
    CGameObject* LaunchMsgSign(const std::array<float, 3>& position, std::intptr_t extra, std::int32_t ownerGid) override;
    // The action of the emotion comes from the script ("GetEmotionAction"); 0 when it gives none.
    CGameObject* LaunchEmotion(const std::array<float, 3>& position, int emotion, std::int32_t ownerGid) override;

    // An invisible effect launcher in the mode's world; 0 without a world.
    std::uint64_t LaunchDummyEffect(
        const std::array<float, 3>& position, int effectId, int frames, std::int64_t value) override;
    // The same launcher for a launch that carries an angle: the value is its lifetime and the
    // angle (whole degrees) its value, which a lifetime of 333 hands on to the effect (the
    // footprints read it as their turn).
    void LaunchDummyEffect(int effectId, const std::array<float, 3>& pos, float angle, int value) override;
    bool HasPositionPing(std::uint32_t id) const override;

private:
    // A new message effect in the world, told its owner and effect kind, then (after `setUp`)
    // started at the position with the files and the action. Null when none was made.
    template <class SetUp>
    CGameObject* LaunchMsgEffect(const std::array<float, 3>& position, std::int32_t ownerGid, int effectKind,
        const char* sprite, const char* action, int actionIndex, SetUp setUp);

    CGameMode& m_mode;
};
