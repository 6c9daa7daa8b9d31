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
// SpriteTrailFrameCpu: 100 free-flying sprite primitives (kind 5) with trails of 10 instance
// records, stepped and drawn (1,000 sprite quads a frame) on the headless device, against the
// same 1,000 quads queued directly and the empty frame, in this thread's CPU time.
//
// PrimitiveSceneCpu: a standing scene of 100 ring primitives (kind 23, four full bands: 160
// triangle records each), 50 shields (kind 61, 180 quads each) and 100 sprite trails (kind 5
// with 10 instance records), one logic step and one Render of every primitive and the scene
// drawing on the headless device, in this thread's CPU time. In the same run and in turn: the
// very triangles that frame produced queued directly (the cost of the renderer alone), and the
// empty frame. Reported as medians in ms and the primitives' own share (scene less direct) of
// a 16.7 ms frame.
//
// PrimitiveSceneGl: the same scene drawn on the OpenGL device of an offscreen window and
// finished with glFinish, in wall time.
//
// ArcGlowSceneCpu and ArcGlowSceneGl: the same frame for 300 primitives of the heaviest tube,
// dome, glow and band kinds (75 each of kind 100 type 3 with histories of 20, kind 104 with a
// span of 360, kind 130 and kind 166; four live parts each).
#include "characterbenchscene.h"
#include "effect/effectprim.h"
#include "effect/primmaster.h"
#include "effect/spriteclipquads.h"
#include "support/headlessrenderer.h"
#include "syntheticframe.h"
#include "threadtime.h"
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

constexpr int kSpritePrimitives = 100;
constexpr int kTrailRecords = 10;

// The sprite primitives of SpriteTrailFrameCpu, spread over the screen, and the quads their
// trails queue, captured once for the direct reference.
struct SSpriteTrails {
    explicit SSpriteTrails(CharacterLayerFiles& files)
    {
        // The placeholder every render object takes at its construction, then the sprite.
        const std::string placeholder = "NPC\\" + g_clientState.GetJobName(46, 0);
        files.WriteSprite(placeholder + ".spr", CharacterLayerFiles::RowSprite(4, 4));
        files.WriteSprite(placeholder + ".act", CharacterLayerFiles::TaggedAction(1, 1, 46));
        files.WriteSprite("benchfx.spr", CharacterLayerFiles::RowSprite(32, 32));
        files.WriteSprite("benchfx.act", CharacterLayerFiles::TaggedAction(1, 4, 1));
        view.MakeTranslation(0, 0, 400);
        for (int i = 0; i < kSpritePrimitives; ++i) {
            auto prim = std::make_unique<CEffectPrim>();
            prim->Init(&master, 5, 0, 0, 0);
            prim->SetSprName("benchfx.spr");
            prim->SetActName("benchfx.act");
            prim->m_duration = 1 << 30;
            prim->m_flags = 0x1; // flies along its heading from the start
            prim->m_speed = 0.05f;
            prim->m_baseOffset = { float(i % 10) * 8 - 40, float(i / 10) * 5 - 25, 0 };
            prim->m_instanceCount = kTrailRecords;
            prim->OnProcess();
            prim->SetupInstances();
            prims.push_back(std::move(prim));
        }
        for (const auto& prim : prims) {
            for (int r = 0; r < kTrailRecords; ++r) {
                const SPrimInstance& instance = prim->m_instances[std::size_t(r)];
                ForEachSpriteClipQuad(*prim, instance, view,
                    [&](SSpriteQuad& quad, const CSprClip&, const std::uint32_t* palette) {
                        quad.color = instance.color;
                        quads.push_back({ quad, palette });
                    });
            }
        }
    }

    // Steps and draws every primitive; false when one ended.
    bool StepAndDraw()
    {
        bool alive = true;
        for (const auto& prim : prims) {
            alive = prim->OnProcess() && alive;
            prim->Render(view);
        }
        return alive;
    }

    void QueueDirectly() const
    {
        for (const auto& [quad, palette] : quads) {
            prims.front()->DrawSpriteQuad(quad, palette, 1, 0, 0);
        }
    }

    BenchMaster master;
    CMatrix view;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    std::vector<std::pair<SSpriteQuad, const std::uint32_t*>> quads;
};

