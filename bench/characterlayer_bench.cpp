// Players drawn in a crowded town, every one through its sprite layers every frame.
//
// ComposerWorld: CCharacterRender::RenderToWorld for 100 player-like characters (shadow,
// body, head, three headgear and a garment; resources cached), against the reference of
// borrowing and filling the same number of quad primitives from images already fetched.
// Goal: at most 3 times the reference (ratio at least 0.33). allocs_per_frame counts our heap
// allocations per frame of 100; the layer names built by name are the expected ones.
//
// BodyLayers: FuncRenderBodyLayer::Render on 200 players (body, head, three headgear) whose
// quad routines only record, against the same reference for the quads they queue. Goal: at
// most 3 times the reference.

#include "3dlib/characterrender.h"
#include "3dlib/funcrenderbodylayer.h"
#include "3dlib/renderer.h"
#include "3dlib/zbuffervalue.h"
#include "characterbenchscene.h"
#include "countingnew.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "support/characterlayerfixture.h"
#include "support/fakebodylayeractor.h"
#include "support/headlessrenderer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCharacters = 100;
constexpr int kActors = 200;
SCharacterBenchScene& Scene()
{
    static SCharacterBenchScene scene = [] {
        SCharacterBenchScene s;
        if (!OpenCharacterBenchScene(s, 1024, 768, kCharacterBenchScripts)) {
            return s;
        }
        s.files->WritePlayerCharacter(8, 1);
        const std::vector<std::uint8_t> sprite = CharacterLayerFiles::RowSprite(8, 8);
        for (int kind = 0; kind <= 8; ++kind) {
            s.files->WriteSprite("bench_k" + std::to_string(kind) + ".spr", sprite);
            ActWriter::SClip clip;
            clip.width = clip.height = 8;
            s.files->WriteSprite("bench_k" + std::to_string(kind) + ".act",
                CharacterLayerFiles::TaggedAction(8, 1, std::uint8_t(40 + kind), { clip, clip }, { { 0, 0, 1 } }));
        }
        SImfFile imf;
        imf.layers = { std::vector<std::vector<SImfMotion>>(8, { { 1, 0, 0 } }),
            std::vector<std::vector<SImfMotion>>(8, { { 0, 0, 0 } }) };
        s.files->WriteResource("bench.imf", "imf\\", WriteImfFile(1.01f, imf));

        SetFlatGroundBenchView();
        s.ready = true;
        return s;
    }();
    return scene;
}

// The reference: `count` quads borrowed and filled from an image already fetched.
// The body image of the scene, which the reference draws; null, and the benchmark skipped,
// without a scene.
const CSprImg* ReferenceImage(benchmark::State& state, const std::uint32_t*& palette)
{
    const CSprRes* spr
        = Scene().ready ? InstanceCResMgr().GetAs<CSprRes>(g_UIResourceMgr->GetBodyName(1, 0, 1, 0)) : nullptr;
    if (!spr) {
        state.SkipWithError("no headless scene");
        return nullptr;
    }
    palette = spr->Palette().data();
    return spr->GetImage(0, 0);
}

void ComposerWorld(benchmark::State& state)
{
    const std::uint32_t* palette = nullptr;
    const CSprImg* image = ReferenceImage(state, palette);
    if (!image) {
        return;
    }
    std::vector<std::unique_ptr<CCharacterRender>> characters;
    for (int i = 0; i < kCharacters; ++i) {
        auto c = std::make_unique<CCharacterRender>(0, 0);
        c->m_pos = { float(i % 10 * 20 - 100), 0, float(i / 10 * 20 - 100) };
        c->m_sex = 1;
        c->m_head = 1;
        c->m_accessory = { 5, 6, 7 };
        c->SetRobe(17);
        characters.push_back(std::move(c));
    }
    std::vector<SCharWorldPrim> out;
    out.reserve(kCharacters * 16);
    bool anyDrawn = false;
    const auto frame = [&] {
        out.clear();
        for (auto& c : characters) {
            c->RenderToWorld(out, true, anyDrawn);
        }
    };
    frame(); // warm: resources loaded, images in the sprite cache
    const std::size_t quads = out.size();
    g_Renderer->ResetLists();
    std::uint64_t allocations = 0;
    CPairedRatio::Run(
        state,
        [&] {
            allocations += CountAllocations([&] { frame(); });
            g_Renderer->ResetLists();
            return out.size() == quads;
        },
        [&] {
            FillReferenceQuads(*image, palette, quads);
            g_Renderer->ResetLists();
        });
    state.counters["quads_per_frame"] = double(quads);
    state.counters["us_per_character"] = state.counters["ours_ms"] * 1000.0 / kCharacters;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(ComposerWorld)->UseManualTime()->Unit(benchmark::kMillisecond);

void BodyLayers(benchmark::State& state)
{
    const std::uint32_t* palette = nullptr;
    const CSprImg* image = ReferenceImage(state, palette);
    if (!image) {
        return;
    }
    std::vector<FakeBodyActor> actors(kActors);
    for (FakeBodyActor& actor : actors) {
        actor.LoadLayers("bench_k");
        actor.imfName = "bench.imf";
        actor.queued.reserve(16);
        actor.overlays.reserve(16);
    }
    const CMatrix view = LookAtOrigin(200, 400);
    std::size_t quads = 0;
    const auto frame = [&] {
        quads = 0;
        for (FakeBodyActor& actor : actors) {
            actor.Clear();
            FuncRenderBodyLayer drawer(&actor);
            drawer.Render(view, 0, 0);
            quads += actor.queued.size();
        }
    };
    frame();
    const std::size_t expected = quads;
    CPairedRatio::Run(
        state,
        [&] {
            frame();
            return quads == expected && quads > 0;
        },
        [&] {
            FillReferenceQuads(*image, palette, expected);
            g_Renderer->ResetLists();
        });
    state.counters["quads_per_frame"] = double(expected);
    state.counters["us_per_actor"] = state.counters["ours_ms"] * 1000.0 / kActors;
}
BENCHMARK(BodyLayers)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
