// A crowded logic step: 1,000 actors walking on a 300 x 16 open map, each with three queued
// records not yet due, stepped through ProcessState, DeliverQueuedMessages and
// RepeatStateEffects. The reference walks the same paths with GetNextCell and interpolates
// positions in plain structs. Goal: at most 3 times the reference (ratio at least 0.33).

#include "actor/actorhost.h"
#include "benchactorhost.h"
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
            // One clock reading for the whole step, as the frame hands it down.
            const std::uint32_t frameNow = plat::Ms32();
            for (auto& actor : scene.actors) {
                if (!actor->ProcessState(frameNow)) {
                    return false;
                }
                actor->DeliverQueuedMessages(frameNow);
                actor->RepeatStateEffects(frameNow);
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
