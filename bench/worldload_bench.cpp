// Entering a map through the world loader. (1) The sample map and a generated 200 x 200-cell
// map with 500 placed models (80 % beyond 200 units of the start), loaded with every model
// built, against reading and parsing the same files with the format parsers alone: the ratio
// says what building the ground, the models and the tree costs on top of parsing. (2) Map
// entry with the model thread against the same load with the thread disabled, in the same
// run (goal: under 30 % of the synchronous time), with the time until the last far model is
// filed. (3) One frame of the loaded generated map through the camera against the 16.7 ms
// budget of 60 frames a second.
#include "3dlib/3ddevice.h"
#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "framecost.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/attrfile.h"
#include "resource/filemgr.h"
#include "resource/gndfile.h"
#include "resource/gndres.h"
#include "resource/modelfile.h"
#include "resource/resmgr.h"
#include "resource/worldfile.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplemap.h"
#include "support/archivewriter.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/headlessrenderer.h"
#include "support/membufferfile.h"
#include "support/modelwriter.h"
#include "support/worldwriter.h"
#include "world/view.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ground cells along one side. The attribute grid is made twice as fine, 400 x 400, so the same
// 200 is also its middle cell, which Host uses as the start cell.
constexpr std::int32_t kCells = 200;
constexpr int kModels = 500;
constexpr int kNearModels = 100;

// Returns a view and copies nothing, so it is valid only while the bytes live. The temporaries
// passed to it in GeneratedArchive last until the end of their archive.Add statement.
std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// Builds the generated map in memory: the attribute, ground and world files and one model, packed
// under the names the loader and ParseOnly ask for. The world file refers to the other files by
// name, so a renamed entry must change in both places.
std::vector<std::uint8_t> GeneratedArchive()
{
    AttrWriter attr = AttrWriter::Grid(kCells * 2, kCells * 2);
    GndWriter gnd = GndWriter::Flat(kCells, kCells);
    gnd.ground.surfaces.assign(std::size_t(kCells) * kCells, gnd.ground.surfaces[0]);
    for (std::size_t i = 0; i < gnd.ground.cells.size(); ++i) {
        // Cell i uses surface i, so the cells do not share a single top surface.
        gnd.ground.cells[i].topSurface = std::int32_t(i);
    }
    WorldWriter rsw;
    rsw.world.versionMinor = 0; // no stored tree: the heights are computed
    rsw.world.groundFileName = "gen.gnd";
    rsw.world.attrFileName = "gen.gat";
    for (int i = 0; i < kModels; ++i) {
        SWorldModel model;
        // All 500 placements name the same file, so the map has many instances but a single model
        // to read and parse.
        model.modelName = "gen.rsm";
        model.nodeName = "node0";
        // The first hundred within 150 units of the centre, the rest spread over the map.
        const float angle = float(i) * 2.39996f;
        // The radius jumps at index 100: model 99 lies at 148.5 units, model 100 at 250 + 140 =
        // 390 and model 499 at about 949. No model falls between, so exactly 400 of the 500 are
        // beyond 200 units.
        const float radius = i < kNearModels ? 150.0f * float(i) / kNearModels : 250.0f + float(i) * 1.4f;
        model.position[0] = radius * std::cos(angle);
        model.position[2] = radius * std::sin(angle);
        model.scale[0] = model.scale[1] = model.scale[2] = 1.0f;
        rsw.world.models.push_back(model);
    }
    ArchiveWriter archive(0x200);
    archive.Add("data\\gen.gat", AsText(attr.Build()), 0);
    archive.Add("data\\gen.gnd", AsText(gnd.Build()), 0);
    archive.Add("data\\gen.rsw", AsText(rsw.Build()), 0);
    // The model directory has to match the "model\\" prefix given to RegisterType and the one
    // ParseOnly puts before model names.
    archive.Add("data\\model\\gen.rsm", AsText(WriteRsm(MakeGridModel(2, 200, false))), 0);
    return archive.Build();
}

// The headless device and renderer, both maps in the archives, the world's resource types.
struct SWorldLoadBench {
    // Declared before the renderer, so it is destroyed after it.
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer;
    std::string sampleWorld;
    // Stays false when no renderer could be made; each benchmark checks it first and skips itself.
    bool ready = false;

