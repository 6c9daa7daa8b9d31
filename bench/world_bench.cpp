// The part of the game frame that grows with the map: one frame's submission of a fully
// visible 200 x 200-cell ground (the single-pass lightmap path) and 300 placed instances of a
// 1,000-face first-generation model, on the headless renderer, against the floor of
// projecting the same vertices with ProjectVertex in the same run (goal: ratio of at least
// 0.5, and no allocation per frame once the renderer's pools have grown).
#include "3dlib/3ddevice.h"
#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dnoderes.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "countingnew.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "support/gndwriter.h"
#include "support/headlessrenderer.h"
#include "support/modelwriter.h"
#include "support/tempinstallroot.h"
#include "world/3dactorv1.h"
#include "world/3dground15.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kCells = 200;
constexpr int kInstances = 300;

// The scene of the whole run: the device, the renderer, the ground and the instances.
struct SWorldScene {
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer;
    TempInstallRoot root;
    CResMgr resources;
    std::unique_ptr<C3dGround15> ground;
    std::vector<std::unique_ptr<C3dActorV1>> instances;
    std::vector<std::array<float, 3>> vertices; // every vertex the frame projects
    CMatrix view;
    bool ready = false;

    SWorldScene()
    {
        BuildTrigTables();
        SHeadlessRenderer made = MakeHeadlessRenderer(1024, 768);
        window = std::move(made.window);
        renderer = std::move(made.renderer);
        if (!renderer) {
            return;
        }
        CanModulateAlphaAddColor = 1;
        // Looking straight down from high enough to see the whole map.
        view.m = { 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 8000 };
        ready = BuildGround() && BuildInstances();
    }

    bool BuildGround()
    {
        CGndRes res;
        static_cast<SGndFile&>(res) = GndWriter::Flat(kCells, kCells).ground;
        res.surfaces.assign(std::size_t(kCells) * kCells, res.surfaces[0]);
        for (std::size_t i = 0; i < res.cells.size(); ++i) {
            res.cells[i].topSurface = std::int32_t(i);
            res.cells[i].heights[3] = float(i % 5);
        }
        const float light[3] = { 0, 1, 0 }, diffuse[3] = { 1, 1, 1 }, ambient[3] = { 0.3f, 0.3f, 0.3f };
        ground = std::make_unique<C3dGround15>();
        ground->Build(res, light, diffuse, ambient);
        ground->SetWater(100.0f, 0, 3, 50, 2, 1.0f);
        for (const SGroundSurface& surface : ground->Surfaces()) {
            for (const SGroundVertex& v : surface.vertex) {
                vertices.push_back({ v.x, v.y, v.z });
            }
        }
        return ground->Width() == kCells;
    }

    bool BuildInstances()
    {
        resources.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        const std::vector<std::uint8_t> bytes = WriteRsm(MakeGridModel(1, 1000, false));
        root.WriteFile(
            "data/model/grid.rsm", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const auto* model = resources.GetAs<C3dModelResV1>("grid.rsm");
        if (!model) {
            return false;
        }
        const float light[3] = { 0, 1, 0 }, diffuse[3] = { 1, 1, 1 }, ambient[3] = { 0.3f, 0.3f, 0.3f };
        for (int i = 0; i < kInstances; ++i) {
            auto instance = std::make_unique<C3dActorV1>();
            instance->SetPosition({ float(i % 20) * 90.0f - 900.0f, 0, float(i / 20) * 120.0f - 900.0f });
            instance->Init(*model);
            instance->Light(light, diffuse, ambient, ground.get());
            instances.push_back(std::move(instance));
        }
        const auto& mesh = model->Nodes().front()->Mesh();
        for (int i = 0; i < kInstances; ++i) {
            vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
        }
        return true;
    }

    void Frame()
    {
        ground->Render(view, { 0, 0, kCells - 1, kCells - 1 }, false);
        for (const auto& instance : instances) {
            instance->Render(view, false);
        }
        renderer->ResetLists();
        renderer->Flip(false);
    }
};

SWorldScene& Scene()
{
    static SWorldScene scene;
    return scene;
}

void BM_WorldFrameSubmission(benchmark::State& state)
{
    SWorldScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the headless scene could not be made");
        return;
    }
    scene.Frame(); // the pools grow to the frame's size once
    std::vector<D3DTLVERTEX> projected(scene.vertices.size());
    std::uint64_t allocations = 0;
    CPairedRatio::Run(
        state,
        [&] {
            allocations += CountAllocations([&] { scene.Frame(); });
            return true;
        },
        [&] {
            for (std::size_t i = 0; i < scene.vertices.size(); ++i) {
                scene.renderer->ProjectVertex(scene.vertices[i].data(), scene.view, projected[i]);
            }
            benchmark::DoNotOptimize(projected.data());
        });
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["vertices"] = double(scene.vertices.size());
}
BENCHMARK(BM_WorldFrameSubmission)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
