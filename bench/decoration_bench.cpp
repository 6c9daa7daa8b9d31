// The placed decorations' share of a frame: 5 map chains (1260 particles each), 5 magic floors
// (174) and 5 light spheres (644) within 40 units of the player, one logic step of every effect,
// their queueing and the headless device's scene pass. In the same run and in turn: the empty
// frame, the same scene with the player 200 units away, where every effect is culled (the cost
// of culling alone), and the decorated frame without the scene pass (the effects' own step and
// queueing; the headless device copies its whole state for each recorded draw, which weighs
// on the full frame). Light spheres that end are made again. Reported in this thread's CPU
// time as medians in ms and as shares of a 16.7 ms frame; no goal gates these figures.
#include "3dlib/renderer.h"
#include "effect/effect.h"
#include "effect/effectmgr.h"
#include "effecttownscene.h"
#include "framecost.h"
#include "support/headlessrenderer.h"
#include "syntheticframe.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrames = 200;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kEach = 5;
constexpr float kFarAway = 200.0f;

// The decorated place: the player at the origin, the camera on it, the hosts, the pools, the
// program's registry and the fifteen decorations around the player.
class DecoratedPlace : public EffectTownScene {
public:
    DecoratedPlace()
    {
        m_player = static_cast<SceneActor*>(m_world.Player());
        for (int i = 0; i < kEach; ++i) {
            Make(1024, i);
            Make(1025, i);
        }
        m_spheres.resize(kEach);
        MakeSpheres();
    }

    // One step and one drawing pass of every decoration; the player stands far away for the
    // culled frame. False when the scene has lost its decorations.
    bool Step(bool culled)
    {
        MakeSpheres();
        if (m_player) {
            m_player->m_pos = { culled ? kFarAway : 0.0f, 0, 0 };
        }
        m_mgr.ProcessEffects();
        m_mgr.RenderEffects();
        return m_mgr.LiveCount() == std::size_t(3 * kEach);
    }

private:
    CEffect* Make(int effectId, int index)
    {
        const float x = float(index - kEach / 2) * 16.0f;
        const float z = float(effectId % 3) * 12.0f - 12.0f;
        return m_mgr.CreateEffect(0, effectId, x, 0, z);
    }
    void MakeSpheres()
    {
        for (std::size_t i = 0; i < m_spheres.size(); ++i) {
            if (!m_mgr.Resolve(m_spheres[i])) {
                const CEffect* sphere = Make(1197 + int(i % 3), int(i));
                m_spheres[i] = sphere ? sphere->m_serial : 0;
            }
        }
    }

    SceneActor* m_player = nullptr;
    std::vector<std::uint64_t> m_spheres;
};

void PlacedDecorationFrameCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        DecoratedPlace place;
        std::vector<double> decorated;
        std::vector<double> empty;
        std::vector<double> culled;
        std::vector<double> effectsOnly;
        bool succeeded = true;
        // 0 the decorated frame, 1 the empty one, 2 the culled one, 3 the decorated one without
        // the scene pass; the order turns each time, since a later frame of a round tends to
        // run slower on a busy machine.
        constexpr int kKinds = 4;
        const auto timed = [&](int which) {
            const double start = ThreadSeconds();
            if (which != 1) {
                succeeded = place.Step(which == 2) && succeeded;
            }
            if (which == 3) {
                const double ms = 1000.0 * (ThreadSeconds() - start);
                headless.renderer->ResetLists();
                return ms;
            }
            headless.renderer->DrawScene();
            return 1000.0 * (ThreadSeconds() - start);
        };
        int first = 0;
        std::array<bench::CFrameCost, kKinds> costs;
        for (auto _ : state) {
            std::array<double, kKinds> ms {};
            for (int n = 0; n < kKinds; ++n) {
                const int which = (first + n) % kKinds;
                costs[std::size_t(which)].Measure(
                    g_3dDevice.Device(), [&] { ms[std::size_t(which)] = timed(which); });
            }
            first = (first + 1) % kKinds;
            decorated.push_back(ms[0]);
            empty.push_back(ms[1]);
            culled.push_back(ms[2]);
            effectsOnly.push_back(ms[3]);
            state.SetIterationTime(ms[0] / 1000.0);
        }
        if (!succeeded) {
            state.SkipWithError("the decorations did not stay");
        } else {
            state.counters["median_ms"] = bench::Median(decorated);
            state.counters["empty_median_ms"] = bench::Median(empty);
            state.counters["culled_median_ms"] = bench::Median(culled);
            state.counters["effects_only_median_ms"] = bench::Median(effectsOnly);
            state.counters["effects_only_share_of_16.7ms"] = bench::Median(effectsOnly) / kFrameBudgetMs;
            state.counters["share_of_16.7ms"] = bench::Median(decorated) / kFrameBudgetMs;
            state.counters["culled_share_of_16.7ms"] = bench::Median(culled) / kFrameBudgetMs;
            costs[0].Report(state, "");
            costs[1].Report(state, "empty_");
            costs[2].Report(state, "culled_");
        }
    }
    CloseHeadlessRenderer(headless.renderer);
}

} // namespace

BENCHMARK(PlacedDecorationFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
