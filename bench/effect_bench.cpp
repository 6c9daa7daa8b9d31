// The effects' share of a frame. One frame is the world's logic step of the effect objects,
// their queueing (each object's Render) and the scene drawing, finished before the clock
// stops. Each case runs 100 frames and reports the median and the 99th percentile in ms, the
// same frame without effects in the same run, and the difference as a share of a 16.7 ms
// frame. Beside the times, every case that draws frames gives the device counts and this
// thread's CPU time per frame of each of its scenes. No goal gates these figures.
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
// FacingQuadFrameCpu: 100 drifting-puff primitives (kind 33, four puffs each) and 100 spinning
// cards in the six-layer look (kind 82, look 2), stepped and drawn (1,000 camera-facing quads a
// frame) on the headless device, against the same triangles queued directly and the empty
// frame, in this thread's CPU time.
//
// GlowSpriteFrameCpu: 10 drifting glowing sprites (kind 167), each drawing its 10 instance
// records at the offsets of its 4 parts with 3 clips, a sprite and an outline per clip (2,400
// sprite quads a frame through DrawSpriteQuad and the sprite texture cache), stepped and drawn
// on the headless device, against the same quads queued directly and the empty frame, in this
// thread's CPU time.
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
//
// CrownWallSceneCpu: the same frame for 100 ring walls (kind 121) of four full rings each (160
// triangle records a primitive). CrownStripSceneCpu: 100 crown strips (kind 149) of style 2,
// which draws every segment in two passes (four full rings, 320 records a primitive).
//
// SpiralColumnSceneCpu and LightningArchSceneCpu: the same frame for 100 spiral-column
// primitives (kind 136, four live parts: 255 quads each, the triangle-record ceiling) and for
// 100 lightning-arch primitives (kind 135, four live parts with 20 nodes: 3 random numbers per
// node and frame, a tube and three webs).
//
// MagicCircleFrameCpu: one magic-circle primitive (kind 112, four live parts: 392 ground-cell
// decals a frame) painting through the primitive environment onto a 16 x 16 ground, its step,
// its drawing and the scene pass, against the same 392 decals drawn on the ground directly and
// the empty frame. Its own line: its cost lies in the ground's cell drawing.
//
// ClipPlayback: 300 scripted effects on 300 actors, each playing a clip of 20 drawn layers
// whose keys morph every frame: one logic step of every clip and one drawing pass (6,000
// quads queued), then the headless device's scene pass, against queueing the same 6,000 quads
// with their vertices already made, straight through the renderer, and the same scene pass.
// Goal: at most 3 times the reference and under 2 ms, this thread's CPU time.
//
// ClipScene*: 300 live clip effects (an 8-layer clip of 30 keys a layer, endless) within 100
// units of the player plus 100 hat effects on 100 actors; one frame is the manager's logic
// step, its drawing and the scene drawing. The reference is the same frame without effects.
// AuraTown*: 100 actors each with a level-150 pair (188 particles, 168 textures named per
// frame) and a level-99 aura with its two orb effects, 50 heals and 20 emitters of 40
// particles; the reference AuraTownPlainQuadsCpu draws as many plain quad particles whose
// textures are set once. Both against the empty frame.
// LootAndCrowdCpu: 50 dropped items glowing by grade (66 curtain segments each), 30 renewed
// poison clouds (162 quads each) and 50 actors with coin and soul effects; one frame is the
// manager's logic step and drawing and the scene pass, against the empty frame. Reported in ms
// and as a share of 16.7 ms; no goal.
// ClipSceneOptionOff* runs the effects with the effect display option off; HatEffectsCpu
// the 100 hat effects alone, which ask the data scripts for their head offsets once, when
// they start, and place themselves on their owners' heads in every step.
//
// SnowfallCpu: the snow weather at steady state: the snowfall recipe on an endless effect has
// run 400 logic steps, so about 640 falling flakes (kind 21, two launched a step, 320 steps
// each) are alive. One frame is the recipe's call (its two launches into the world), the
// world's step and drawing of every object, and the scene drawing on the headless device; the
// reference is the same world's frame without the effect and its flakes, in the same run. Also
// reported: the live flakes and the bytes of one primitive.
//
// SkyDriftLaunchCpu: the first frame of the drifting-star weather of id 1115: 160 sky-drift
// calls (40 in each of its four modes) launch 160 drifting primitives (kind 33) round the
// player, then the world's step and drawing of every object and the scene drawing on the
// headless device. The set launched by the frame before loses its effect first and is deleted
// by the step, so the figure bounds the launch frame from above. The reference is the same
// world's frame without the effect, in the same run. Goal (reported, not gated): the launch
// frame's share under a quarter of the 16.7 ms frame.
//
// PotionRainLaunchCpu: one frame of 80 potion-rain calls (80 floating-potion primitives, kind
// 123, round the player) plus the fireworks burst of id 411 (30 glitter primitives, kind 96, and
// 16 primitives of four pops, kind 94), then the world's step and drawing and the scene
// drawing, against the same world without the effect in the same run; the set launched by the
// frame before is deleted by the step, so the figure bounds the launch spike from above.
// PotionRainSteadyCpu: the frames after that launch: the routines' later calls (which launch
// nothing) and the step and drawing of the 126 live primitives, against the same empty world.
// Goal (reported, not gated): the launch frame's share under a quarter of the 16.7 ms frame.
//
// ColdWaterLaunchCpu: one frame of the water column (kind 142, 117 textures) and 40 weather
// particle sets (kind 150) on a cold texture cache: before each such frame (untimed) the last
// set is deleted and the cache emptied, so the frame loads every texture, the hitch players
// see. ColdWaterSteadyCpu: the frames after that launch with the 41 primitives live. Both
// against the same empty world in the same run; goal as above.
//
// BattlefieldGl: 200 player-character masters on a flat map of 100 x 100 attribute cells, each
// running one of 20 scripted ids of mixed shapes (clip-only, particle sprays, ring stacks,
// many routine calls a frame, after-image copies, flag and flash rows), started again whenever
// it ends; one frame is the world's logic step and the drawing of every object inside a frame
// finished on the OpenGL device at 800 x 600, for 600 frames. The reference is the same world
// and masters without effects, in the same run. Goal: effects add at most 4 ms at the 99th
// percentile; the live primitive counts after 300 and after 600 steps are reported to show
// the count stays flat.
#include "3dlib/ezeffectres.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "actor/actoreffecthooks.h"
#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "actor/pc.h"
#include "actor/qeneffectbase.h"
#include "benchactorhost.h"
#include "characterbenchscene.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/effect.h"
#include "effect/effectmemorymgr.h"
#include "effect/effectmgr.h"
#include "effect/primitives/effectprim.h"
#include "effect/primitives/primenv.h"
#include "effect/primitives/primenvadapter.h"
#include "effect/primitives/primmaster.h"
#include "effect/primitives/spriteclipquads.h"
#include "effect/recipes/bubblerings.h"
#include "effect/recipes/driftinglayers.h"
#include "effect/recipes/lightsmotes.h"
#include "effect/recipes/sparksfireworks.h"
#include "effect/recipes/spriteparticles.h"
#include "effect/recipes/swirldebris.h"
#include "effect/recipes/thrownobjects.h"
#include "effect/scripted/qeneffect.h"
#include "effect/scripted/scriptedeffecthooks.h"
#include "framecost.h"
#include "pairedratio.h"
#include "platform/devicetexture.h"
#include "platform/memorytuning.h"
#include "resource/3dattr.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/gndwriter.h"
#include "support/headlessrenderer.h"
#include "support/mainluascope.h"
#include "support/strwriter.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "threadtime.h"
#include "world/3dground15.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include "effect/support/fakeeffecthost.h"
#include "effecttownscene.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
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

