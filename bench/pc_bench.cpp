// Player characters in a crowded town, each drawn through its own layers every frame.
//
// PlayerCharacters: CPc::Render for 200 player characters (shadow, body, head and three head
// gears; resources cached; the real layer scripts run) on the headless renderer, against the
// reference of borrowing and filling the same number of quads from an image already fetched.
// ours_ms is the frame time of the 200 characters; the budget of a whole frame is 16.7 ms, and
// within_budget is 1 while the characters take at most a fifth of it.

#include "3dlib/renderer.h"
#include "3dlib/zbuffervalue.h"
#include "actor/pc.h"
#include "characterbenchscene.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "state/clientstatehooks.h"
#include "support/characterlayerfixture.h"
#include "support/headlessrenderer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPlayers = 200;
constexpr double kFrameBudgetMs = 16.7;
SCharacterBenchScene& PcScene()
{
    static SCharacterBenchScene scene = [] {
        SCharacterBenchScene s;
        if (!OpenCharacterBenchScene(s, 1024, 768, kCharacterBenchScripts)) {
            return s;
        }
        SClientStateHooks hooks = ClientStateHooks();
        CUIResourceMgr::RegisterStateBuilders(hooks);
        SetClientStateHooks(hooks);
        s.files->WritePlayerCharacter(8, 1);
        s.ready = true;
        return s;
    }();
    return scene;
}

std::size_t QueuedQuads()
{
    std::size_t count = 0;
    for (int list = 0; list < int(RenderList::Count); ++list) {
        count += g_Renderer->QueuedCount(RenderList(list));
    }
    return count;
}

void PlayerCharacters(benchmark::State& state)
{
    const CSprRes* spr
        = PcScene().ready ? InstanceCResMgr().GetAs<CSprRes>(g_UIResourceMgr->GetBodyName(1, 0, 1, 0)) : nullptr;
    const CSprImg* image = spr ? spr->GetImage(0, 0) : nullptr;
    if (!image) {
        state.SkipWithError("no headless scene");
        return;
    }
    std::vector<std::unique_ptr<CPc>> players;
    for (int i = 0; i < kPlayers; ++i) {
        auto pc = std::make_unique<CPc>();
        pc->SetLook(0, 1, 1, 0, 0, 5, 6, 7, 0, 0, 0);
        pc->m_pos = { float(i % 20 * 10 - 100), 0, float(i / 20 * 10 - 50) };
        pc->m_shadowVisible = 1;
        players.push_back(std::move(pc));
    }
    const CMatrix view = LookAtOrigin(200, 400);
    const auto frame = [&] {
        for (auto& pc : players) {
            pc->Render(view);
        }
    };
    frame();
    const std::size_t quads = QueuedQuads();
    g_Renderer->ResetLists();
    CPairedRatio::Run(
        state,
        [&] {
            frame();
            const bool same = QueuedQuads() == quads;
            g_Renderer->ResetLists();
            return same;
        },
        [&] {
            FillReferenceQuads(*image, spr->Palette().data(), quads);
            g_Renderer->ResetLists();
        });
    state.counters["quads_per_frame"] = double(quads);
    state.counters["us_per_player"] = state.counters["ours_ms"] * 1000.0 / kPlayers;
    state.counters["within_budget"] = state.counters["ours_ms"] <= kFrameBudgetMs / 5 ? 1 : 0;
}
BENCHMARK(PlayerCharacters)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