    SWorldLoadBench()
    {
        BuildTrigTables();
        SHeadlessRenderer made = MakeHeadlessRenderer(1024, 768);
        window = std::move(made.window);
        renderer = std::move(made.renderer);
        if (!renderer) {
            return;
        }

        CSampleFiles files;
        const SSampleManifest manifest;
        AddSampleMap(files, manifest);
        sampleWorld = manifest.mapName + ".rsw";
        CFileMgr::AddArchive(std::make_unique<MemBufferFile>(files.BuildArchive()));
        CFileMgr::AddArchive(std::make_unique<MemBufferFile>(GeneratedArchive()));
        CResMgr& mgr = InstanceCResMgr();
        mgr.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
        mgr.RegisterType("gat", "", PrototypeOf<C3dAttr>());
        mgr.RegisterType("gnd", "", PrototypeOf<CGndRes>());
        mgr.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        mgr.RegisterType("rsm2", "model\\", PrototypeOf<C3dModelResV2>());
        // The handler ignores its arguments, so messages sent to the chat line are dropped during
        // the runs.
        mgr.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
        ready = true;
    }

    // Describes one load. Both maps get the same start cell; thread chooses between loading with
    // the model thread allowed and building the models within Load.
    static SWorldLoadHost Host(const std::string& world, bool thread)
    {
        SWorldLoadHost host;
        host.worldFileName = world;
        host.startCellX = kCells;
        host.startCellY = kCells;
        host.allowModelThread = thread;
        return host;
    }
    // Empties the resource and texture caches, so that the next load has to read and build again
    // instead of finding the last run's results. Callers unload their world first; keep that
    // order.
    static void Forget()
    {
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
    }
};

// The static is built on the first call and shared by the benchmarks, so the archives are added
// and the types registered once per process.
SWorldLoadBench& Bench()
{
    static SWorldLoadBench bench;
    return bench;
}

// Reads and parses the world file, its attribute and ground files and each model once.
bool ParseOnly(const std::string& worldName)
{
    const auto read = [](const std::string& name) {
        std::uint32_t size = 0;
        std::uint8_t* block = CFileMgr::LoadFile("data\\" + name, size, false);
        // A null block gives an empty vector, so the parsers see a missing file as empty input.
        std::vector<std::uint8_t> bytes(block, block + (block ? size : 0));
        CFileMgr::FreeFile(block);
        return bytes;
    };
    const SWorldParse world = ParseWorldFile(read(worldName));
    if (world.status != SWorldParse::Status::Ok) {
        return false;
    }
    // The parse result is not used otherwise; DoNotOptimize keeps the compiler from discarding the
    // work.
    benchmark::DoNotOptimize(ParseAttrFile(read(world.world.attrFileName)));
    if (!ParseGndFile(read(world.world.groundFileName))) {
        return false;
    }
    // The set reduces repeated placements to one name each: the 500 models of the generated map
    // lead to a single read of gen.rsm.
    std::set<std::string> models;
    for (const SWorldModel& model : world.world.models) {
        models.insert(model.modelName);
    }
    for (const std::string& name : models) {
        SModelFile model;
        const std::vector<std::uint8_t> bytes = read("model\\" + name);
        // The ending picks the parser: a name ending in ".rsm2" goes to the second reader, any
        // other name to the first.
        benchmark::DoNotOptimize(name.ends_with(".rsm2") ? ReadModelV2(bytes, model) : ReadModelV1(bytes, model));
    }
    return true;
}

