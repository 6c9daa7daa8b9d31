// A crowded logic step: 1,000 actors walking on a 300 x 16 open map, each with three queued
// records not yet due, stepped through ProcessState, DeliverQueuedMessages and
// RepeatStateEffects. The reference walks the same paths with GetNextCell and interpolates
// positions in plain structs. Goal: at most 3 times the reference (ratio at least 0.33).

#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "pairedratio.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "support/asciiattr.h"
#include "world/pathfinder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kActors = 1000;
constexpr int kMapWidth = 300; // 16 rows high: the walks run along the rows
constexpr int kWalkCells = 12;

// The game mode's cell conversions on a map of 5-unit cells; every other service is absent.
class BenchActorHost final : public IActorHost {
public:
    CWorld* World() const override { return nullptr; }
    CView* View() const override { return nullptr; }
    std::intptr_t SendMsg(int, std::intptr_t, std::intptr_t, std::intptr_t) override { return 0; }
    void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const override
    {
        cellX = std::int32_t(std::floor(x / 5));
        cellY = std::int32_t(std::floor(z / 5));
    }
    bool GroundLight(std::int32_t, std::int32_t, std::array<float, 3>&) const override { return false; }
    bool PickOption() const override { return false; }
    void RemoveEmblemWnd(std::uint32_t) override { }
    void MakeCorpse(const SCorpseRequest&) override { }
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override
    {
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
        subX = std::int32_t((x / 5 - float(cellX)) * 16) & 15;
        subY = std::int32_t((z / 5 - float(cellY)) * 16) & 15;
    }
    void ClearInputTimers() override { }
    std::string GetActorName(std::uint32_t) override { return {}; }
    void LaunchArrow(const std::array<float, 3>&, std::uint32_t, int, int) override { }
    void LaunchMandragoraAttack(std::uint32_t, int) override { }
    std::uint32_t MakeEmblemWnd(CGameObject*, int, int) override { return 0; }
    void ClearItemUsePending() override { }
    void ClearCompanionMoves() override { }
    CGameObject* LaunchMessageSprite(int, const std::array<float, 3>&, std::int32_t, std::uint8_t) override
    {
        return nullptr;
    }
    CGameObject* LaunchMsgSign(const std::array<float, 3>&, std::intptr_t, std::int32_t) override { return nullptr; }
    CGameObject* LaunchEmotion(const std::array<float, 3>&, int, std::int32_t) override { return nullptr; }
    std::uint64_t LaunchDummyEffect(const std::array<float, 3>&, int, int, std::int64_t) override { return 0; }
    bool HasPositionPing(std::uint32_t) const override { return false; }
};

class BenchWalker final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

struct SPlainWalker {
    CPathInfo path;
    float x = 0;
    float z = 0;
    std::uint32_t lastTime = 0;
};

struct SWalkScene {
    std::unique_ptr<C3dAttr> attr;
    BenchActorHost host;
    std::vector<std::unique_ptr<BenchWalker>> actors;
    std::vector<SPlainWalker> plain;
};

void BM_ActorLogicStep(benchmark::State& state)
{
    SWalkScene scene;
    const std::string row(kMapWidth, '.');
    scene.attr = AsciiAttr({ row, row, row, row, row, row, row, row, row, row, row, row, row, row, row, row });
    g_PathFinder.SetAttr(scene.attr.get());
    SetActorHost(&scene.host);
    const std::uint32_t now = plat::Ms32();
    const std::uint32_t s = g_clientState.GetConnectionAge();
    for (int i = 0; i < kActors; ++i) {
        auto actor = std::make_unique<BenchWalker>();
        actor->m_moveSpeed = 150;
        const int y = i % 16;
        const int x = (i * 7) % (kMapWidth - kWalkCells);
        SActorMoveRecord move { std::int32_t(s), x, y, 8, 8, x + kWalkCells, y };
        actor->m_lastServerTime = s;
        actor->SendMsg(nullptr, AMSG_MOVE, ToArg(&move), 0, 0, 0);
        for (int r = 0; r < 3; ++r) {
            actor->m_msgQueue.push_back({ 0, 200, 0, now + 3600000u, 0, {} });
        }
        SPlainWalker walker;
        walker.path = actor->m_path;
        walker.lastTime = s;
        scene.plain.push_back(std::move(walker));
        scene.actors.push_back(std::move(actor));
    }
    CPairedRatio::Run(
        state,
        [&] {
            for (auto& actor : scene.actors) {
                if (!actor->ProcessState()) {
                    return false;
                }
                actor->DeliverQueuedMessages();
                actor->RepeatStateEffects();
            }
            return true;
        },
        [&] {
            const std::uint32_t t = g_clientState.GetConnectionAge();
            for (SPlainWalker& walker : scene.plain) {
                std::uint32_t end = 0;
                float cx = 0, cy = 0;
                walker.path.GetNextCell(t, end, cx, cy);
                const float d = float(std::int32_t(end - walker.lastTime));
                const float e = float(std::int32_t(t - walker.lastTime));
                if (d > 0 && e > 0) {
                    const float f = std::min(e / d, 1.0f);
                    walker.x += (cx * 5 + 2.5f - walker.x) * f;
                    walker.z += (cy * 5 + 2.5f - walker.z) * f;
                }
                walker.lastTime = t;
                benchmark::DoNotOptimize(walker.x);
            }
        });
    SetActorHost(nullptr);
    g_PathFinder.SetAttr(nullptr);
}

} // namespace

BENCHMARK(BM_ActorLogicStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