// Times `frame(withEffects)` against `frame(false)`, alternating, and reports both.
void RunPairedFrames(
    benchmark::State& state, const std::function<bool(bool)>& frame, const std::function<void()>& beforeEffects = {})
{
    std::vector<double> ours;
    std::vector<double> reference;
    std::vector<double> differences; // paired, so a slow stretch of the machine hits both sides
    bool succeeded = true;
    // The order alternates: the second frame of a pair tends to run slower on a busy machine.
    bool effectsFirst = false;
    bench::CFrameCost oursCost, referenceCost;
    const auto timed = [&](bool launch) {
        if (launch && beforeEffects) {
            beforeEffects();
        }
        const std::uint64_t start = SDL_GetPerformanceCounter();
        (launch ? oursCost : referenceCost).Measure(g_3dDevice.Device(), [&] { succeeded = frame(launch) && succeeded; });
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
    state.counters["p99_ms"] = bench::Percentile(ours, 0.99);
    state.counters["reference_median_ms"] = bench::Median(reference);
    state.counters["reference_p99_ms"] = bench::Percentile(reference, 0.99);
    state.counters["effects_median_ms"] = bench::Median(differences);
    state.counters["effects_share_of_16.7ms"] = bench::Median(differences) / kFrameBudgetMs;
    oursCost.Report(state, "");
    referenceCost.Report(state, "reference_");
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
    CloseHeadlessRenderer(headless.renderer);
}

// Times the effect frame (its steps and queueing) against the same records queued directly and
// the empty frame, each finished by DrawScene, in this thread's CPU time; the order turns so
// that none of the three always runs first. False when an effect frame failed.
bool RunAgainstDirect(benchmark::State& state, const std::function<bool()>& effects,
    const std::function<void()>& direct, const std::string& name)
{
    std::vector<double> ours;
    std::vector<double> queued;
    std::vector<double> empty;
    bool alive = true;
    bench::CFrameCost oursCost, queuedCost, emptyCost;
    const auto timed = [&](bench::CFrameCost& cost, const std::function<void()>& queue) {
        const double start = ThreadMs();
        cost.Measure(g_3dDevice.Device(), [&] {
            queue();
            g_Renderer->DrawScene();
        });
        return ThreadMs() - start;
    };
    int turn = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
            case 0: ours.push_back(timed(oursCost, [&] { alive = effects() && alive; })); break;
            case 1: queued.push_back(timed(queuedCost, direct)); break;
            default: empty.push_back(timed(emptyCost, [] { })); break;
            }
        }
        ++turn;
        state.SetIterationTime(ours.back() / 1000.0);
    }
    const double emptyMs = bench::Median(empty);
    state.counters["median_ms"] = bench::Median(ours);
    state.counters["direct_median_ms"] = bench::Median(queued);
    state.counters["empty_median_ms"] = emptyMs;
    state.counters[name + "_share_of_16.7ms"] = (bench::Median(ours) - emptyMs) / kFrameBudgetMs;
    state.counters["direct_share_of_16.7ms"] = (bench::Median(queued) - emptyMs) / kFrameBudgetMs;
    oursCost.Report(state, "");
    queuedCost.Report(state, "direct_");
    emptyCost.Report(state, "empty_");
    return alive;
}

// Steps and draws every primitive; false when one ended.
bool StepAndDrawAll(const std::vector<std::unique_ptr<CEffectPrim>>& prims, const CMatrix& view)
{
    bool alive = true;
    for (const auto& prim : prims) {
        alive = prim->OnProcess() && alive;
        prim->Render(view);
    }
    return alive;
}

// Queues captured sprite quads straight through one primitive's sprite drawing.
void QueueSpriteQuads(const CEffectPrim& prim, const std::vector<std::pair<SSpriteQuad, const std::uint32_t*>>& quads,
    std::uint32_t renderFlags)
{
    for (const auto& [quad, palette] : quads) {
        prim.DrawSpriteQuad(quad, palette, renderFlags, 0, 0);
    }
}

// Sprite primitives flying along their heading from the start, spread over the screen, and the
// quads one frame of them queues, captured once for the direct reference.
struct SSpritePrims {
    // Writes the placeholder every render object takes at its construction, then the
    // primitives' 32 x 32 sprite with its action.
    SSpritePrims(CharacterLayerFiles& files, const std::vector<std::uint8_t>& action, std::uint32_t renderFlags)
        : renderFlags(renderFlags)
    {
        const std::string placeholder = "NPC\\" + g_clientState.GetJobName(46, 0);
        files.WriteSprite(placeholder + ".spr", CharacterLayerFiles::RowSprite(4, 4));
        files.WriteSprite(placeholder + ".act", CharacterLayerFiles::TaggedAction(1, 1, 46));
        files.WriteSprite("benchfx.spr", CharacterLayerFiles::RowSprite(32, 32));
        files.WriteSprite("benchfx.act", action);
        view.MakeTranslation(0, 0, 400);
    }

    CEffectPrim& Add(int kind, const std::array<float, 3>& offset, int records)
    {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&master, kind, 0, 0, 0);
        prim->SetSprName("benchfx.spr");
        prim->SetActName("benchfx.act");
        prim->m_duration = 1 << 30;
        prim->m_flags = 0x1; // flies along its heading from the start
        prim->m_speed = 0.05f;
        prim->m_baseOffset = offset;
        prim->m_instanceCount = records;
        prims.push_back(std::move(prim));
        return *prims.back();
    }

    // Captures the quads of one record drawn `copies` times.
    void Capture(const CEffectPrim& prim, const SPrimInstance& instance, int copies)
    {
        ForEachSpriteClipQuad(prim, instance, view, [&](SSpriteQuad& quad, const CSprClip&, const std::uint32_t* palette) {
            quad.color = instance.color;
            for (int c = 0; c < copies; ++c) {
                quads.push_back({ quad, palette });
            }
        });
    }

    bool StepAndDraw() { return StepAndDrawAll(prims, view); }
    void QueueDirectly() const { QueueSpriteQuads(*prims.front(), quads, renderFlags); }

    BenchMaster master;
    CMatrix view;
    std::uint32_t renderFlags;
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    std::vector<std::pair<SSpriteQuad, const std::uint32_t*>> quads;
};