void SpriteTrailFrameCpu(benchmark::State& state)
{
    SCharacterBenchScene scene;
    if (!OpenCharacterBenchScene(scene, bench::kWidth, bench::kHeight, nullptr)) {
        state.SkipWithError("no headless device or layer state");
        return;
    }
    {
        SSpriteTrails trails(*scene.files);
        if (trails.quads.size() != std::size_t(kSpritePrimitives * kTrailRecords)) {
            state.SkipWithError("the trails do not lie on the screen");
        } else {
            std::vector<double> sprites;
            std::vector<double> direct;
            std::vector<double> empty;
            bool alive = true;
            const auto timed = [&](const std::function<void()>& queue) {
                const double start = ThreadMs();
                queue();
                g_Renderer->DrawScene();
                return ThreadMs() - start;
            };
            int turn = 0;
            for (auto _ : state) {
                // The order turns so that none of the three always runs first.
                for (int k = 0; k < 3; ++k) {
                    switch ((turn + k) % 3) {
                    case 0: sprites.push_back(timed([&] { alive = trails.StepAndDraw() && alive; })); break;
                    case 1: direct.push_back(timed([&] { trails.QueueDirectly(); })); break;
                    default: empty.push_back(timed([] { })); break;
                    }
                }
                ++turn;
                state.SetIterationTime(sprites.back() / 1000.0);
            }
            if (!alive) {
                state.SkipWithError("a sprite primitive ended");
            }
            const double emptyMs = bench::Median(empty);
            state.counters["median_ms"] = bench::Median(sprites);
            state.counters["direct_median_ms"] = bench::Median(direct);
            state.counters["empty_median_ms"] = emptyMs;
            state.counters["sprites_share_of_16.7ms"] = (bench::Median(sprites) - emptyMs) / kFrameBudgetMs;
            state.counters["direct_share_of_16.7ms"] = (bench::Median(direct) - emptyMs) / kFrameBudgetMs;
        }
    }
    CloseCharacterLayerState();
    g_Renderer = nullptr;
    scene.renderer.reset();
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

// The standing scene: every primitive textured, aimed into the view, living far past the run.
struct SPrimitiveScene {
    static constexpr int kRings = 100;
    static constexpr int kShields = 50;
    static constexpr int kTrails = 100;
    static constexpr int kTrailRecords = 10;

    using Populate = void (*)(SPrimitiveScene&, CTexture*);

    SPrimitiveScene(CTexture* texture, Populate populate)
    {
        view.MakeTranslation(0, 0, 100);
        populate(*this, texture);
    }

    static void PopulateStanding(SPrimitiveScene& scene, CTexture* texture) { scene.AddStanding(texture); }
    static void PopulateArcsAndGlows(SPrimitiveScene& scene, CTexture* texture) { scene.AddArcsAndGlows(texture); }

    void AddStanding(CTexture* texture)
    {
        for (int i = 0; i < kRings; ++i) {
            CEffectPrim& ring = Add(23, float(i % 10) - 5.0f, texture);
            for (auto& part : ring.m_part) {
                part.state = 1;
                part.spin = 360;
                part.param = 3;
                part.size = 1;
                part.alpha = 120;
                part.params.fill(2);
            }
        }
        for (int i = 0; i < kShields; ++i) {
            CEffectPrim& shield = Add(61, float(i % 10) - 5.0f, texture);
            for (auto& part : shield.m_part) {
                part.state = 1;
                part.size = 4;
                part.alpha = 100;
            }
        }
        for (int i = 0; i < kTrails; ++i) {
            CEffectPrim& trail = Add(5, float(i % 10) - 5.0f, texture);
            trail.m_instanceCount = kTrailRecords;
            trail.SetupInstances();
        }
    }

    static constexpr int kArcGlowsPerKind = 75;

    void AddArcsAndGlows(CTexture* texture)
    {
        for (int i = 0; i < kArcGlowsPerKind; ++i) {
            const float dx = float(i % 10) - 5.0f;
            CEffectPrim& tube = Add(100, dx, texture);
            CEffectPrim& dome = Add(104, dx, texture);
            CEffectPrim& glows = Add(130, dx, texture);
            CEffectPrim& band = Add(166, dx, texture);
            for (int k = 0; k < kPrimPartCount; ++k) {
                SPrimPart& arc = tube.m_part[std::size_t(k)];
                arc.state = 1;
                arc.yaw = 3;
                arc.size = 1;
                arc.param = 8;
                arc.shortParam = std::int16_t(90 * k);
                arc.age = 1;
                arc.alpha = 30000; // fades by 5 a step: still drawn at full alpha through the run
                arc.quad.p[1] = { 1, 20, 0 };
                for (std::size_t j = 0; j <= 20; ++j) {
                    arc.params[j] = float(180 - 9 * int(j));
                }
                SPrimPart& cap = dome.m_part[std::size_t(k)];
                cap.state = 1;
                cap.spin = 360;
                cap.param = 6;
                cap.alpha = 100;
                SPrimPart& glow = glows.m_part[std::size_t(k)];
                glow.state = 1;
                glow.param = 1;
                glow.bytes[11] = glow.bytes[12] = glow.bytes[13] = glow.bytes[14] = 60;
                SPrimPart& strip = band.m_part[std::size_t(k)];
                strip.state = 1;
                strip.alpha = 100;
                strip.param = 4;
                strip.shortParam = std::int16_t(90 * k);
                strip.params[2] = 0.05f;
            }
        }
    }

    CEffectPrim& Add(int kind, float dx, CTexture* texture)
    {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&master, kind, dx, 0, 0);
        prim->SetTextures({ texture, texture });
        prim->m_duration = 1 << 30;
        prims.push_back(std::move(prim));
        return *prims.back();
    }

    // One step and one Render of every primitive; false when one ended.
    bool StepAndQueue()
    {
        bool alive = true;
        for (auto& prim : prims) {
            alive = prim->OnProcess() && alive;
            prim->Render(view);
        }
        return alive;
    }

    // Copies of the records the last frame queued, to queue directly.
    void Snapshot()
    {
        copies.clear();
        for (const auto& prim : prims) {
            for (int i = 0; i < prim->TrianglesUsed(); ++i) {
                copies.push_back({ prim->Triangle(i), std::uint32_t(prim->m_renderFlags) });
            }
        }
    }

    void QueueCopies(CRenderer& renderer)
    {
        for (auto& [triangle, flags] : copies) {
            renderer.AddTriangle(&triangle, flags);
        }
    }

    BenchMaster master;
    CMatrix view;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    std::vector<std::pair<SPrimTriangle, std::uint32_t>> copies;
};

