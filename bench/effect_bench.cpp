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
//
// ClipScene*: 300 live clip effects (an 8-layer clip of 30 keys a layer, endless) within 100
// units of the player plus 100 hat effects on 100 actors; one frame is the manager's logic
// step, its drawing and the scene drawing. The reference is the same frame without effects.
// ClipSceneOptionOff* runs the effects with the effect display option off; HatEffectsCpu
// the 100 hat effects alone, whose steps ask the data scripts for their head offsets.
#include "3dlib/ezeffectres.h"
#include "actor/gameactor.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "effect/effectprim.h"
#include "effect/primmaster.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/headlessrenderer.h"
#include "support/mainluascope.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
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
        state.SkipWithError("the frame did not do its work");
        return;
    }
    state.counters["median_ms"] = bench::Median(ours);
    state.counters["p99_ms"] = Percentile(ours, 0.99);
    state.counters["reference_median_ms"] = bench::Median(reference);
    state.counters["reference_p99_ms"] = Percentile(reference, 0.99);
    state.counters["effects_median_ms"] = bench::Median(differences);
    state.counters["effects_share_of_16.7ms"] = bench::Median(differences) / kFrameBudgetMs;
}

// An actor of the clip scene that stands where it is put.
class SceneActor final : public CGameActor {
public:
    SceneActor(std::uint32_t id, std::array<float, 3> position)
    {
        m_gid = id;
        m_pos = position;
    }
    bool OnProcess() override { return true; }
};

constexpr int kClipEffects = 300;
constexpr int kHatEffects = 100;
constexpr int kClipLayers = 8;
constexpr int kClipKeys = 30;
constexpr std::uint32_t kScenePlayerId = 2000001;

// The scene clip: every layer a run of 30 keys, absolute and delta by turns, over 120 frames.
StrWriter SceneClip()
{
    StrWriter clip;
    clip.Header(60, 120);
    for (int layer = 0; layer < kClipLayers; ++layer) {
        std::vector<SStrKeyFrame> keys;
        for (int k = 0; k < kClipKeys; ++k) {
            SStrKeyFrame key;
            key.frame = k * 4;
            key.kind = k % 2;
            key.x = 320 + float(layer * 3);
            key.y = 240;
            key.uv[2] = key.uv[3] = 1;
            key.cornerX[0] = key.cornerX[2] = -20;
            key.cornerX[1] = key.cornerX[3] = 20;
            key.cornerY[0] = key.cornerY[1] = -20;
            key.cornerY[2] = key.cornerY[3] = 20;
            key.colour[0] = key.colour[1] = key.colour[2] = key.colour[3] = key.kind == 0 ? 200.0f : 0.5f;
            key.angle = key.kind == 0 ? 0.0f : 4.0f;
            key.textureAnimMode = 3;
            key.textureAnimSpeed = 0.5f;
            keys.push_back(key);
        }
        clip.Layer({ "a", "b", "c" }, keys);
    }
    return clip;
}

