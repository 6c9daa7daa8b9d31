#pragma once

#include "appmode/modemsg.h"

#include <array>
#include <cstdint>
#include <string>

class CActRes;
class CGameObject;
class CSprRes;
class CView;
class CWorld;
struct SQuestMark;

// What a dead actor leaves behind: its look at the moment of death.
struct SCorpseRequest {
    std::array<float, 3> pos {};
    CSprRes* sprite = nullptr;
    CActRes* action = nullptr;
    std::int32_t baseAction = 0;
    std::int32_t motion = 0;
    float dirAngle = 0;
    std::int32_t spriteJob = 0; // 0 when the actor has none
};

// The game mode as the actors see it. The game mode implements it and sets it (SetActorHost)
// when it enters a world, and clears it after that world is deleted, because actors still use
// it while the world empties. No host means there is no game mode: the actor operations that
// need one then do nothing or answer 0. Main thread only.
class IActorHost {
public:
    virtual ~IActorHost() = default;

    virtual CWorld* World() const = 0;
    // The camera of the world; null before it exists.
    virtual CView* View() const = 0;
    // The logic steps the current frame runs; objects that move once per step stand still in
    // a frame of 0 steps.
    virtual int StepsThisFrame() const = 0;
    // A message to the game mode; its answer.
    virtual std::intptr_t SendMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) = 0;
    // The cell of a world position.
    virtual void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const = 0;
    // The ground's light colour (each 0..1 nominally) at a cell; false when the world has no
    // light map or the ground gives no light there.
    virtual bool GroundLight(std::int32_t cellX, std::int32_t cellY, std::array<float, 3>& rgb) const = 0;
    // The pick option the game mode keeps (which of the overlapping actors the mouse prefers).
    virtual bool PickOption() const = 0;
    // Whether Shift was held when the game mode's input step last picked under the mouse.
    virtual bool ShiftAtPick() const = 0;
    // Takes an emblem window, by its window serial, out of the game mode's list.
    virtual void RemoveEmblemWnd(std::uint32_t windowSerial) = 0;
    virtual void MakeCorpse(const SCorpseRequest& request) = 0;
    // The death animation a 3-D model actor leaves, at a position turned by a yaw in degrees;
    // nothing without a game mode.
    virtual void MakeGrannyCorpse(
        const std::array<float, 3>& /*position*/, float /*yaw*/, const std::string& /*modelName*/)
    {
    }

    // The centre of a cell in world x and z; with the sub-cell form, the point sub / 16 of a
    // cell into it. Server cells may lie outside the map: the arithmetic holds for any cell.
    virtual void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const = 0;
    virtual void CellToWorldSub(
        std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const = 0;
    // The cell of a world position and the sixteenths (0..15) inside it.
    virtual void WorldToCellSub(
        float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX, std::int32_t& subY) const = 0;
    // Both input timers of the game mode to 0 (a walk ended).
    virtual void ClearInputTimers() = 0;
    // The name the game mode knows for an account id; empty when none.
    virtual std::string GetActorName(std::uint32_t id) = 0;
    // The projectile of a ranged attack from a position at a target, with its delay in frames
    // (fractional: the attack frame times the frame delay) and the shooter's display job.
    virtual void LaunchArrow(const std::array<float, 3>& from, std::uint32_t targetGid, float delay, int job) = 0;
    virtual void LaunchMandragoraAttack(std::uint32_t targetGid, int job) = 0;
    // Makes the emblem window over an actor (kept in the game mode's list); its window serial,
    // 0 when none was made.
    virtual std::uint32_t MakeEmblemWnd(CGameObject* actor, int guildId, int emblemVersion) = 0;
    // The game mode's flag that an item use waits for its answer goes to 0.
    virtual void ClearItemUsePending() = 0;
    // The move targets kept for the own homunculus and mercenary are cleared.
    virtual void ClearCompanionMoves() = 0;

    // Player characters. The dummy effects come with the effect classes and the pending click
    // with the world input; until a game mode gives them, none is launched and no flag is
    // kept.

    // A dummy effect at a position, turned by an angle in degrees, with a value.
    virtual void LaunchDummyEffect(int /*effectId*/, const std::array<float, 3>& /*pos*/, float /*angle*/,
        int /*value*/)
    {
    }
    // The game mode's flag of a click that waits for its walk request goes to 0.
    virtual void ClearPendingClick() { }
    // The game mode's flag of an attack that waits for its answer goes to 0.
    virtual void ClearPendingAttack() { }
    // The ground items whose pick-up the own character has asked for, each once: the list
    // loses an item when it leaves the view, and is emptied by every item answer and on map
    // entry, so an item is asked for again only after one of those.
    virtual bool IsInActorList(std::uint32_t id) const = 0;
    virtual void AddReportedId(std::uint32_t id) = 0;
    // Non-player characters and the companion-AI scripts.

    // The quest mark the game mode keeps for an actor id; false when it keeps none.
    virtual bool FindQuestMark(std::uint32_t id, SQuestMark& mark) const = 0;
    // Whether the own character could walk onto the cell.
    virtual bool CanWalkTo(std::int32_t cellX, std::int32_t cellY) const = 0;
    // A reachable cell toward a cell that cannot be walked onto; false when there is none.
    virtual bool FindReachableCellToward(
        std::int32_t cellX, std::int32_t cellY, std::int32_t& outX, std::int32_t& outY) const = 0;
    // The attack range in cells of a skill at a level, as the data scripts give it.
    virtual int GetSkillAttackRange(int skillId, int level) const = 0;
    // Moves (cellX, cellY) one cell toward the target cell, or onto its first free neighbour;
    // left on the last neighbour tried when none is free.
    virtual void StepTowardFreeCell(
        std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const = 0;
    // The cell `distance` cells from the origin toward the target point (world x and z), or its
    // first free neighbour (the last one tried when none is free).
    virtual void FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
        std::int32_t& cellX, std::int32_t& cellY) const = 0;
    // Message sprites over actors. Each makes a message effect for an owner's server id at
    // the owner's position, puts it in the world and answers it (null when none was made);
    // the caller attaches it to the owner.
    // A sprite of the fixed kind table with its show value (kinds outside the table draw the
    // plain message sign).
    virtual CGameObject* LaunchMessageSprite(
        int kind, const std::array<float, 3>& position, std::int32_t ownerGid, std::uint8_t showValue) = 0;
    // The plain message sign carrying an extra value (the miss mark's colour).
    virtual CGameObject* LaunchMsgSign(
        const std::array<float, 3>& position, std::intptr_t extra, std::int32_t ownerGid) = 0;
    // The icon of an emotion id (0 or more).
    virtual CGameObject* LaunchEmotion(const std::array<float, 3>& position, int emotion, std::int32_t ownerGid) = 0;

    // Skill presentation.
    // An invisible launcher at a position that starts an effect and lives for a number of
    // frames (a value travels with it); its object id, 0 when none was made.
    virtual std::uint64_t LaunchDummyEffect(
        const std::array<float, 3>& position, int effectId, int frames, std::int64_t value) = 0;
    // Whether the minimap shows a position ping for an account id now.
    virtual bool HasPositionPing(std::uint32_t id) const = 0;
};

void SetActorHost(IActorHost* host);
IActorHost* ActorHost();
// The host's world; null without a host or without a world.
CWorld* HostWorld();

// The ground height at a world point of the host's map; `fallback` without a map.
float ActorGroundHeight(float x, float z, float fallback);

// The world point (x, z) `distance` cells from the origin toward the target, a cell being five
// world units; the origin itself when the target is on it.
std::array<float, 2> PointAtCellDistance(float targetX, float targetZ, float originX, float originZ, int distance);

// The game-mode messages the actors send.
constexpr int GMSG_STAND_CELL = 12; // gid, cell x, cell y
constexpr int GMSG_CLEAR_STAND_CELL = 13; // gid
constexpr int GMSG_COMPANION_TALK = 148; // talk band, talk value

// The record of GMSG_REQ_USE_GROUND_SKILL, read during the call.
struct SGroundSkillRequest {
    std::int32_t skillId = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t level = 0;
};
