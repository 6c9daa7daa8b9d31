// Cursor picking in the world, which the input step runs twice per frame while the mouse is over
// the map: CGameMode::PickCellUnderCursor followed by MarkOccludingModels, on a generated map of
// 400 x 400 attribute cells (a 200 x 200 ground) with 300 placed models, entered through the
// game mode on the headless renderer. The camera stands at its largest distance (400) and
// latitude -65, which makes the longest ray over the ground; the cursor visits a grid of 24 x 18
// points. The reference, in the same run, is the world tree's ray query alone for the same
// rays (the node collection). Goal: the pair within 4 times the query and under 0.5 ms a call.
#include "3dlib/3dmodelresv1.h"
#include "3dlib/raytest.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "actor/gameactor.h"
#include "appbase/appstate.h"
#include "appbase/mouse.h"
#include "appmode/modemgr.h"
#include "benchgamehost.h"
#include "mode/game/gamemode.h"
#include "pairedratio.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/filemgr.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "support/archivewriter.h"
#include "support/attrwriter.h"
#include "support/gndwriter.h"
#include "support/headlessrenderer.h"
#include "support/membufferfile.h"
#include "support/modelwriter.h"
#include "support/tempinstallroot.h"
#include "support/worldwriter.h"
#include "world/rayquery.h"
#include "world/view.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::int32_t kGroundCells = 200;
constexpr int kModels = 300;
constexpr int kColumns = 24;
constexpr int kRows = 18;

std::string_view AsText(const std::vector<std::uint8_t>& bytes)
{
    return { reinterpret_cast<const char*>(bytes.data()), bytes.size() };
}

// The map with gently rolling attribute heights and models spread over it.
std::vector<std::uint8_t> PickArchive()
{
    AttrWriter attr = AttrWriter::Grid(kGroundCells * 2, kGroundCells * 2);
    for (std::int32_t y = 0; y < attr.height; ++y) {
        for (std::int32_t x = 0; x < attr.width; ++x) {
            auto& cell = attr.Cell(x, y);
            const float h = 3.0f * std::sin(float(x) * 0.1f) * std::cos(float(y) * 0.1f);
            cell.h00 = cell.h10 = cell.h01 = cell.h11 = h;
        }
    }
    GndWriter gnd = GndWriter::Flat(kGroundCells, kGroundCells);
    WorldWriter rsw;
    rsw.world.versionMinor = 0;
    rsw.world.groundFileName = "pick.gnd";
    rsw.world.attrFileName = "pick.gat";
    for (int i = 0; i < kModels; ++i) {
        SWorldModel model;
        model.modelName = "pick.rsm";
        model.nodeName = "node0";
        model.position[0] = float(i % 20) * 90.0f - 900.0f;
        model.position[2] = float(i / 20) * 120.0f - 900.0f;
        model.scale[0] = model.scale[1] = model.scale[2] = 1.0f;
        rsw.world.models.push_back(model);
    }
    ArchiveWriter archive(0x200);
    archive.Add("data\\pick.gat", AsText(attr.Build()), 0);
    archive.Add("data\\pick.gnd", AsText(gnd.Build()), 0);
    archive.Add("data\\pick.rsw", AsText(rsw.Build()), 0);
    archive.Add("data\\model\\pick.rsm", AsText(WriteRsm(MakeGridModel(1, 200, false))), 0);
    return archive.Build();
}

// The own character: a plain actor that stands where the map places it.
class CBenchPlayer final : public CGameActor {
public:
    bool OnProcess() override { return true; }
};

struct SPickBench {
    std::unique_ptr<plat::Window> window;
    std::unique_ptr<CRenderer> renderer;
    TempInstallRoot root;
    CNullGameHost host;
    CModeMgr modeMgr;
    std::unique_ptr<CGameMode> mode;

    SPickBench()
    {
        BuildTrigTables();
        SHeadlessRenderer made = MakeHeadlessRenderer(1024, 768);
        window = std::move(made.window);
        renderer = std::move(made.renderer);
        if (!renderer) {
            return;
        }
        plat::UseRegistryFile(root.Path() / "registry.json");
        CFileMgr::AddArchive(std::make_unique<MemBufferFile>(PickArchive()));
        CResMgr& resources = InstanceCResMgr();
        resources.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
        resources.RegisterType("gat", "", PrototypeOf<C3dAttr>());
        resources.RegisterType("gnd", "", PrototypeOf<CGndRes>());
        resources.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        resources.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
        SetWorldObjectFactory({ [] { return std::make_unique<CBenchPlayer>(); }, {}, {} });
        g_app.active = true;
        g_clientState.m_worldName = "Bench";
        g_clientState.m_posX = kGroundCells;
        g_clientState.m_posY = kGroundCells;
        mode = std::make_unique<CGameMode>(host, modeMgr);
        mode->OnInit("pick.rsw");
        if (mode->LoadFailed() || !mode->View() || !mode->World()->Player()) {
            mode.reset();
            return;
        }
        // Every model filed in the tree, as in a map the player has stood in for a while.
        CWorld& world = *mode->World();
        for (int round = 0; round < 100000 && world.ModelsInTree() < kModels && world.HasModelThread(); ++round) {
            world.OnProcess();
            std::this_thread::yield();
        }
        CView& view = *mode->View();
        view.PlaceDistance(400.0f);
        view.PlacePitch(-65.0f);
        view.Update();
        auto* player = static_cast<CBenchPlayer*>(mode->World()->Player());
        player->m_screenX = renderer->HalfWidth();
        player->m_screenY = renderer->HalfHeight();
    }
    ~SPickBench()
    {
        mode.reset();
        SetWorldObjectFactory({});
        InstanceCResMgr().UnloadAll();
        g_TexMgr.ReleaseAll();
    }
};

void CursorPick(benchmark::State& state)
{
    SPickBench bench;
    if (!bench.mode) {
        state.SkipWithError("the generated map could not be entered");
        return;
    }
    CGameMode& mode = *bench.mode;
    const CView& view = *mode.View();
    CWorld& world = *mode.World();
    std::vector<std::pair<int, int>> points;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            points.emplace_back(16 + column * 1000 / kColumns, 16 + row * 750 / kRows);
        }
    }
    std::int64_t picked = 0;
    CPairedRatio::Run(
        state,
        [&] {
            for (const auto& [x, y] : points) {
                g_mouse.SetX(x);
                g_mouse.SetY(y);
                std::int32_t cellX = 0;
                std::int32_t cellY = 0;
                picked += mode.PickCellUnderCursor(cellX, cellY) ? 1 : 0;
                mode.MarkOccludingModels();
            }
            return true;
        },
        [&] {
            for (const auto& [x, y] : points) {
                SRay ray {};
                bench.renderer->ScreenToRay(x, y, view.Eye().data(), view.InverseViewMatrix(), ray);
                const float line[6] = { ray.origin[0], ray.origin[1], ray.origin[2], ray.direction[0],
                    ray.direction[1], ray.direction[2] };
                SRayQuery query;
                query.Run(line, world.Root());
                benchmark::DoNotOptimize(query.leaves.data());
            }
        });
    const double calls = double(state.iterations()) * double(points.size());
    state.counters["us_per_call"] = 1000.0 * state.counters["ours_ms"] / double(points.size());
    state.counters["picked_share"] = double(picked) / calls;
    state.counters["models_in_tree"] = double(world.ModelsInTree());
}
BENCHMARK(CursorPick)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