// Times a set of sprite primitives (made by `make` on the character scene's files) against its
// captured quads; `expectedQuads` tells that the whole set lies on the screen.
void RunSpriteFrames(benchmark::State& state, const std::function<void(SSpritePrims&)>& make,
    const std::vector<std::uint8_t>& action, std::uint32_t renderFlags, std::size_t expectedQuads,
    const std::string& name)
{
    SCharacterBenchScene scene;
    if (!OpenCharacterBenchScene(scene, bench::kWidth, bench::kHeight, nullptr)) {
        state.SkipWithError("no headless device or layer state");
        return;
    }
    {
        SSpritePrims sprites(*scene.files, action, renderFlags);
        make(sprites);
        if (sprites.quads.size() != expectedQuads) {
            state.SkipWithError("the sprites do not lie on the screen");
        } else if (!RunAgainstDirect(
                       state, [&] { return sprites.StepAndDraw(); }, [&] { sprites.QueueDirectly(); }, name)) {
            state.SkipWithError("a sprite primitive ended");
        }
    }
    CloseCharacterLayerState();
    CloseHeadlessRenderer(scene.renderer);
}

constexpr int kSpritePrimitives = 100;
constexpr int kTrailRecords = 10;

// A hundred sprite primitives, each drawing its trail of ten records.
void SpriteTrailFrameCpu(benchmark::State& state)
{
    const auto make = [](SSpritePrims& sprites) {
        for (int i = 0; i < kSpritePrimitives; ++i) {
            CEffectPrim& prim
                = sprites.Add(5, { float(i % 10) * 8 - 40, float(i / 10) * 5 - 25, 0 }, kTrailRecords);
            prim.OnProcess();
            prim.SetupInstances();
        }
        for (const auto& prim : sprites.prims) {
            for (int r = 0; r < kTrailRecords; ++r) {
                sprites.Capture(*prim, prim->m_instances[std::size_t(r)], 1);
            }
        }
    };
    RunSpriteFrames(state, make, CharacterLayerFiles::TaggedAction(1, 4, 1), 1,
        std::size_t(kSpritePrimitives * kTrailRecords), "sprites");
}

constexpr int kGlowSpritePrimitives = 10;
constexpr int kGlowSpriteRecords = 10;

// Ten glowing sprite primitives, each drawing every part's records (three clips, twice each).
void GlowSpriteFrameCpu(benchmark::State& state)
{
    const auto make = [](SSpritePrims& sprites) {
        for (int i = 0; i < kGlowSpritePrimitives; ++i) {
            CEffectPrim& prim
                = sprites.Add(167, { float(i % 5) * 16 - 40, float(i / 5) * 20 - 10, 0 }, kGlowSpriteRecords);
            for (std::size_t k = 0; k < prim.m_part.size(); ++k) {
                prim.m_part[k].quad.p[0] = { float(k) * 3, 0, 0 };
            }
            prim.OnProcess();
            prim.SetupInstances();
        }
        for (const auto& prim : sprites.prims) {
            for (const SPrimPart& part : prim->m_part) {
                for (int r = 0; r < kGlowSpriteRecords; ++r) {
                    SPrimInstance instance = prim->m_instances[std::size_t(r)];
                    instance.pos = { instance.pos[0] + part.quad.p[0][0], instance.pos[1] + part.quad.p[0][1],
                        instance.pos[2] + part.quad.p[0][2] };
                    sprites.Capture(*prim, instance, 2);
                }
            }
        }
    };
    RunSpriteFrames(state, make,
        CharacterLayerFiles::TaggedAction(
            1, 4, 1, { ActWriter::SClip { -16, -16 }, ActWriter::SClip { -8, -8 }, ActWriter::SClip { 0, 0 } }),
        5, std::size_t(kGlowSpritePrimitives * kPrimPartCount * kGlowSpriteRecords * 3 * 2), "glow_sprites");
}

constexpr int kFacingPrimitives = 100;

// The puffs (spread over the screen) and the cards (at their master) of FacingQuadFrameCpu, and
// copies of the
// the triangles one frame of them queues, for the direct reference.
struct SFacingQuads {
    SFacingQuads()
    {
        view.MakeTranslation(0, 0, 400);
        for (int i = 0; i < kFacingPrimitives; ++i) {
            const float x = float(i % 10) * 30 - 135;
            const float y = float(i / 10) * 20 - 90;
            auto& puffs = Add(33);
            for (std::size_t k = 0; k < puffs.m_part.size(); ++k) {
                SPrimPart& part = puffs.m_part[k];
                part.state = 1;
                part.alpha = 200;
                part.param = 6;
                part.params[7] = 1;     // drifting puffs of the default sub-type
                part.index = 30000;     // held for the whole run
                part.quad.p[0] = { x + float(k) * 4, y, 0 };
            }
            auto& card = Add(82);
            SPrimPart& part = card.m_part[0];
            part.state = 1;
            part.alpha = 150;
            part.param = 6;
            part.bytes[2] = 2; // six additive layers
            part.bytes[4] = 10;
            part.quad.p[2] = { 0, y + 10, 0 };
        }
        StepAndDraw();
        for (const auto& prim : prims) {
            for (int t = 0; t < prim->TrianglesUsed(); ++t) {
                triangles.push_back(prim->Triangle(t));
            }
        }
        g_Renderer->ResetLists();
    }

    CEffectPrim& Add(int kind)
    {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&master, kind, 0, 0, 0);
        prim->m_duration = 1 << 30;
        prim->SetTextures({ texture.get() });
        prims.push_back(std::move(prim));
        return *prims.back();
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

    void QueueDirectly()
    {
        for (auto& triangle : triangles) {
            g_Renderer->AddTriangle(&triangle, 1);
        }
    }

    BenchMaster master;
    CMatrix view;
    std::unique_ptr<CTexture> texture = std::make_unique<CTexture>(std::unique_ptr<plat::DeviceTexture>());
    std::vector<std::unique_ptr<CEffectPrim>> prims;
    std::vector<STriangle> triangles;
};

void FacingQuadFrameCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    BuildTrigTables();
    {
        SFacingQuads quads;
        if (quads.triangles.size() != std::size_t(kFacingPrimitives * (4 + 6) * 2)) {
            state.SkipWithError("the quads were not all drawn");
        } else if (!RunAgainstDirect(
                       state, [&] { return quads.StepAndDraw(); }, [&] { quads.QueueDirectly(); }, "quads")) {
            state.SkipWithError("a primitive ended");
        }
        g_Renderer->ResetLists();
    }
    CloseHeadlessRenderer(headless.renderer);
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
    static void PopulateCrownWalls(SPrimitiveScene& scene, CTexture* texture) { scene.AddCrowns(121, 0, texture); }
    static void PopulateCrownStrips(SPrimitiveScene& scene, CTexture* texture) { scene.AddCrowns(149, 2, texture); }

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

    static constexpr int kCrowns = 100;

    // Ring walls or crown strips of a style: four full rings each, turning and rising.
    void AddCrowns(int kind, int style, CTexture* texture)
    {
        for (int i = 0; i < kCrowns; ++i) {
            CEffectPrim& crown = Add(kind, float(i % 10) - 5.0f, texture);
            for (int k = 0; k < kPrimPartCount; ++k) {
                SPrimPart& part = crown.m_part[std::size_t(k)];
                part.state = 1;
                part.spin = 360;
                part.index = std::int16_t(90 * k);
                part.yaw = std::int16_t(style);
                part.param = float(3 + k);
                part.size = 4;
                part.shortParam = 60;
                part.alpha = 100;
            }
        }
    }

    static void PopulateSpiralColumns(SPrimitiveScene& scene, CTexture* texture) { scene.AddColumns(texture); }
    static void PopulateLightningArches(SPrimitiveScene& scene, CTexture* texture) { scene.AddArches(texture); }

    static constexpr int kColumnsOrArches = 100;

    void AddColumns(CTexture* texture)
    {
        for (int i = 0; i < kColumnsOrArches; ++i) {
            CEffectPrim& column = Add(136, float(i % 10) - 5.0f, texture);
            for (int k = 0; k < kPrimPartCount; ++k) {
                SPrimPart& part = column.m_part[std::size_t(k)];
                part.state = 1;
                part.alpha = 200;
                part.param = 2;
                part.quad.p[0] = { float(4 * k) - 6.0f, 0, 0 };
            }
        }
    }

    void AddArches(CTexture* texture)
    {
        for (int i = 0; i < kColumnsOrArches; ++i) {
            CEffectPrim& arches = Add(135, float(i % 10) - 5.0f, texture);
            for (int k = 0; k < kPrimPartCount; ++k) {
                SPrimPart& arch = arches.m_part[std::size_t(k)];
                arch.state = 1;
                arch.yaw = 1;
                arch.size = 1;
                arch.param = 8;
                arch.age = 1; // the angles below are the ones the first step builds
                arch.alpha = 30000; // fades by 6 a step after 60: still drawn through the run
                arch.shortParam = std::int16_t(90 * k);
                arch.quad.p[1] = { 1, 20, 0 };
                arch.params[0] = 180;
                for (std::size_t j = 1; j <= 20; ++j) {
                    arch.params[j] = float(180 - 9 * (int(j) - 1));
                }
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
    bench::CFrameCost sceneCost, directCost, emptyCost;
    const auto timed = [&](std::vector<double>& into, bench::CFrameCost& cost, const std::function<void()>& queue) {
        const double start = nowMs();
        cost.Measure(g_3dDevice.Device(), [&] {
            queue();
            draw();
        });
        into.push_back(nowMs() - start);
    };
    for (auto _ : state) {
        timed(emptyMs, emptyCost, [] {});
        timed(directMs, directCost, [&] { scene.QueueCopies(renderer); });
        timed(sceneMs, sceneCost, [&] { alive = scene.StepAndQueue() && alive; });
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
    sceneCost.Report(state, "scene_");
    directCost.Report(state, "direct_");
    emptyCost.Report(state, "empty_");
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
    CloseHeadlessRenderer(headless.renderer);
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

constexpr int kSceneClipEffects = 300;
constexpr int kHatEffects = 100;
constexpr int kClipLayers = 8;
constexpr int kClipKeys = 30;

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
        for (int i = 0; clips && i < kSceneClipEffects; ++i) {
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
    CloseHeadlessRenderer(headless.renderer);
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

constexpr int kTownActors = 100;
constexpr int kTownHeals = 50;
constexpr int kTownEmitters = 20;
// The main ids of the level-150 pairs; each sub effect is the next id.
constexpr int kLevel150Pairs[] = { 978, 1022, 1226 };

// The aura town: 100 actors each with a level-150 pair (the three colours in turn, made
// before the level aura, which would refuse the blue pair) and a level aura (200, recoloured
// as its creator does) with its two orb effects, 50 heals made again as they end, and 20 emitters of 40 particles, all
// within 100 units of the player; or, for the reference, as many plain quad particles whose
// textures are set once and which are only drawn.
class AuraTown : public EffectTownScene {
public:
    explicit AuraTown(bool plainQuads)
    {
        for (int i = 0; i < kTownActors; ++i) {
            const auto id = std::uint32_t(1000 + i);
            m_world.AddActor(std::make_unique<SceneActor>(id, Place()));
            const int pair = kLevel150Pairs[std::size_t(i) % std::size(kLevel150Pairs)];
            m_mgr.CreateEffect(std::int32_t(id), pair, 0, 0, 0);
            m_mgr.CreateEffect(std::int32_t(id), pair + 1, 0, 0, 0);
            if (CEffect* aura = m_mgr.CreateEffect(std::int32_t(id), 200, 0, 0, 0)) {
                aura->SetTexture("effect\\번개3.bmp");
                aura->SetColor(80, 80, 255);
            }
            m_mgr.CreateEffect(std::int32_t(id), 976, 0, 0, 0);
            m_mgr.CreateEffect(std::int32_t(id), 977, 0, 0, 0);
        }
        for (int i = 0; i < kTownEmitters; ++i) {
            const std::array<float, 3> at = Place();
            m_mgr.CreateEffect(0, 974, at[0], at[1], at[2]);
        }
        m_heals.resize(kTownHeals);
        MakeHeals();
        if (plainQuads) {
            MakePlainQuads();
        }
    }
    ~AuraTown()
    {
        for (CParticle* particle : m_quads) {
            FreeParticle(particle);
        }
    }

    void Step()
    {
        MakeHeals();
        m_mgr.ProcessEffects();
        m_mgr.RenderEffects();
    }
    void DrawPlainQuads()
    {
        for (CParticle* particle : m_quads) {
            particle->RenderQuad(0, 0, 1, 0, 1, 0, 1);
        }
    }

private:
    void MakeHeals()
    {
        for (std::uint64_t& serial : m_heals) {
            if (!m_mgr.Resolve(serial)) {
                const std::array<float, 3> at = Place();
                const CEffect* heal = m_mgr.CreateEffect(0, 313, at[0], at[1], at[2]);
                serial = heal ? heal->m_serial : 0;
            }
        }
    }
    // One plain particle for each particle of the town's effects after their first 30 steps.
    void MakePlainQuads()
    {
        for (int i = 0; i < 30; ++i) {
            Step();
        }
        const std::size_t count = std::size_t(kTownActors) * (180 + 8 + 68 + 16 + 16) + std::size_t(kTownEmitters) * 40
            + std::size_t(kTownHeals) * (84 + 20);
        for (std::size_t i = 0; i < count; ++i) {
            CParticle* particle = AllocParticle<CParticle>(Place(), 13);
            if (particle) {
                CParticle::ResetCorners(particle->m_corners);
                particle->SetTexture("effect\\ring_blue.tga");
                m_quads.push_back(particle);
            }
        }
    }

    std::vector<std::uint64_t> m_heals;
    std::vector<CParticle*> m_quads;
};

// The town's frames (or the plain quads') against empty ones on the headless device.
void RunAuraTownCpu(benchmark::State& state, bool plainQuads)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        AuraTown town(plainQuads);
        RunPairedFrames(state, [&](bool withEffects) {
            if (withEffects) {
                if (plainQuads) {
                    town.DrawPlainQuads();
                } else {
                    town.Step();
                }
            }
            headless.renderer->DrawScene();
            return town.Live();
        });
        state.counters["live_effects"] = double(town.LiveEffects());
        state.counters["live_scripted_effects"] = double(CQenEffectBase::LiveCount());
        state.counters["live_prims"] = double(CEffectPrim::LiveCount());
    }
    CloseHeadlessRenderer(headless.renderer);
}

void AuraTownCpu(benchmark::State& state)
{
    RunAuraTownCpu(state, false);
}

void AuraTownPlainQuadsCpu(benchmark::State& state)
{
    RunAuraTownCpu(state, true);
}

constexpr int kLootItems = 50;
constexpr int kLootClouds = 30;
constexpr int kCrowdActors = 50;

// Loot and crowd: 50 dropped items glowing by grade (1186..1191, 66 curtain segments each), 30
// renewed poison clouds (1196, 162 quads each) and 50 actors each with eight coins (1135) and
// seven souls (1225), all within 60 units of the player.
class LootAndCrowd : public EffectTownScene {
public:
    LootAndCrowd()
    {
        for (int i = 0; i < kLootItems; ++i) {
            const auto id = std::uint32_t(5000 + i);
            const std::array<float, 3> at = Place();
            m_world.AddItem(std::make_unique<SceneActor>(id, at));
            m_mgr.CreateEffect(std::int32_t(id), 1186 + i % 6, at[0], at[1], at[2]);
        }
        for (int i = 0; i < kLootClouds; ++i) {
            const std::array<float, 3> at = Place();
            m_mgr.CreateEffect(0, 1196, at[0], at[1], at[2]);
        }
        for (int i = 0; i < kCrowdActors; ++i) {
            const auto id = std::uint32_t(6000 + i);
            m_world.AddActor(std::make_unique<SceneActor>(id, Place()));
            if (CEffect* coins = m_mgr.CreateEffect(std::int32_t(id), 1135, 0, 0, 0)) {
                ApplyEffectCount(*coins, 8);
            }
            if (CEffect* souls = m_mgr.CreateEffect(std::int32_t(id), 1225, 0, 0, 0)) {
                ApplyEffectCount(*souls, 7);
            }
        }
    }

    void Step()
    {
        m_mgr.ProcessEffects();
        m_mgr.RenderEffects();
    }
};

// The loot and crowd frames against empty ones on the headless device.
void LootAndCrowdCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        LootAndCrowd town;
        RunPairedFrames(state, [&](bool withEffects) {
            if (withEffects) {
                town.Step();
            }
            headless.renderer->DrawScene();
            return town.Live();
        });
    }
    CloseHeadlessRenderer(headless.renderer);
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

void CrownWallSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateCrownWalls);
}

void CrownStripSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateCrownStrips);
}

void SpiralColumnSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateSpiralColumns);
}

void LightningArchSceneCpu(benchmark::State& state)
{
    SceneCpu(state, &SPrimitiveScene::PopulateLightningArches);
}

// A flat 16 x 16 ground with its attribute map (32 x 32 cells of 5 units) in a world the bench
// game mode hands out, and the program's primitive environment over it.
struct SMagicCircleGround {
    static constexpr std::int32_t kGroundCells = 16;

    SMagicCircleGround()
    {
        attr.SetSize(2 * kGroundCells, 2 * kGroundCells);
        CGndRes flat;
        static_cast<SGndFile&>(flat) = GndWriter::Flat(kGroundCells, kGroundCells).ground;
        const float light[3] = { 0, 1, 0 }, diffuse[3] = { 1, 1, 1 }, ambient[3] = { 0.3f, 0.3f, 0.3f };
        auto made = std::make_unique<C3dGround15>();
        made->Build(flat, light, diffuse, ambient);
        made->SetAttr(&attr);
        ground = made.get();
        world.SetGround(std::move(made));
        host.world = &world;
        SetActorHost(&host);
        previousEnv = SetPrimEnv(&env);
        effectOn = std::exchange(g_clientState.m_isEffectOn, 1);
    }
    ~SMagicCircleGround()
    {
        g_clientState.m_isEffectOn = effectOn;
        SetPrimEnv(previousEnv);
        SetActorHost(nullptr);
    }
    SMagicCircleGround(const SMagicCircleGround&) = delete;
    SMagicCircleGround& operator=(const SMagicCircleGround&) = delete;

    C3dAttr attr;
    CWorld world;
    C3dGround15* ground = nullptr;
    BenchActorHost host;
    CPrimEnvAdapter env;
    IPrimEnv* previousEnv = nullptr;
    decltype(g_clientState.m_isEffectOn) effectOn {};
};

void MagicCircleFrameCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        CRenderer& renderer = *headless.renderer;
        SMagicCircleGround scene;
        BenchMaster master;
        CMatrix view;
        view.MakeTranslation(-80, 0, 150);
        CEffectPrim circle;
        circle.Init(&master, 112, 0, 0, 0);
        circle.m_pos = { 80, 0, 80 }; // the middle of the attribute map
        circle.m_duration = 1 << 30;
        for (int k = 0; k < kPrimPartCount; ++k) {
            SPrimPart& part = circle.m_part[std::size_t(k)];
            part.state = 1;
            part.index = std::int16_t(90 * k);
        }
        CTexture* texture = g_TexMgr.GetTexture("effect\\magic_target.tga", false, false);
        const float uv[8] = { 0, 0, 1, 0, 0, 1, 1, 1 };
        std::vector<double> circleMs;
        std::vector<double> directMs;
        std::vector<double> emptyMs;
        bench::CFrameCost circleCost, directCost, emptyCost;
        const auto timed = [&](std::vector<double>& into, bench::CFrameCost& cost, const std::function<void()>& queue) {
            const double start = ThreadMs();
            cost.Measure(g_3dDevice.Device(), [&] {
                queue();
                renderer.DrawScene();
            });
            into.push_back(ThreadMs() - start);
        };
        bool alive = true;
        for (auto _ : state) {
            timed(emptyMs, emptyCost, [] {});
            timed(directMs, directCost, [&] {
                for (int k = 0; k < 2 * kPrimPartCount; ++k) {
                    for (std::int32_t y = 13; y < 20; ++y) {
                        for (std::int32_t x = 13; x < 20; ++x) {
                            scene.ground->DrawTextureOnCell(view, x, y, 0xAA9999FF, texture, uv);
                        }
                    }
                }
            });
            timed(circleMs, circleCost, [&] {
                alive = circle.OnProcess() && alive;
                circle.Render(view);
            });
            state.SetIterationTime(circleMs.back() / 1000.0);
        }
        if (!alive) {
            state.SkipWithError("the magic circle ended");
        } else {
            const double circleMedian = bench::Median(circleMs);
            const double directMedian = bench::Median(directMs);
            const double emptyMedian = bench::Median(emptyMs);
            state.counters["circle_ms"] = circleMedian;
            state.counters["direct_ms"] = directMedian;
            state.counters["empty_ms"] = emptyMedian;
            state.counters["frame_share_of_16.7ms"] = (circleMedian - emptyMedian) / kFrameBudgetMs;
            state.counters["primitive_share_of_16.7ms"] = (circleMedian - directMedian) / kFrameBudgetMs;
            circleCost.Report(state, "circle_");
            directCost.Report(state, "direct_");
            emptyCost.Report(state, "empty_");
        }
        circle.m_groundTexture.Reset();
        g_TexMgr.ReleaseAll();
    }
    CloseHeadlessRenderer(headless.renderer);
}

