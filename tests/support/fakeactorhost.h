#pragma once

#include "actor/actorhost.h"
#include "actor/actorrecords.h"
#include "actor/questmark.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The game mode as a recording double: cells of 5 world units on a 100 x 100 map, a ground
// light it is told, a pick option, names it is told, a list of asked-for pick-ups, and logs of
// the messages, emblem-window removals, corpse requests, projectiles and the other calls it
// gets.
class FakeActorHost : public IActorHost {
public:
    struct SSent {
        int message;
        std::intptr_t value1, value2, value3;
    };

    CWorld* World() const override { return world; }
    CView* View() const override { return view; }
    int StepsThisFrame() const override { return stepsThisFrame; }
    std::intptr_t SendMsg(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3) override
    {
        sent.push_back({ message, value1, value2, value3 });
        // The three floats live only during the call, as the game mode's copy assumes.
        const auto* first = FromArg<const float>(value1);
        const auto* second = FromArg<const float>(value2);
        const auto* third = FromArg<const float>(value3);
        if (message == GMSG_VIEW_SET_SHAKE && first && second && third) {
            shakeStrengths.push_back({ *first, *second, *third });
        }
        return 0;
    }
    void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const override
    {
        cellX = std::int32_t(50 + x / 5);
        cellY = std::int32_t(50 + z / 5);
    }
    bool GroundLight(std::int32_t, std::int32_t, std::array<float, 3>& rgb) const override
    {
        rgb = light;
        return hasLight;
    }
    bool PickOption() const override { return pickOption; }
    bool ShiftAtPick() const override { return shiftAtPick; }
    void RemoveEmblemWnd(std::uint32_t serial) override { removedEmblems.push_back(serial); }
    void MakeCorpse(const SCorpseRequest& request) override { corpses.push_back(request); }
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override
    {
        CellToWorldSub(cellX, cellY, 8, 8, x, z);
    }
    void CellToWorldSub(
        std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const override
    {
        x = float(cellX - 50) * 5 + float(subX) * 5 / 16;
        z = float(cellY - 50) * 5 + float(subY) * 5 / 16;
    }
    void WorldToCellSub(float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX,
        std::int32_t& subY) const override
    {
        const float cx = 50 + x / 5;
        const float cy = 50 + z / 5;
        cellX = std::int32_t(std::floor(cx));
        cellY = std::int32_t(std::floor(cy));
        subX = std::int32_t(std::floor((cx - float(cellX)) * 16)) % 16;
        subY = std::int32_t(std::floor((cy - float(cellY)) * 16)) % 16;
    }
    void ClearInputTimers() override { ++inputTimerClears; }
    std::string GetActorName(std::uint32_t id) override
    {
        const auto it = names.find(id);
        return it == names.end() ? std::string() : it->second;
    }
    void LaunchArrow(const std::array<float, 3>&, std::uint32_t target, float delay, int job) override
    {
        projectiles.push_back({ 0, std::intptr_t(target), 0, job });
        arrowDelays.push_back(delay);
    }
    void LaunchMandragoraAttack(std::uint32_t target, int job) override
    {
        projectiles.push_back({ 1, std::intptr_t(target), 0, job });
    }
    std::uint32_t MakeEmblemWnd(CGameObject*, int guildId, int) override
    {
        emblemRequests.push_back(guildId);
        return 0;
    }
    void ClearItemUsePending() override { ++itemUseClears; }
    void ClearCompanionMoves() override { ++companionMoveClears; }
    void LaunchDummyEffect(int effectId, const std::array<float, 3>& pos, float angle, int value) override
    {
        dummyEffects.push_back({ effectId, value });
        dummyEffectPlaces.push_back({ pos, angle });
    }
    void ClearPendingClick() override { ++pendingClickClears; }
    bool IsInActorList(std::uint32_t id) const override { return reportedIds.contains(id); }
    void AddReportedId(std::uint32_t id) override { reportedIds.insert(id); }
    bool FindQuestMark(std::uint32_t id, SQuestMark& mark) const override
    {
        const auto it = questMarks.find(id);
        if (it == questMarks.end()) {
            return false;
        }
        mark = it->second;
        return true;
    }
    bool CanWalkTo(std::int32_t cellX, std::int32_t cellY) const override
    {
        return cellX >= 0 && cellY >= 0 && cellX < 1024 && cellY < 1024 && !blockedCells.contains({ cellX, cellY });
    }
    bool FindReachableCellToward(std::int32_t, std::int32_t, std::int32_t& outX, std::int32_t& outY) const override
    {
        if (!reachableCell) {
            return false;
        }
        outX = reachableCell->first;
        outY = reachableCell->second;
        return true;
    }
    int GetSkillAttackRange(int skillId, int) const override
    {
        const auto it = skillRanges.find(skillId);
        return it == skillRanges.end() ? 1 : it->second;
    }
    // As the game mode does, over the blocked cells; the neighbours in the game mode's order.
    void StepTowardFreeCell(
        std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const override
    {
        const auto toward = [](std::int32_t from, std::int32_t to) { return from + (to > from) - (to < from); };
        FreeCellAround(cellX, cellY, toward(cellX, targetX), toward(cellY, targetY));
    }
    void FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
        std::int32_t& cellX, std::int32_t& cellY) const override
    {
        const auto [pointX, pointZ] = PointAtCellDistance(targetX, targetZ, originX, originZ, distance);
        std::int32_t x = 0;
        std::int32_t y = 0;
        WorldToCell(pointX, pointZ, x, y);
        cellX = x;
        cellY = y;
        FreeCellAround(cellX, cellY, x, y);
    }

    // A message-sprite request: which launcher (0 sprite, 1 sign, 2 emotion), the kind (the
    // emotion id for 2), the owner and the show value or extra value.
    struct SSpriteRequest {
        int launcher;
        int kind;
        std::int32_t owner;
        std::intptr_t value;
    };
    CGameObject* LaunchMessageSprite(int kind, const std::array<float, 3>&, std::int32_t owner, std::uint8_t show) override
    {
        return Sprite({ 0, kind, owner, show });
    }
    CGameObject* LaunchMsgSign(const std::array<float, 3>&, std::intptr_t extra, std::int32_t owner) override
    {
        return Sprite({ 1, 13, owner, extra });
    }
    CGameObject* LaunchEmotion(const std::array<float, 3>&, int emotion, std::int32_t owner) override
    {
        return Sprite({ 2, emotion, owner, 0 });
    }
    std::uint64_t LaunchDummyEffect(const std::array<float, 3>& at, int effectId, int frames, std::int64_t) override
    {
        dummies.push_back({ effectId, frames, at });
        return 0;
    }
    bool HasPositionPing(std::uint32_t id) const override { return pings.count(id) != 0; }

    CGameObject* Sprite(const SSpriteRequest& request)
    {
        sprites.push_back(request);
        return makeSprite ? makeSprite(request) : nullptr;
    }
    // (x, y) when free, else the first free neighbour of (fromX, fromY) (the last one tried
    // when none is free), into (cellX, cellY).
    void FreeCellAround(std::int32_t& cellX, std::int32_t& cellY, std::int32_t x, std::int32_t y) const
    {
        const std::int32_t fromX = cellX;
        const std::int32_t fromY = cellY;
        cellX = x;
        cellY = y;
        constexpr std::array<std::array<std::int32_t, 2>, 8> kNeighbours { { { 1, 0 }, { 1, 1 }, { 1, -1 }, { -1, 0 },
            { -1, 1 }, { -1, -1 }, { 0, 1 }, { 0, -1 } } };
        for (const auto& offset : kNeighbours) {
            if (!blockedCells.contains({ cellX, cellY })) {
                return;
            }
            cellX = fromX + offset[0];
            cellY = fromY + offset[1];
        }
    }

    CWorld* world = nullptr;
    CView* view = nullptr;
    int stepsThisFrame = 1;
    bool hasLight = false;
    std::array<float, 3> light { 1, 1, 1 };
    bool pickOption = false;
    bool shiftAtPick = false;
    std::vector<SSent> sent;
    std::vector<std::array<float, 3>> shakeStrengths; // copied from each GMSG_VIEW_SET_SHAKE
    std::vector<std::uint32_t> removedEmblems;
    std::vector<SCorpseRequest> corpses;
    std::map<std::uint32_t, std::string> names;
    std::vector<SSent> projectiles; // kind 0 arrow, 1 root attack; target, 0, job
    std::vector<float> arrowDelays; // one per arrow, in frames
    std::vector<int> emblemRequests;
    // Makes the message sprite of a request (in the world); unset: none is made.
    std::function<CGameObject*(const SSpriteRequest&)> makeSprite;
    std::vector<SSpriteRequest> sprites;
    struct SDummy {
        int effectId;
        int frames;
        std::array<float, 3> at;
    };
    std::vector<SDummy> dummies;
    std::set<std::uint32_t> pings;
    int inputTimerClears = 0;
    int itemUseClears = 0;
    int companionMoveClears = 0;
    std::vector<std::pair<int, int>> dummyEffects; // effect id, value
    std::vector<std::pair<std::array<float, 3>, float>> dummyEffectPlaces; // position, angle
    int pendingClickClears = 0;
    std::set<std::uint32_t> reportedIds; // the asked-for pick-ups
    std::map<std::uint32_t, SQuestMark> questMarks;
    std::set<std::pair<std::int32_t, std::int32_t>> blockedCells;
    // The cell that the line from a blocked cell toward the player reaches; none when unset.
    std::optional<std::pair<std::int32_t, std::int32_t>> reachableCell;
    std::map<int, int> skillRanges;
};
