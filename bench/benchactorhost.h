/*
 * Answers what actors ask of the game mode with fixed arithmetic and constant replies. The centre
 * and sub-cell conversions build on the plain ones, so a new cell size has to reach both
 * directions or a position no longer comes back to its own cell. Launch calls create nothing and
 * look-ups other than World find nothing. The benchmarks keep the object on their own stack,
 * register it with SetActorHost, and register null before it goes out of scope.
 */
#pragma once

#include "actor/actorhost.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// The game mode's cell conversions on a map of 5-unit cells and the world it is given; every
// other service is absent.
class BenchActorHost final : public IActorHost {
public:
    CWorld* World() const override { return world; }
    CView* View() const override { return nullptr; }
    int StepsThisFrame() const override { return 1; }
    std::intptr_t SendMsg(int, std::intptr_t, std::intptr_t, std::intptr_t) override { return 0; }
    void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const override
    {
        // Floor rather than a plain cast keeps negative positions apart: x = -1 gives cell -1,
        // where a cast would give 0, the cell of x = 1.
        cellX = std::int32_t(std::floor(x / 5));
        cellY = std::int32_t(std::floor(z / 5));
    }
    bool GroundLight(std::int32_t, std::int32_t, std::array<float, 3>&) const override { return false; }
    bool PickOption() const override { return false; }
    bool ShiftAtPick() const override { return false; }
    void RemoveEmblemWnd(std::uint32_t) override { }
    void MakeCorpse(const SCorpseRequest&) override { }
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override
    {
        // Sub-cell 8 of 16 is the middle of the cell: cell 2 gives 10 + 8 * 5 / 16 = 12.5.
        CellToWorldSub(cellX, cellY, 8, 8, x, z);
    }
    void CellToWorldSub(
        std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const override
    {
        x = float(cellX) * 5 + float(subX) * 5 / 16;
        z = float(cellY) * 5 + float(subY) * 5 / 16;
    }
    void WorldToCellSub(float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX,
        std::int32_t& subY) const override
    {
        WorldToCell(x, z, cellX, cellY);
        // The fraction is measured from the floored cell: x = 12 is cell 2 and 0.4 of a cell, so
        // 6.4, cut to 6. The mask holds the result in 0 to 15 even if rounding brings the product
        // to 16.
        subX = std::int32_t((x / 5 - float(cellX)) * 16) & 15;
        subY = std::int32_t((z / 5 - float(cellY)) * 16) & 15;
    }
    void ClearInputTimers() override { }
    std::string GetActorName(std::uint32_t) override { return {}; }
    void LaunchArrow(const std::array<float, 3>&, std::uint32_t, float, int) override { }
    void LaunchMandragoraAttack(std::uint32_t, int) override { }
    std::uint32_t MakeEmblemWnd(CGameObject*, int, int) override { return 0; }
    void ClearItemUsePending() override { }
    void ClearCompanionMoves() override { }
    bool FindQuestMark(std::uint32_t, SQuestMark&) const override { return false; }
    CGameObject* LaunchMessageSprite(int, const std::array<float, 3>&, std::int32_t, std::uint8_t) override
    {
        return nullptr;
    }
    CGameObject* LaunchMsgSign(const std::array<float, 3>&, std::intptr_t, std::int32_t) override { return nullptr; }
    CGameObject* LaunchEmotion(const std::array<float, 3>&, int, std::int32_t) override { return nullptr; }
    std::uint64_t LaunchDummyEffect(const std::array<float, 3>&, int, int, std::int64_t) override { return 0; }
    bool HasPositionPing(std::uint32_t) const override { return false; }
    bool IsInActorList(std::uint32_t) const override { return false; }
    void AddReportedId(std::uint32_t) override { }
    bool CanWalkTo(std::int32_t, std::int32_t) const override { return true; }
    bool FindReachableCellToward(std::int32_t, std::int32_t, std::int32_t&, std::int32_t&) const override
    {
        // The output cells stay as the caller had them.
        return false;
    }
    int GetSkillAttackRange(int, int) const override { return 1; }
    // Every cell is free: one step straight toward the target, and the cell at the distance.
    void StepTowardFreeCell(
        std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const override
    {
        // Each difference of comparisons is -1, 0 or 1, so (3, 7) toward (10, 5) becomes (4, 6),
        // and an axis already on target stays put.
        cellX += (targetX > cellX) - (targetX < cellX);
        cellY += (targetY > cellY) - (targetY < cellY);
    }
    void FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
        std::int32_t& cellX, std::int32_t& cellY) const override
    {
        const auto [x, z] = PointAtCellDistance(targetX, targetZ, originX, originZ, distance);
        WorldToCell(x, z, cellX, cellY);
    }

    // Not owned: whoever sets it must reset it before that world is destroyed.
    CWorld* world = nullptr;
};

