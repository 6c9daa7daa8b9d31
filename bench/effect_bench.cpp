// The effects' share of a frame. One frame is the world's logic step of the effect objects,
// their queueing (each object's Render) and the scene drawing, finished before the clock
// stops. Each case runs 100 frames and reports the median and the 99th percentile in ms, the
// same frame without effects in the same run, and the difference as a share of a 16.7 ms
// frame. No goal gates these figures.
//
// PrimitiveLaunchFrameGl: 100 effect primitives (about 65 KB each, most of it their triangle
// records) launched into the world and deleted by its step within one frame, over the
// renderer benchmark's synthetic 800 x 600 frame on the OpenGL device of an offscreen window.
//
// PrimitiveLaunchFrameCpu: the same on the headless device, which draws nothing: the CPU side
// alone.
#include "effect/effectprim.h"
#include "effect/primmaster.h"
#include "support/headlessrenderer.h"
#include "syntheticframe.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPrimitivesPerFrame = 100;
constexpr int kFrames = 100;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// A scripted effect that stands still and forgets its primitives.
class BenchMaster final : public IPrimMaster {
public:
    std::array<float, 3> Position() const override { return { 10, 0, 10 }; }
    CGameObject* Owner() const override { return nullptr; }
    std::array<float, 2> ScreenAnchor() const override { return {}; }
    int EffectId() const override { return 1; }
    int FrameCounter() const override { return 0; }
    int Duration() const override { return 1000; }
    std::array<float, 3> TrackedPoint() const override { return {}; }
    void SetTrackedPoint(const std::array<float, 3>&) override { }
    std::uint32_t TrackedPointId(int) const override { return 0; }
    void SetGroundHit() override { }
    SColorOverride ColorOverride() const override { return {}; }
    bool IsForceRender() const override { return false; }
    void OnPrimitiveGone(CEffectPrim&) override { ++gone; }

    int gone = 0;
};

// The world's part of a frame, with or without the launches; false when a primitive outlived
// its one step.
struct SEffectWorld {
    bool Step(bool launch)
    {
        if (launch) {
            for (int i = 0; i < kPrimitivesPerFrame; ++i) {
                auto prim = std::make_unique<CEffectPrim>();
                prim->Init(&master, 17, 0, 0, 0);
                prim->m_duration = 0; // ends at its first step
                world.AddObject(std::move(prim));
            }
        }
        const int goneBefore = master.gone;
        world.OnProcess();
        world.RenderObjects(view);
        return !launch || master.gone - goneBefore == kPrimitivesPerFrame;
    }

    BenchMaster master;
    CWorld world;
    CMatrix view;
};

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * share))];
}

// Times `frame(withEffects)` against `frame(false)`, alternating, and reports both.
void RunPairedFrames(benchmark::State& state, const std::function<bool(bool)>& frame)
{
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> differences; // paired, so a slow stretch of the machine hits both sides
    bool succeeded = true;
    // The order alternates: the second frame of a pair tends to run slower on a busy machine.
    bool effectsFirst = false;
    const auto timed = [&](bool launch) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        succeeded = frame(launch) && succeeded;
        return bench::MsBetween(start, SDL_GetPerformanceCounter());
    };
    for (auto _ : state) {
        double withEffects = 0;
        double without = 0;
        if (effectsFirst) {
            withEffects = timed(true);
            without = timed(false);
        } else {
            without = timed(false);
            withEffects = timed(true);
        }
        effectsFirst = !effectsFirst;
        ours.push_back(withEffects);
        reference.push_back(without);
        differences.push_back(withEffects - without);
        state.SetIterationTime(withEffects / 1000.0);
    }
    if (!succeeded) {
        state.SkipWithError("a primitive outlived its step");
        return;
    }
    state.counters["median_ms"] = bench::Median(ours);
    state.counters["p99_ms"] = Percentile(ours, 0.99);
    state.counters["reference_median_ms"] = bench::Median(reference);
    state.counters["reference_p99_ms"] = Percentile(reference, 0.99);
    state.counters["effects_median_ms"] = bench::Median(differences);
    state.counters["effects_share_of_16.7ms"] = bench::Median(differences) / kFrameBudgetMs;
}

void PrimitiveLaunchFrameGl(benchmark::State& state)
{
    bench::RendererScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    SEffectWorld effects;
    RunPairedFrames(state, [&](bool launch) {
        bool stepped = true;
        scene.Frame([&] { stepped = effects.Step(launch); });
        return stepped;
    });
}

void PrimitiveLaunchFrameCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    SEffectWorld effects;
    RunPairedFrames(state, [&](bool launch) {
        const bool stepped = effects.Step(launch);
        headless.renderer->DrawScene();
        return stepped;
    });
    g_Renderer = nullptr;
    headless.renderer.reset();
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

} // namespace

BENCHMARK(PrimitiveLaunchFrameGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveLaunchFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
