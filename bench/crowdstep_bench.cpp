// A world as full as the client lets it be: one logic step (CWorld::OnProcess) over 2,048
// player characters, each with its hit-point gauge over its head and a guild emblem beside it,
// all of them windows of the window manager (4,096 windows). Every step moves each gauge with
// its character, so each character finds its windows by serial. The reference, in the same
// run, is the same crowd without windows. The times are this thread's CPU time of one step;
// the counters give the medians and 99th percentiles (goal: under 16 ms a step with the
// windows, on two cores).
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/pc.h"
#include "benchactorhost.h"
#include "percentile.h"
#include "threadtime.h"
#include "ui/controls/uiemblemwnd.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kPlayers = 2048;
constexpr int kStepsPerScene = 20;
constexpr std::uint32_t kFirstPlayerId = 150000;

using bench::Median;
using bench::Percentile;

std::unique_ptr<CWorld> MakeCrowd(bool withWindows)
{
    auto world = std::make_unique<CWorld>();
    for (int i = 0; i < kPlayers; ++i) {
        auto* pc = static_cast<CPc*>(world->AddActor(std::make_unique<CPc>()));
        pc->m_gid = std::int32_t(kFirstPlayerId + std::uint32_t(i));
        pc->m_pos = { float(i % 64) * 5.0f, 0, float(i / 64) * 5.0f };
        pc->m_screenX = 10 + (i % 64) * 12;
        pc->m_screenY = 10 + (i / 64) * 20;
        if (withWindows) {
            pc->SendMsg(nullptr, AMSG_HP_BAR, 80, 100, 0, 0);
            auto* emblem = new UIEmblemWnd;
            emblem->SendMsg(nullptr, 34, pc->m_gid, 1 + i % 50, 0, 0);
            g_WindowMgr->AddWindowFront(emblem);
            pc->m_emblemWnd = emblem->GetSerial();
        }
    }
    return world;
}

void CrowdStep(benchmark::State& state)
{
    UIWindowMgr::CreateInstance();
    BenchActorHost host;
    SetActorHost(&host);
    std::vector<double> ours, reference;
    std::size_t windows = 0;
    for (auto _ : state) {
        std::unique_ptr<CWorld> crowd = MakeCrowd(true);
        std::unique_ptr<CWorld> bare = MakeCrowd(false);
        windows = g_WindowMgr->Windows().size();
        double scene = 0;
        for (int step = 0; step < kStepsPerScene; ++step) {
            host.world = bare.get();
            const double start = ThreadMs();
            bare->OnProcess();
            const double middle = ThreadMs();
            host.world = crowd.get();
            crowd->OnProcess();
            const double end = ThreadMs();
            reference.push_back(middle - start);
            ours.push_back(end - middle);
            scene += end - middle;
        }
        state.SetIterationTime(scene / 1000.0 / kStepsPerScene);
        host.world = nullptr;
        crowd.reset();
        bare.reset();
        g_WindowMgr->RemoveAllWindows();
    }
    SetActorHost(nullptr);
    UIWindowMgr::DestroyInstance();
    state.counters["step_median_ms"] = Median(ours);
    state.counters["step_p99_ms"] = Percentile(ours, 0.99);
    state.counters["reference_median_ms"] = Median(reference);
    state.counters["reference_p99_ms"] = Percentile(reference, 0.99);
    state.counters["windows"] = double(windows);
    state.counters["players"] = double(kPlayers);
}
BENCHMARK(CrowdStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
