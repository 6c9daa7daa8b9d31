// Entering a map through the game mode: the wait a player sees on every map change.
//
// MapEntry: the time from CGameMode::OnInit to the first presented frame of the map (OnInit,
// then one OnUpdate, finished with glFinish) on the sample map, with the OpenGL device of an
// offscreen window, against the bare entry of the same map: CWorld::Load with the same start
// cell, then one frame of it through a camera (clear, CView::Render, DrawScene, Flip, glFinish).
// The bare frame draws the map too, so that the difference is what the mode adds: its loading
// frame, windows, tables, registry value and resets. Both run in turn in the same run, every
// entry from cold caches; the counters give the medians of 20 entries each, the share the
// mode adds (goal: under 10 %) and the median time of OnExit (unloads, registry writes). The
// same figures in CPU time of the whole process (the driver's rasterizer threads included)
// carry the suffix "_cpu": on a shared machine they vary less than the wall-clock times.
// Entry presents a loading frame before it loads, as every map change does; the bare entry with
// such a frame (a cleared and presented screen before the load) is measured in turn too, and
// "mode_adds_past_loading_frame" gives what the mode adds beyond that frame. Beside the times,
// the device counts and the main thread's CPU time per entry of each series (from OnInit or the
// load to the first frame of the map, its loading frame included) and what the mode adds to
// those of the bare entry (prefix "mode_").

#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "appbase/appstate.h"
#include "appmode/modemgr.h"
#include "framecost.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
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
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "world/view.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace bench;

constexpr int kEntries = 20;

// A moment on the wall clock and in the CPU time of the whole process.
struct SStamp {
    std::uint64_t wall;
    double cpuMs;

    static SStamp Now()
    {
        timespec cpu {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        return { SDL_GetPerformanceCounter(), double(cpu.tv_sec) * 1000.0 + double(cpu.tv_nsec) * 1e-6 };
    }
};

struct SSpan {
    double wallMs, cpuMs;
};

SSpan Between(const SStamp& from, const SStamp& to)
{
    return { MsBetween(from.wall, to.wall), to.cpuMs - from.cpuMs };
}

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

    // CWorld::Load and one frame of the map, after a cleared and presented frame when
    // `loadingFrame` is set, its cost added to `cost`; nothing when the map did not load.
    std::optional<SSpan> BareEntry(bool loadingFrame, CFrameCost& cost)
    {
        const SStamp start = SStamp::Now();
        CWorld world;
        CView view;
        bool loaded = false;
        cost.Measure(g_3dDevice.Device(), [&] {
            if (loadingFrame) {
                g_Renderer->Clear(true);
                if (g_Renderer->DrawScene()) {
                    g_Renderer->Flip(true);
                }
            }
            view.SetWorld(&world);
            view.Reset();
            SWorldLoadHost load;
            load.worldFileName = worldName;
            load.startCellX = g_clientState.m_posX;
            load.startCellY = g_clientState.m_posY;
            loaded = world.Load(load);
            view.Update();
            g_Renderer->ClearToBackground();
            view.Render(true);
            if (g_Renderer->DrawScene()) {
                g_Renderer->Flip(true);
            }
            glFinish();
        });
        const SSpan span = Between(start, SStamp::Now());
        world.Unload();
        ForgetResources();
        return loaded ? std::optional(span) : std::nullopt;
    }

    // OnInit and the first frame, their cost added to `cost`, then OnExit; nothing when the map
    // did not load.
    std::optional<std::pair<SSpan, SSpan>> ModeEntryAndExit(CFrameCost& cost)
    {
        auto mode = std::make_unique<CGameMode>(host, modeMgr);
        const SStamp start = SStamp::Now();
        cost.Measure(g_3dDevice.Device(), [&] {
            mode->OnInit(worldName.c_str());
            mode->OnUpdate();
            glFinish();
        });
        const SStamp shown = SStamp::Now();
        const bool loaded = !mode->LoadFailed();
        mode->OnExit();
        const SStamp left = SStamp::Now();
        mode.reset();
        ForgetResources();
        if (!loaded) {
            return std::nullopt;
        }
        return std::pair(Between(start, shown), Between(shown, left));
    }
};

// Medians of the wall-clock and CPU times of a series, and its device counts and main-thread
// CPU time.
struct SSeries {
    std::vector<double> wallMs, cpuMs;
    CFrameCost cost;
    void Add(const SSpan& span)
    {
        wallMs.push_back(span.wallMs);
        cpuMs.push_back(span.cpuMs);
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
        SSeries bare, framed, entry, exit;
        bench.setup.MakeCurrent();
        CFrameCost warming; // the first round warms the code and the driver
        bench.BareEntry(true, warming);
        bench.ModeEntryAndExit(warming);
        for (int i = 0; i < kEntries && loaded; ++i) {
            // Turn about, so that none profits from what the others left behind.
            std::optional<SSpan> bareSpan;
            std::optional<SSpan> framedSpan;
            std::optional<std::pair<SSpan, SSpan>> modeSpans;
            if (i % 2 == 0) {
                bareSpan = bench.BareEntry(false, bare.cost);
                framedSpan = bench.BareEntry(true, framed.cost);
                modeSpans = bench.ModeEntryAndExit(entry.cost);
            } else {
                modeSpans = bench.ModeEntryAndExit(entry.cost);
                framedSpan = bench.BareEntry(true, framed.cost);
                bareSpan = bench.BareEntry(false, bare.cost);
            }
            loaded = bareSpan && framedSpan && modeSpans;
            if (loaded) {
                bare.Add(*bareSpan);
                framed.Add(*framedSpan);
                entry.Add(modeSpans->first);
                exit.Add(modeSpans->second);
            }
        }
        if (!loaded) {
            break;
        }
        state.SetIterationTime(Median(entry.wallMs) / 1000.0);
        state.counters["entry_median_ms"] = Median(entry.wallMs);
        state.counters["bare_median_ms"] = Median(bare.wallMs);
        state.counters["mode_adds"] = Median(entry.wallMs) / Median(bare.wallMs) - 1.0;
        state.counters["bare_with_loading_frame_median_ms"] = Median(framed.wallMs);
        state.counters["mode_adds_past_loading_frame"] = Median(entry.wallMs) / Median(framed.wallMs) - 1.0;
        state.counters["exit_median_ms"] = Median(exit.wallMs);
        state.counters["entry_median_ms_cpu"] = Median(entry.cpuMs);
        state.counters["bare_median_ms_cpu"] = Median(bare.cpuMs);
        state.counters["mode_adds_cpu"] = Median(entry.cpuMs) / Median(bare.cpuMs) - 1.0;
        state.counters["mode_adds_past_loading_frame_cpu"] = Median(entry.cpuMs) / Median(framed.cpuMs) - 1.0;
        state.counters["exit_median_ms_cpu"] = Median(exit.cpuMs);
        entry.cost.Report(state, "entry_");
        bare.cost.Report(state, "bare_");
        framed.cost.Report(state, "bare_with_loading_frame_");
        CFrameCost::ReportAdded(state, "mode_", entry.cost, bare.cost);
    }
    if (!loaded) {
        state.SkipWithError("the sample map did not load");
    }
}

} // namespace

BENCHMARK(MapEntry)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
