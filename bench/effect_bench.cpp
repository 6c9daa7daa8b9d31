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
// ClipPlayback: 300 scripted effects on 300 actors, each playing a clip of 20 drawn layers
// whose keys morph every frame: one logic step of every clip and one drawing pass (6,000
// quads queued), then the headless device's scene pass, against queueing the same 6,000 quads
// with their vertices already made, straight through the renderer, and the same scene pass.
// Goal: at most 3 times the reference and under 2 ms, this thread's CPU time.
#include "3dlib/ezeffectres.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "actor/gameactor.h"
#include "benchactorhost.h"
#include "effect/effectprim.h"
#include "effect/primmaster.h"
#include "effect/qeneffect.h"
#include "pairedratio.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/headlessrenderer.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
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

constexpr int kClipEffects = 300;
constexpr int kDrawnLayers = 20;
constexpr float kSpread = 40;

// An actor that stands still, the master of one effect.
class StandingActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

bool GetEffectImage(std::string_view, STexImage& out)
{
    static const std::vector<std::uint32_t> pixels(32 * 32, 0xFF8040C0u);
    out = { 32, 32, pixels.data(), false, nullptr };
    return true;
}

void ReleaseEffectImage(const STexImage&) { }

// A clip of one undrawn layer and 20 drawn ones, each a base key and a morph key at frame 0
// (so every frame adds the morph) and a last key far away, over four animated textures.
std::string MorphingClip()
{
    StrWriter clip;
    for (int layer = 0; layer <= kDrawnLayers; ++layer) {
        SStrKeyFrame base;
        base.x = 320 + float(layer);
        base.y = 240;
        const float corners[4] = { -16, 16, 16, -16 };
        std::copy(std::begin(corners), std::end(corners), base.cornerX);
        const float rows[4] = { -16, -16, 16, 16 };
        std::copy(std::begin(rows), std::end(rows), base.cornerY);
        const float uv[4] = { 0, 0, 1, 1 };
        std::copy(std::begin(uv), std::end(uv), base.uv);
        const float colour[4] = { 255, 200, 100, 200 };
        std::copy(std::begin(colour), std::end(colour), base.colour);
        base.sourceBlend = 5;
        base.destinationBlend = 2;
        SStrKeyFrame morph;
        morph.kind = 1;
        morph.x = 0.01f;
        morph.angle = 0.5f;
        morph.textureAnimMode = 3;
        morph.textureAnimSpeed = 0.25f;
        SStrKeyFrame last;
        last.frame = 1000000;
        clip.Layer({ "a", "b", "c", "d" }, { base, morph, last });
    }
    const std::vector<std::uint8_t> bytes = clip.Build();
    return { bytes.begin(), bytes.end() };
}

// A quad as the clip drawing made it: vertices, texture and blend states.
struct SPreparedQuad {
    std::array<D3DTLVERTEX, 4> quad {};
    CTexture* texture = nullptr;
    std::uint32_t srcBlend = 0;
    std::uint32_t destBlend = 0;
    std::uint32_t stageMode = 0;
};