// Two worlds with the player standing at `playerAt`: one for the effects and a plain one for
// the reference in the same run, seen by one view from the effects' world, with the fake host
// as the actor and effect host and effects on for the pair's lifetime. For each world, `ground`
// runs before its player is made and `populate` after.
class PairedWorlds {
public:
    using Furnish = std::function<void(CWorld&)>;

    explicit PairedWorlds(std::array<float, 3> playerAt, const Furnish& ground = {}, const Furnish& populate = {})
    {
        g_clientState.m_isEffectOn = 1;
        for (CWorld* world : { &effectWorld, &plainWorld }) {
            if (ground) {
                ground(*world);
            }
            SetWorldObjectFactory(
                { [playerAt] { return std::make_unique<SceneActor>(kScenePlayerId, playerAt); }, {}, {} });
            world->CreatePlayer();
            if (populate) {
                populate(*world);
            }
        }
        SetWorldObjectFactory({});
        view.Reset();
        view.SetWorld(&effectWorld);
        view.Update();
        host.world = &effectWorld;
        host.view = &view;
        SetActorHost(&host);
        SetEffectHost(&host);
    }
    ~PairedWorlds()
    {
        effectWorld.ClearObjects();
        plainWorld.ClearObjects();
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        g_clientState.m_isEffectOn = 0;
    }
    PairedWorlds(const PairedWorlds&) = delete;
    PairedWorlds& operator=(const PairedWorlds&) = delete;

    // One logic step and drawing of the effects' world or of the plain one.
    void Step(bool effects)
    {
        CWorld& world = effects ? effectWorld : plainWorld;
        world.OnProcess();
        world.RenderObjects(view.ViewMatrix());
    }

    CWorld effectWorld;
    CWorld plainWorld;
    CView view { 7 };
    FakeEffectHost host;
};

constexpr int kSnowWarmUpSteps = 400;

// A world with the player and, beside it, the same world holding a snowfall effect's flakes.
class SnowScene {
public:
    SnowScene()
    {
        m_effect.InitEffect(nullptr, 162, 0, 0, 0);
        m_effect.SetDuration(99999999);
        for (int i = 0; i < kSnowWarmUpSteps; ++i) {
            Step(true);
        }
    }

    // One logic step and drawing of the snowy world, or of the plain one.
    void Step(bool snow)
    {
        if (snow) {
            recipe::ProcessSnowfall(m_effect);
            ++m_effect.m_frameCount;
        }
        m_worlds.Step(snow);
    }
    std::size_t Flakes() const { return m_effect.m_primList.size(); }

private:
    CQenEffect m_effect;
    PairedWorlds m_worlds { { 50, 0, 50 } };
};

// A world with the player whose effect launches a whole first frame on each step (the set of
// the frame before loses its effect first and is deleted by the step), and the same world
// without it.
class LaunchFrameScene {
public:
    using Launch = std::function<void(CQenEffect&)>;

    LaunchFrameScene(int effectId, Launch launch) : m_launch(std::move(launch))
    {
        m_effect.InitEffect(nullptr, effectId, 0, 0, 0);
        m_effect.SetDuration(99999999);
    }

    // One launch frame and drawing of the effect's world, or a frame of the plain one; the
    // number of primitives launched.
    std::size_t Step(bool withEffect)
    {
        std::size_t launched = 0;
        if (withEffect) {
            m_effect.SendMsg(nullptr, AMSG_PRIM_DETACH, 100, 0, 0, 0);
            m_effect.m_frameCount = 0;
            m_effect.m_wavesThisStep.clear();
            m_launch(m_effect);
            launched = m_effect.m_primList.size();
        }
        m_worlds.Step(withEffect);
        return launched;
    }
    // Ends and deletes what the last launch frame made, then empties the texture cache, so that
    // the next launch frame loads every texture it asks for.
    void DropLaunchedCold()
    {
        m_effect.SendMsg(nullptr, AMSG_PRIM_DETACH, 100, 0, 0, 0);
        m_worlds.effectWorld.OnProcess();
        g_TexMgr.ReleaseAll();
    }
    // One later frame of the effect's world: the launch routine runs on the next frame (where
    // it launches nothing) and the world steps and draws what lives.
    std::size_t SteadyStep()
    {
        ++m_effect.m_frameCount;
        m_effect.m_wavesThisStep.clear();
        m_launch(m_effect);
        m_worlds.Step(true);
        return m_effect.m_primList.size();
    }

private:
    CQenEffect m_effect;
    PairedWorlds m_worlds { { 50, 0, 50 } };
    Launch m_launch;
};

void SkyDriftFrame(CQenEffect& effect)
{
    for (const std::uint8_t mode : { 11, 12, 13, 14 }) {
        for (int i = 0; i < 40; ++i) {
            recipe::SpawnSkyDrift(effect, mode);
        }
    }
}

constexpr std::size_t kSkyDriftPrimitives = 160;

// Runs the paired launch frames of a scene: the figure's frames launch `expected` primitives.
void RunLaunchFrames(benchmark::State& state, int effectId, const LaunchFrameScene::Launch& launch, std::size_t expected,
    bool coldTextures = false)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        LaunchFrameScene scene(effectId, launch);
        RunPairedFrames(
            state,
            [&](bool withEffects) {
                const std::size_t launched = scene.Step(withEffects);
                headless.renderer->DrawScene();
                return !withEffects || launched == expected;
            },
            coldTextures ? std::function<void()>([&scene] { scene.DropLaunchedCold(); }) : std::function<void()>());
        state.counters["launched_primitives"] = double(expected);
        state.counters["bytes_per_primitive"] = double(sizeof(CEffectPrim));
    }
    g_TexMgr.ReleaseAll();
    CloseHeadlessRenderer(headless.renderer);
}