// Times the scene frame, its triangles queued directly and the empty frame in turn, each
// closed by `draw` (the scene drawing and whatever finishes it), on the clock `nowMs`.
void RunPrimitiveScene(benchmark::State& state, CRenderer& renderer, CTexture* texture,
    SPrimitiveScene::Populate populate, const std::function<void()>& draw, const std::function<double()>& nowMs)
{
    SPrimitiveScene scene(texture, populate);
    bool alive = scene.StepAndQueue();
    draw();
    scene.Snapshot();
    std::vector<double> sceneMs;
    std::vector<double> directMs;
    std::vector<double> emptyMs;
    const auto timed = [&](std::vector<double>& into, const std::function<void()>& queue) {
        const double start = nowMs();
        queue();
        draw();
        into.push_back(nowMs() - start);
    };
    for (auto _ : state) {
        timed(emptyMs, [] {});
        timed(directMs, [&] { scene.QueueCopies(renderer); });
        timed(sceneMs, [&] { alive = scene.StepAndQueue() && alive; });
        state.SetIterationTime(sceneMs.back() / 1000.0);
    }
    if (!alive) {
        state.SkipWithError("a primitive of the standing scene ended");
        return;
    }
    const double sceneMedian = bench::Median(sceneMs);
    const double directMedian = bench::Median(directMs);
    const double emptyMedian = bench::Median(emptyMs);
    state.counters["scene_ms"] = sceneMedian;
    state.counters["direct_ms"] = directMedian;
    state.counters["empty_ms"] = emptyMedian;
    state.counters["triangles"] = double(scene.copies.size());
    state.counters["scene_share_of_16.7ms"] = (sceneMedian - emptyMedian) / kFrameBudgetMs;
    state.counters["primitives_share_of_16.7ms"] = (sceneMedian - directMedian) / kFrameBudgetMs;
}

void SceneCpu(benchmark::State& state, SPrimitiveScene::Populate populate)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        CTexture texture { std::unique_ptr<plat::DeviceTexture>() };
        CRenderer& renderer = *headless.renderer;
        RunPrimitiveScene(
            state, renderer, &texture, populate, [&] { renderer.DrawScene(); }, [] { return ThreadMs(); });
    }
    g_Renderer = nullptr;
    headless.renderer.reset();
    g_3dDevice.ReleaseAll();
    g_3dDevice.SetDeviceFactory(nullptr);
}

// The same drawn on the OpenGL device of an offscreen window and finished, in wall time (the
// software rasterizer works in threads of its own).
void SceneGl(benchmark::State& state, SPrimitiveScene::Populate populate)
{
    bench::RendererSetup setup(bench::kWidth, bench::kHeight, false);
    if (!setup.Ready()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    constexpr std::uint32_t kSize = 64;
    auto deviceTexture = setup.m_device.Device()->CreateTexture(kSize, kSize, plat::TexFormat::Argb1555, 1);
    plat::TexLock lock;
    deviceTexture->Lock(0, nullptr, lock);
    const auto texels = bench::TextureTexels(0, kSize);
    std::memcpy(lock.bits, texels.data(), texels.size() * 2);
    deviceTexture->Unlock();
    setup.m_textures.push_back(std::make_unique<CTexture>(std::move(deviceTexture), setup.m_device));
    CRenderer& renderer = *setup.m_renderer;
    // The primitives project and queue through the global renderer.
    g_Renderer = &renderer;
    RunPrimitiveScene(
        state, renderer, setup.m_textures.back().get(), populate,
        [&] {
            setup.MakeCurrent();
            renderer.Clear(true);
            renderer.DrawScene();
            glFinish();
        },
        [] { return bench::MsBetween(0, SDL_GetPerformanceCounter()); });
    g_Renderer = nullptr;
}

void PrimitiveSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateStanding);
}

void PrimitiveSceneGl(benchmark::State& state)
{
    SceneGl(state, &SPrimitiveScene::PopulateStanding);
}

void ArcGlowSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateArcsAndGlows);
}

void ArcGlowSceneGl(benchmark::State& state)
{
    SceneGl(state, &SPrimitiveScene::PopulateArcsAndGlows);
}

} // namespace

BENCHMARK(PrimitiveLaunchFrameGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveLaunchFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpriteTrailFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArcGlowSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArcGlowSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