// The busy scene: the world, its actors and effects, the clip on the disk and the textures in
// memory, on the headless renderer.
class CClipScene {
public:
    CClipScene()
        : m_headless(MakeHeadlessRenderer(bench::kWidth, bench::kHeight))
    {
        if (!m_headless.renderer) {
            return;
        }
        m_root.WriteFile("data/texture/effect/bench.str", MorphingClip());
        InstanceCResMgr().RegisterType("str", "texture\\effect\\", PrototypeOf<CEZeffectRes>());
        CTexMgr::SetHooks({ &GetEffectImage, &ReleaseEffectImage, nullptr });
        m_host.world = &m_world;
        SetActorHost(&m_host);
        g_clientState.m_isEffectOn = 1;
        m_view.MakeTranslation(0, 0, 300);
        for (int i = 0; i < kClipEffects; ++i) {
            auto* actor = static_cast<CGameActor*>(m_world.AddActor(std::make_unique<StandingActor>()));
            actor->m_pos = { float(i % 20) * kSpread - 400, 0, float(i / 20) * kSpread - 300 };
            auto effect = std::make_unique<CQenEffect>();
            effect->InitEffect(actor, 0, 0, 0, 0);
            effect->LoadStrClip("bench.str");
            effect->m_strAnchor = { float(i % 20) * 40, float(i / 20) * 40 };
            m_effects.push_back(static_cast<CQenEffect*>(m_world.AddObject(std::move(effect))));
        }
        m_ready = m_effects.back()->m_strClip != nullptr;
    }
    ~CClipScene()
    {
        m_world.ClearObjects();
        SetActorHost(nullptr);
        g_clientState.m_isEffectOn = 0;
        g_Renderer = nullptr;
        m_headless.renderer.reset();
        // The clip gives its textures back before the texture manager lets them go.
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        g_3dDevice.ReleaseAll();
        g_3dDevice.SetDeviceFactory(nullptr);
    }

    bool Ready() const { return m_ready; }

    // Steps every clip once and queues its layers; false when a quad went missing.
    bool PlayAndQueue()
    {
        for (CQenEffect* effect : m_effects) {
            effect->StepStrLayer(0, 0, 0);
            ++effect->m_frameCount;
        }
        m_world.RenderObjects(m_view);
        return Queued() == std::size_t(kClipEffects * kDrawnLayers);
    }

    // The quads of one drawing pass, kept as made.
    std::vector<SPreparedQuad> Snapshot() const
    {
        std::vector<SPreparedQuad> quads;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            for (std::size_t i = 0; i < Renderer().QueuedCount(RenderList(list)); ++i) {
                const auto* quad = static_cast<const SQuadPrim*>(Renderer().QueuedEntry(RenderList(list), i));
                SPreparedQuad& made = quads.emplace_back();
                std::copy(std::begin(quad->quad), std::end(quad->quad), made.quad.begin());
                made.texture = quad->texture;
                made.srcBlend = quad->srcBlend;
                made.destBlend = quad->destBlend;
                made.stageMode = quad->stageMode;
            }
        }
        return quads;
    }

    // Queues prepared quads straight through the renderer.
    static void Queue(const std::vector<SPreparedQuad>& quads)
    {
        for (const SPreparedQuad& made : quads) {
            SQuadPrim* quad = g_Renderer->BorrowQuadPrimitive();
            std::copy(made.quad.begin(), made.quad.end(), quad->quad);
            quad->texture = made.texture;
            quad->srcBlend = made.srcBlend;
            quad->destBlend = made.destBlend;
            quad->stageMode = made.stageMode;
            g_Renderer->AddPrimitive(quad, 5);
        }
    }

    CRenderer& Renderer() const { return *m_headless.renderer; }

private:
    std::size_t Queued() const
    {
        std::size_t count = 0;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            count += Renderer().QueuedCount(RenderList(list));
        }
        return count;
    }

    TempInstallRoot m_root;
    SHeadlessRenderer m_headless;
    BenchActorHost m_host;
    CWorld m_world;
    CMatrix m_view;
    std::vector<CQenEffect*> m_effects;
    bool m_ready = false;
};

void ClipPlayback(benchmark::State& state)
{
    CClipScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no headless device or no clip");
        return;
    }
    if (!scene.PlayAndQueue()) {
        state.SkipWithError("the clips queued the wrong number of quads");
        return;
    }
    const std::vector<SPreparedQuad> prepared = scene.Snapshot();
    scene.Renderer().ResetLists();
    CPairedRatio::Run(
        state,
        [&] {
            const bool queued = scene.PlayAndQueue();
            scene.Renderer().ResetLists();
            return queued;
        },
        [&] {
            CClipScene::Queue(prepared);
            scene.Renderer().ResetLists();
        });
}

} // namespace

BENCHMARK(ClipPlayback)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveLaunchFrameGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveLaunchFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