void SkyDriftLaunchCpu(benchmark::State& state)
{
    RunLaunchFrames(state, 1115, SkyDriftFrame, kSkyDriftPrimitives);
}

// One frame of potion rain (id 573's 80 calls) with id 411's burst (30 glitter and four pops
// for each quarter). The fireworks run 35 frames ahead of the rain, so their burst (their
// frame 35) falls on the rain's launch frame and later frames launch nothing.
void PotionRainFrame(CQenEffect& effect)
{
    for (int i = 0; i < 80; ++i) {
        recipe::RainPotions(effect, 0);
    }
    const int frame = effect.m_frameCount;
    effect.m_frameCount = frame + recipe::FireworkStartFrame(0);
    recipe::LaunchFireworksBurst(effect, 0);
    effect.m_frameCount = frame;
}

// 80 potion primitives, 30 glitter and 16 pop primitives.
constexpr std::size_t kPotionRainPrimitives = 126;

void PotionRainLaunchCpu(benchmark::State& state)
{
    RunLaunchFrames(state, 573, PotionRainFrame, kPotionRainPrimitives);
}

// Runs the frames after one launch frame of a scene: `expected` primitives live throughout.
void RunSteadyFrames(benchmark::State& state, int effectId, const LaunchFrameScene::Launch& launch, std::size_t expected)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        LaunchFrameScene scene(effectId, launch);
        scene.Step(true);
        headless.renderer->DrawScene();
        std::size_t live = 0;
        RunPairedFrames(state, [&](bool withEffects) {
            if (withEffects) {
                live = scene.SteadyStep();
            } else {
                scene.Step(false);
            }
            headless.renderer->DrawScene();
            return !withEffects || live == expected;
        });
        state.counters["live_primitives"] = double(live);
        state.counters["bytes_per_primitive"] = double(sizeof(CEffectPrim));
    }
    g_TexMgr.ReleaseAll();
    CloseHeadlessRenderer(headless.renderer);
}

void PotionRainSteadyCpu(benchmark::State& state)
{
    RunSteadyFrames(state, 573, PotionRainFrame, kPotionRainPrimitives);
}

// The water column of id 821 (117 textures) with the 40 weather-particle sets of id 846.
void ColdWaterFrame(CQenEffect& effect)
{
    recipe::SpawnWaterColumn(effect, 0);
    for (int i = 0; i < 40; ++i) {
        recipe::SpawnWeatherParticles(effect);
    }
}

constexpr std::size_t kColdWaterPrimitives = 41;

void ColdWaterLaunchCpu(benchmark::State& state)
{
    RunLaunchFrames(state, 846, ColdWaterFrame, kColdWaterPrimitives, true);
}

void ColdWaterSteadyCpu(benchmark::State& state)
{
    RunSteadyFrames(state, 846, ColdWaterFrame, kColdWaterPrimitives);
}

void SnowfallCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        SnowScene scene;
        const std::size_t steady = scene.Flakes();
        RunPairedFrames(state, [&](bool withEffects) {
            scene.Step(withEffects);
            headless.renderer->DrawScene();
            return scene.Flakes() + 4 >= steady;
        });
        state.counters["live_flakes"] = double(scene.Flakes());
        state.counters["bytes_per_primitive"] = double(sizeof(CEffectPrim));
    }
    g_TexMgr.ReleaseAll();
    CloseHeadlessRenderer(headless.renderer);
}

// Effect 522's debris: a world holding the chips of one stone-and-ice burst (100 primitives
// of 250 frames) beside the same world without them.
class DebrisScene {
public:
    DebrisScene()
    {
        m_effect.InitEffect(nullptr, 522, 50, 0, 50);
        m_effect.SetDuration(250);
    }
    ~DebrisScene() { RemoveChips(); }
    DebrisScene(const DebrisScene&) = delete;
    DebrisScene& operator=(const DebrisScene&) = delete;

    // The burst's frame 0: the routine launches the chips.
    void Rewind() { m_effect.m_frameCount = 0; }
    // One logic step and drawing of the world with the debris, or of the plain one.
    void Step(bool debris)
    {
        if (debris) {
            recipe::LaunchStoneIceDebris(m_effect);
            ++m_effect.m_frameCount;
        }
        m_worlds.Step(debris);
    }
    void RemoveChips()
    {
        const std::vector<CEffectPrim*> chips = m_effect.m_primList;
        for (CEffectPrim* chip : chips) {
            m_worlds.effectWorld.RemoveObject(chip);
        }
    }
    std::size_t Chips() const { return m_effect.m_primList.size(); }

private:
    CQenEffect m_effect;
    PairedWorlds m_worlds { { 50, 0, 50 } };
};

constexpr std::size_t kDebrisChips = 100;

// The burst's launch frame (the routine, the chips' first step and their drawing), each time
// on a world whose earlier chips were removed outside the timing.
void DebrisLaunchFrameCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        DebrisScene scene;
        std::vector<double> launchMs;
        std::vector<double> emptyMs;
        bool launched = true;
        bench::CFrameCost launchCost, emptyCost;
        const auto timed = [&](bool debris) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            (debris ? launchCost : emptyCost).Measure(g_3dDevice.Device(), [&] {
                scene.Step(debris);
                headless.renderer->DrawScene();
            });
            return bench::MsBetween(start, SDL_GetPerformanceCounter());
        };
        for (auto _ : state) {
            scene.RemoveChips();
            scene.Rewind();
            launchMs.push_back(timed(true));
            launched = launched && scene.Chips() == kDebrisChips;
            emptyMs.push_back(timed(false));
            state.SetIterationTime(launchMs.back() / 1000.0);
        }
        if (!launched) {
            state.SkipWithError("the burst did not launch its chips");
        } else {
            const double launchMedian = bench::Median(launchMs);
            const double emptyMedian = bench::Median(emptyMs);
            state.counters["launch_ms"] = launchMedian;
            state.counters["empty_ms"] = emptyMedian;
            state.counters["launch_share_of_16.7ms"] = (launchMedian - emptyMedian) / kFrameBudgetMs;
            state.counters["bytes_per_primitive"] = double(sizeof(CEffectPrim));
            launchCost.Report(state, "launch_");
            emptyCost.Report(state, "empty_");
        }
    }
    g_TexMgr.ReleaseAll();
    CloseHeadlessRenderer(headless.renderer);
}