// The clip scene: its world, camera, hosts, data scripts, pools and manager, with the clip
// effects and the hat effects made and filed.
class ClipScene {
public:
    ClipScene(bool clips, bool hats)
    {
        const std::vector<std::uint8_t> bytes = SceneClip().Build();
        const std::string text(bytes.begin(), bytes.end());
        m_root.WriteFile("data/texture/effect/red_cross.str", text);
        m_root.WriteFile("data/texture/effect/hat.str", text);
        InstanceCResMgr().RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
        g_clientState.m_accountId = std::int32_t(kScenePlayerId);
        g_clientState.m_isEffectOn = 1;
        SetWorldObjectFactory(
            { [] { return std::make_unique<SceneActor>(kScenePlayerId, std::array<float, 3> {}); }, {}, {} });
        m_world.CreatePlayer();
        m_view.Reset();
        m_view.SetWorld(&m_world);
        m_view.Update();
        m_host.world = &m_world;
        m_host.view = &m_view;
        SetActorHost(&m_host);
        SetEffectHost(&m_host);
        m_lua.Run("function GetTableSizeForC(name) return 1 end "
                  "function GetHatEfResName(i) return 'hat.str' end "
                  "function GetHatEfPos(i) return 2 end "
                  "function GetHatEfPosX(i) return 0.5 end "
                  "function IsIgnoredRidingState(i) return false end "
                  "function IsAdjustSizeWhenShrinkState(i) return false end "
                  "function IsAdjustPositionWhenShrinkState(i) return false end "
                  "function IsRenderBeforeCharacter(i) return false end "
                  "function IsForceRenderEffect(id) return false end");
        CEffectMemoryMgr::CreateInstance();
        m_mgr.RegisterEffects(EffectRegistryRows());
        g_EffectMgr = &m_mgr;
        std::mt19937 random(5);
        std::uniform_real_distribution<float> offset(-60, 60);
        for (int i = 0; clips && i < kClipEffects; ++i) {
            m_mgr.CreateEffect(0, 998, offset(random), 0, offset(random));
        }
        for (int i = 0; hats && i < kHatEffects; ++i) {
            const auto id = std::uint32_t(1000 + i);
            m_world.AddActor(std::make_unique<SceneActor>(id, std::array<float, 3> { offset(random), 0, offset(random) }));
            m_mgr.CreateEffect(std::int32_t(id), 1659, 0, 0, 0);
        }
    }
    ~ClipScene()
    {
        m_mgr.RemoveAllEffects();
        g_EffectMgr = nullptr;
        CEffectMemoryMgr::DestroyInstance();
        InstanceCResMgr().UnloadAll();
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        m_world.ClearObjects();
        SetWorldObjectFactory({});
        g_clientState.m_accountId = 0;
        g_clientState.m_isEffectOn = 0;
    }
    ClipScene(const ClipScene&) = delete;
    ClipScene& operator=(const ClipScene&) = delete;

    bool Live() const { return m_mgr.LiveCount() > 0; }
    void Step()
    {
        m_mgr.ProcessEffects();
        m_mgr.RenderEffects();
    }

private:
    TempInstallRoot m_root;
    MainLuaScope m_lua;
    CWorld m_world;
    CView m_view { 7 };
    FakeEffectHost m_host;
    CEffectMgr m_mgr;
};

// The clip scene's frames against empty ones on the headless device.
void RunClipSceneCpu(benchmark::State& state, bool clips, bool hats, bool optionOn)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        ClipScene scene(clips, hats);
        g_clientState.m_isEffectOn = optionOn ? 1 : 0;
        RunPairedFrames(state, [&](bool withEffects) {
            if (withEffects) {
                scene.Step();
            }
            headless.renderer->DrawScene();
            return scene.Live();
        });
    }
    g_Renderer = nullptr;
    headless.renderer.reset();
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

void ClipSceneCpu(benchmark::State& state)
{
    RunClipSceneCpu(state, true, true, true);
}

void ClipSceneOptionOffCpu(benchmark::State& state)
{
    RunClipSceneCpu(state, true, true, false);
}

void HatEffectsCpu(benchmark::State& state)
{
    RunClipSceneCpu(state, false, true, true);
}

// The same on the OpenGL device, each frame finished before the clock stops.
void RunClipSceneGl(benchmark::State& state, bool optionOn)
{
    bench::RendererScene gl;
    if (!gl.Ready()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    g_Renderer = &gl.Renderer();
    {
        ClipScene scene(true, true);
        g_clientState.m_isEffectOn = optionOn ? 1 : 0;
        RunPairedFrames(state, [&](bool withEffects) {
            gl.Frame([&] {
                if (withEffects) {
                    scene.Step();
                }
            });
            return scene.Live();
        });
    }
    g_Renderer = nullptr;
}

void ClipSceneGl(benchmark::State& state)
{
    RunClipSceneGl(state, true);
}

void ClipSceneOptionOffGl(benchmark::State& state)
{
    RunClipSceneGl(state, false);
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
BENCHMARK(ClipSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneOptionOffCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HatEffectsCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneOptionOffGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
