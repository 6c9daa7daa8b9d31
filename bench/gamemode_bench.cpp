// Entering a map through the game mode: the wait a player sees on every map change.
//
// MapEntry: the time from CGameMode::OnInit to the first presented frame of the map (OnInit,
// then one OnUpdate, finished with glFinish) on the sample map, with the OpenGL device of an
// offscreen window, against the bare entry of the same map: CWorld::Load with the same start
// cell, then one frame of it through a camera (clear, CView::Render, DrawScene, Flip, glFinish).
// The bare frame draws the map too, so that the difference is what the mode adds: its loading
// frame, windows, tables, registry value and resets. Both run in turn in the same run, every
// entry from cold caches; the counters give the medians of 20 entries each, the share the
// mode adds (goal: under 10 %) and the median time of OnExit (unloads, registry write).

#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "mode/gamemode.h"
#include "mode/gamemodewindows.h"
#include "net/qenconnection.h"
#include "platform/registry.h"
#include "resource/3dattr.h"
#include "resource/3dworldres.h"
#include "resource/filemgr.h"
#include "resource/gndres.h"
#include "resource/resmgr.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplemap.h"
#include "state/clientstate.h"
#include "support/membufferfile.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "ui/uihost.h"
#include "ui/uiwindowmgr.h"
#include "world/view.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kEntries = 20;

// Every cached resource and texture goes, so that each entry starts cold.
void ForgetResources()
{
    InstanceCResMgr().UnloadAll();
    g_TexMgr.ReleaseAll();
}

// The sample map in an archive in memory, the world's resource types, a registry of its own,
// the window manager and an unconnected map-server connection as the mode's host.
struct SMapEntryBench {
    RendererSetup setup { kWidth, kHeight, false };
    TempInstallRoot root;
    std::string worldName;
    UIWindowMgr windows;
    CQenConnection connection;
    CGameModeWindows host { windows, connection };
    CModeMgr modeMgr;

    SMapEntryBench()
    {
        if (!setup.Ready()) {
            return;
        }
        BuildTrigTables();
        g_Renderer = setup.m_renderer.get();
        g_app.active = true;
        plat::UseRegistryFile(root.Path() / "registry.json");
        SetUIHost(&windows);
        windows.SetScreenSize(kWidth, kHeight);

        CSampleFiles files;
        const SSampleManifest manifest;
        AddSampleMap(files, manifest);
        worldName = manifest.mapName + ".rsw";
        g_clientState.m_worldName = "Bench";
        g_clientState.m_posX = manifest.startX;
        g_clientState.m_posY = manifest.startY;
        CFileMgr::AddArchive(std::make_unique<MemBufferFile>(files.BuildArchive()));
        CResMgr& mgr = InstanceCResMgr();
        mgr.RegisterType("rsw", "", PrototypeOf<C3dWorldRes>());
        mgr.RegisterType("gat", "", PrototypeOf<C3dAttr>());
        mgr.RegisterType("gnd", "", PrototypeOf<CGndRes>());
        mgr.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        mgr.RegisterType("rsm2", "model\\", PrototypeOf<C3dModelResV2>());
        mgr.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
    }
    ~SMapEntryBench()
    {
        windows.RemoveAllWindows();
        SetUIHost(nullptr);
        ForgetResources();
        g_Renderer = nullptr;
    }

    // CWorld::Load and one frame of the map; false when the map did not load.
    bool BareEntry()
    {
        CWorld world;
        CView view;
        view.SetWorld(&world);
        view.Reset();
        SWorldLoadHost load;
        load.worldFileName = worldName;
        load.startCellX = g_clientState.m_posX;
        load.startCellY = g_clientState.m_posY;
        const bool loaded = world.Load(load);
        view.Update();
        g_Renderer->ClearToBackground();
        view.Render();
        if (g_Renderer->DrawScene()) {
            g_Renderer->Flip(true);
        }
        glFinish();
        world.Unload();
        return loaded;
    }
};

void MapEntry(benchmark::State& state)
{
    SMapEntryBench bench;
    if (!bench.setup.Ready()) {
        state.SkipWithError("no OpenGL device on an offscreen window");
        return;
    }
    bool loaded = true;
    for (auto _ : state) {
        std::vector<double> bare, entry, exit;
        for (int i = 0; i <= kEntries; ++i) {
            bench.setup.MakeCurrent();
            const std::uint64_t bareStart = SDL_GetPerformanceCounter();
            loaded = bench.BareEntry() && loaded;
            const std::uint64_t bareEnd = SDL_GetPerformanceCounter();
            ForgetResources();

            auto mode = std::make_unique<CGameMode>(bench.host, bench.modeMgr);
            const std::uint64_t entryStart = SDL_GetPerformanceCounter();
            mode->OnInit(bench.worldName.c_str());
            mode->OnUpdate();
            glFinish();
            const std::uint64_t entryEnd = SDL_GetPerformanceCounter();
            loaded = !mode->LoadFailed() && loaded;
            mode->OnExit();
            const std::uint64_t exitEnd = SDL_GetPerformanceCounter();
            mode.reset();
            ForgetResources();
            if (i > 0) { // the first round warms the code and the driver
                bare.push_back(MsBetween(bareStart, bareEnd));
                entry.push_back(MsBetween(entryStart, entryEnd));
                exit.push_back(MsBetween(entryEnd, exitEnd));
            }
        }
        state.SetIterationTime(Median(entry) / 1000.0);
        state.counters["entry_median_ms"] = Median(entry);
        state.counters["bare_median_ms"] = Median(bare);
        state.counters["mode_adds"] = (Median(entry) - Median(bare)) / Median(bare);
        state.counters["exit_median_ms"] = Median(exit);
    }
    if (!loaded) {
        state.SkipWithError("the sample map did not load");
    }
}

} // namespace

BENCHMARK(MapEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