// The steady step of the 100 live chips over their life, paired with the plain world.
void DebrisSteadyCpu(benchmark::State& state)
{
    SHeadlessRenderer headless = MakeHeadlessRenderer(bench::kWidth, bench::kHeight);
    if (!headless.renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    {
        DebrisScene scene;
        scene.Rewind();
        scene.Step(true);
        RunPairedFrames(state, [&](bool withEffects) {
            scene.Step(withEffects);
            headless.renderer->DrawScene();
            return scene.Chips() == kDebrisChips;
        });
        state.counters["live_chips"] = double(scene.Chips());
    }
    g_TexMgr.ReleaseAll();
    CloseHeadlessRenderer(headless.renderer);
}

constexpr int kBattlefieldMasters = 200;
constexpr int kBattlefieldSteps = 600;
constexpr std::int32_t kBattlefieldGroundCells = 50;
// Clip-only, particle sprays, ring stacks, many calls a frame, copies, flags, flashes, spins,
// shock rings and the sight spiral.
constexpr int kBattlefieldIds[]
    = { 41, 112, 21, 493, 200, 397, 515, 945, 1038, 1004, 488, 500, 553, 601, 805, 886, 889, 934, 1209, 1569 };

// A player character that stands where it is put: the after-images copy player characters.
class BattlefieldMaster final : public CPc {
public:
    explicit BattlefieldMaster(const std::array<float, 3>& position) { m_pos = position; }
    bool OnProcess() override { return true; }
};

// Two worlds over one flat map of 100 x 100 attribute cells with the same 200 masters; in the
// first each master runs its scripted effect, started again whenever it ends, as in a battle.
class BattlefieldScene {
public:
    BattlefieldScene()
    {
        m_attr.SetSize(2 * kBattlefieldGroundCells, 2 * kBattlefieldGroundCells);
        m_worlds.emplace(
            std::array<float, 3> { 250, 0, 250 }, [this](CWorld& world) { LayGround(world); },
            [this](CWorld& world) { AddMasters(world); });
        m_worlds->host.stepsThisFrame = 1;
        m_previousHooks = ActorEffectHooks();
        SActorEffectHooks hooks = m_previousHooks;
        SetScriptedEffectHooks(hooks);
        SetActorEffectHooks(hooks);
        m_effects.resize(m_masters.size());
    }
    ~BattlefieldScene()
    {
        // The masters and their effects go while the scripted hooks are still set.
        m_worlds->effectWorld.ClearObjects();
        m_worlds->plainWorld.ClearObjects();
        SetActorEffectHooks(m_previousHooks);
    }
    BattlefieldScene(const BattlefieldScene&) = delete;
    BattlefieldScene& operator=(const BattlefieldScene&) = delete;

    // One logic step and the drawing of every object of the battle, or of the plain world.
    void Step(bool withEffects)
    {
        if (withEffects) {
            Relaunch();
            ++m_steps;
        }
        m_worlds->Step(withEffects);
    }
    int Steps() const { return m_steps; }
    std::size_t LivePrimitives() const
    {
        std::size_t live = 0;
        for (const std::uint64_t id : m_effects) {
            if (const auto* effect = dynamic_cast<const CQenEffect*>(m_worlds->effectWorld.FindObject(id))) {
                live += effect->m_primList.size();
            }
        }
        return live;
    }

private:
    static std::vector<std::array<float, 3>> MasterPlaces()
    {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(0, 5.0f * float(2 * kBattlefieldGroundCells));
        std::vector<std::array<float, 3>> places;
        for (int i = 0; i < kBattlefieldMasters; ++i) {
            places.push_back({ place(random), 0, place(random) });
        }
        return places;
    }

    void LayGround(CWorld& world)
    {
        CGndRes flat;
        static_cast<SGndFile&>(flat) = GndWriter::Flat(kBattlefieldGroundCells, kBattlefieldGroundCells).ground;
        const float light[3] = { 0, 1, 0 }, diffuse[3] = { 1, 1, 1 }, ambient[3] = { 0.3f, 0.3f, 0.3f };
        auto ground = std::make_unique<C3dGround15>();
        ground->Build(flat, light, diffuse, ambient);
        ground->SetAttr(&m_attr);
        world.SetGround(std::move(ground));
    }

    void AddMasters(CWorld& world)
    {
        for (const std::array<float, 3>& at : m_places) {
            auto* master = static_cast<CAbleToMakeEffect*>(world.AddActor(std::make_unique<BattlefieldMaster>(at)));
            // The effects' world is furnished first, while the pair is still being made.
            if (m_masters.size() < m_places.size()) {
                m_masters.push_back(master);
            }
        }
    }

    // Each master whose effect has ended starts its id again.
    void Relaunch()
    {
        for (std::size_t i = 0; i < m_masters.size(); ++i) {
            if (m_effects[i] != 0 && m_worlds->effectWorld.FindObject(m_effects[i])) {
                continue;
            }
            const int id = kBattlefieldIds[i % std::size(kBattlefieldIds)];
            const CQenEffectBase* effect = m_masters[i]->LaunchEffect(id, 250, 0, 250);
            m_effects[i] = effect ? effect->ObjectId() : 0;
        }
    }

    C3dAttr m_attr;
    const std::vector<std::array<float, 3>> m_places = MasterPlaces();
    std::vector<CAbleToMakeEffect*> m_masters;
    std::optional<PairedWorlds> m_worlds;
    SActorEffectHooks m_previousHooks;
    std::vector<std::uint64_t> m_effects;
    int m_steps = 0;
};

void BattlefieldGl(benchmark::State& state)
{
    bench::RendererScene gl;
    if (!gl.Ready()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    g_Renderer = &gl.Renderer();
    {
        BattlefieldScene scene;
        std::size_t liveAt300 = 0;
        std::size_t scriptedAt300 = 0;
        RunPairedFrames(state, [&](bool withEffects) {
            gl.Frame([&] { scene.Step(withEffects); });
            if (withEffects && scene.Steps() == kBattlefieldSteps / 2) {
                liveAt300 = scene.LivePrimitives();
                scriptedAt300 = CQenEffectBase::LiveCount();
            }
            return true;
        });
        state.counters["live_prims_step300"] = double(liveAt300);
        state.counters["live_prims_step600"] = double(scene.LivePrimitives());
        state.counters["live_scripted_step300"] = double(scriptedAt300);
        state.counters["live_scripted_step600"] = double(CQenEffectBase::LiveCount());
    }
    g_Renderer = nullptr;
}

} // namespace

BENCHMARK(PrimitiveLaunchFrameGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveLaunchFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpriteTrailFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GlowSpriteFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FacingQuadFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PrimitiveSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArcGlowSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ArcGlowSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CrownWallSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CrownStripSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SpiralColumnSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LightningArchSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MagicCircleFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipPlayback)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneOptionOffCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HatEffectsCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ClipSceneOptionOffGl)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AuraTownCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(AuraTownPlainQuadsCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LootAndCrowdCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SnowfallCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SkyDriftLaunchCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PotionRainLaunchCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PotionRainSteadyCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ColdWaterLaunchCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ColdWaterSteadyCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DebrisLaunchFrameCpu)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
// The chips live 250 frames: the steady step runs over the rest of their life.
BENCHMARK(DebrisSteadyCpu)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BattlefieldGl)->Iterations(kBattlefieldSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As the program does at start-up: the scenes free and make large primitives every frame.
    plat::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
