// A crowded scene: 500 actors drawn through CRenderObject::Render each frame (a shadow and a
// body of three clips each; a fifth of them pulse, render flag 0x8), on the headless renderer
// at 800 x 600. The reference borrows and fills the same number of quad primitives from an
// image already fetched. Goal: at most 3 times the reference (ratio at least 0.33) and no heap
// allocation per frame in steady state (allocs_per_frame).

#include "3dlib/renderer.h"
#include "actor/gameactor.h"
#include "characterbenchscene.h"
#include "countingnew.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"
#include "world/actorpicknode.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kActors = 500;

class BenchActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

SCharacterBenchScene& Scene()
{
    static SCharacterBenchScene scene = [] {
        SCharacterBenchScene s;
        if (!OpenCharacterBenchScene(s, 800, 600, nullptr)) {
            return s;
        }
        s.files->WriteSprite("crowd.spr", CharacterLayerFiles::RowSprite(8, 8));
        ActWriter::SClip clip;
        clip.x = -4;
        clip.y = -8;
        s.files->WriteSprite("crowd.act", CharacterLayerFiles::TaggedAction(8, 1, 1, { clip, clip, clip }));
        s.ready = true;
        return s;
    }();
    return scene;
}

std::size_t QueuedTotal()
{
    std::size_t total = 0;
    for (int l = 0; l < int(RenderList::Count); ++l) {
        total += g_Renderer->QueuedCount(RenderList(l));
    }
    return total;
}

void CrowdedScene(benchmark::State& state)
{
    const CSprRes* spr = Scene().ready ? InstanceCResMgr().GetAs<CSprRes>("crowd.spr") : nullptr;
    const CSprImg* image = spr ? spr->GetImage(0, 0) : nullptr;
    if (!image) {
        state.SkipWithError("no headless scene");
        return;
    }
    std::vector<std::unique_ptr<BenchActor>> actors;
    for (int i = 0; i < kActors; ++i) {
        auto actor = std::make_unique<BenchActor>();
        actor->SetSprName("crowd.spr");
        actor->SetActName("crowd.act");
        actor->m_pos = { float(i % 25 * 8 - 100), 0, float(i / 25 * 8 - 80) };
        actor->m_shadowVisible = 1;
        actor->m_pickable = 1;
        actor->m_job = 1002;
        if (i % 5 == 0) {
            actor->m_renderFlags = 0x8;
        }
        actors.push_back(std::move(actor));
    }
    const CMatrix view = LookAtOrigin(200, 400);
    const auto frame = [&] {
        for (auto& actor : actors) {
            actor->Render(view);
        }
    };
    frame(); // warm: resources loaded, images in the sprite cache
    const std::size_t quads = QueuedTotal();
    g_Renderer->ResetLists();
    g_ActorPickNode.Clear();
    std::uint64_t allocations = 0;
    CPairedRatio::Run(
        state,
        [&] {
            allocations += CountAllocations([&] { frame(); });
            const bool same = QueuedTotal() == quads;
            g_Renderer->ResetLists();
            g_ActorPickNode.Clear();
            return same;
        },
        [&] {
            FillReferenceQuads(*image, spr->Palette().data(), quads, 257, 50);
            g_Renderer->ResetLists();
        });
    state.counters["quads_per_frame"] = double(quads);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
}
BENCHMARK(CrowdedScene)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