// Argument 0 selects the sample map and 1 the generated one. The first callable given to Run is
// the full load without the model thread, the second the parsers alone on the same files.
void BM_WorldLoadAgainstParsers(benchmark::State& state)
{
    SWorldLoadBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("the headless device could not be made");
        return;
    }
    const std::string world = state.range(0) == 0 ? bench.sampleWorld : "gen.rsw";
    state.SetLabel(state.range(0) == 0 ? "sample map" : "200 x 200, 500 models");
    CPairedRatio::Run(
        state,
        [&] {
            CWorld loaded;
            const bool ok = loaded.Load(SWorldLoadBench::Host(world, false));
            // Unloading and clearing belong to the measured callable, and without them the next
            // pass would start with filled caches.
            loaded.Unload();
            SWorldLoadBench::Forget();
            return ok;
        },
        [&] { ParseOnly(world); });
}
BENCHMARK(BM_WorldLoadAgainstParsers)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration loads the generated map twice from empty caches, first synchronously and then
// with the model thread. Only the threaded load is reported as iteration time; the synchronous one
// goes into the counters.
void BM_MapEntryWithTheModelThread(benchmark::State& state)
{
    SWorldLoadBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("the headless device could not be made");
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    double threaded = 0;
    double synchronous = 0;
    double allFiled = 0;
    for (auto _ : state) {
        {
            CWorld world;
            const auto start = Clock::now();
            world.Load(SWorldLoadBench::Host("gen.rsw", false));
            synchronous += seconds(Clock::now() - start);
            world.Unload();
            SWorldLoadBench::Forget();
        }
        CWorld world;
        const auto start = Clock::now();
        world.Load(SWorldLoadBench::Host("gen.rsw", true));
        const double shown = seconds(Clock::now() - start);
        threaded += shown;
        state.SetIterationTime(shown);
        // Keeps calling OnProcess until all 500 models are in the tree, the model thread is gone
        // or 60 seconds have passed since the load began. The elapsed time is added in each case,
        // so a value near 60,000 ms means the wait was cut off.
        while (world.ModelsInTree() < kModels && world.HasModelThread() && seconds(Clock::now() - start) < 60) {
            world.OnProcess();
            std::this_thread::yield();
        }
        // Measured from the same start as the load, so this time includes the part already counted
        // as shown.
        allFiled += seconds(Clock::now() - start);
        world.Unload();
        SWorldLoadBench::Forget();
    }
    const double runs = double(state.iterations());
    state.counters["shown_ms"] = 1000 * threaded / runs;
    state.counters["synchronous_ms"] = 1000 * synchronous / runs;
    // A ratio of the summed times, not a mean of ratios: 0.5 s threaded against 2 s synchronous
    // gives 0.25. The test avoids a division by zero.
    state.counters["share_of_synchronous"] = synchronous > 0 ? threaded / synchronous : 0;
    state.counters["last_model_filed_ms"] = 1000 * allFiled / runs;
}
BENCHMARK(BM_MapEntryWithTheModelThread)->UseManualTime()->Unit(benchmark::kMillisecond);

// Loads without the model thread, so that no model building is left to disturb the frames, then
// times one frame per iteration.
void BM_LoadedMapFrame(benchmark::State& state)
{
    SWorldLoadBench& bench = Bench();
    if (!bench.ready) {
        state.SkipWithError("the headless device could not be made");
        return;
    }
    // The view is given a pointer to this world, so the world is declared first and outlives it.
    CWorld world;
    CView view { 1 };
    if (!world.Load(SWorldLoadBench::Host("gen.rsw", false))) {
        state.SkipWithError("the generated map did not load");
        return;
    }
    view.Reset();
    view.SetWorld(&world);
    view.Update();
    double seconds = 0;
    bench::CFrameCost cost;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        cost.Measure(g_3dDevice.Device(), [&] {
            world.OnProcess();
            // Moves the target yaw on by one each frame, so the camera keeps turning and the
            // frames do not repeat one fixed view.
            view.SetDestinationYaw(view.DestinationYaw() + 1.0f);
            view.Update();
            bench.renderer->Clear(true);
            view.Render(true);
            bench.renderer->DrawScene();
            bench.renderer->Flip(false);
        });
        const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds += frame;
        state.SetIterationTime(frame);
    }
    const double frameMs = 1000 * seconds / double(state.iterations());
    state.counters["frame_ms"] = frameMs;
    // The mean frame as a part of the budget: 8.35 ms gives 0.5, and anything above 1 misses 60
    // frames a second.
    state.counters["share_of_16.7ms"] = frameMs / 16.7;
    cost.Report(state, "");
    world.Unload();
    SWorldLoadBench::Forget();
}
BENCHMARK(BM_LoadedMapFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
