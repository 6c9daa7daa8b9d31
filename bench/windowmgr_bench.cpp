// The window manager's share of a game frame: 60 shown top-level windows (160 x 90, a frame and
// two text lines each), 5 of them invalidated per frame, on the OpenGL device of an offscreen
// window at 1024 x 768. Ours is one game-mode interface step: OnProcess and ProcessWindows run
// twice, as the game mode runs them, then RenderWallpaper. The reference is the raw work of the
// same frame without the manager: the 5 windows repainted and all 60 put on the screen through
// the renderer. Both frames are cleared, drawn and finished with glFinish, in turn; the counters
// give the medians of 500 frames, what the manager adds (goal: at most 0.2 ms) and the heap
// allocations of each frame kind in steady state (goal: the manager adds none). The manager works
// on the main thread only, so the same figures in this thread's CPU time (suffix "_cpu") leave
// out the rasterizer's threads, whose share of a shared machine varies most. The manager's steps
// that draw nothing (the two OnProcess and ProcessWindows passes) are also timed alone.
#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "countingnew.h"
#include "framecost.h"
#include "syntheticframe.h"
#include "threadtime.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kWindows = 60;
constexpr int kInvalidatedPerFrame = 5;
constexpr int kFrames = 500;
constexpr int kWarmUpRounds = 4;

class CPanel final : public UIWindow {
public:
    explicit CPanel(int index)
        : m_title("Window " + std::to_string(index))
    {
    }
    void OnDraw() override
    {
        ClearDC(0xFF202020);
        DrawBoxLine(0, 0, GetWidth(), GetHeight(), 0xFF909090);
        TextOut(6, 6, m_title, 0, 0, 12, 0x00FFFFFF);
        TextOut(6, 24, "Zeny 1,234,567", 0, 0, 12, 0x0080FFFF);
    }

private:
    std::string m_title;
};

// The reference's composition: what the manager's draw pass does for each window, without it.
void ComposeDirectly(const std::vector<UIWindow*>& windows)
{
    const UIDispatchScope dispatch;
    for (UIWindow* window : windows) {
        window->DoDraw(false);
        ComposeWindow(*window);
        window->OnPostDraw();
    }
}

void WindowManagerFrame(benchmark::State& state)
{
    RendererSetup setup { kScreenWidth, kScreenHeight, false };
    if (!setup.Ready()) {
        state.SkipWithError("no OpenGL device on an offscreen window");
        return;
    }
    CRenderer& renderer = *setup.m_renderer;
    g_Renderer = &renderer;
    UIWindowMgr manager;
    SetUIHost(&manager);
    manager.SetScreenSize(kScreenWidth, kScreenHeight);
    std::vector<UIWindow*> windows;
    for (int i = 0; i < kWindows; ++i) {
        auto* window = new CPanel(i);
        window->Create(160, 90);
        window->Move((i % 6) * 170, (i / 6) * 76);
        manager.AddWindow(window);
        windows.push_back(window);
    }
    int next = 0;
    const auto invalidateSome = [&] {
        for (int i = 0; i < kInvalidatedPerFrame; ++i) {
            windows[std::size_t(next++ % kWindows)]->Invalidate();
        }
    };
    const auto frame = [&](const auto& work) {
        setup.MakeCurrent();
        renderer.Clear(true);
        work();
        renderer.DrawScene();
        glFinish();
    };
    SMouseFrame mouse;
    mouse.x = kScreenWidth - 4; // over no window
    mouse.y = kScreenHeight - 4;
    std::vector<double> stepsCpu;
    const auto managed = [&] {
        invalidateSome();
        const double start = ThreadMs();
        for (int step = 0; step < 2; ++step) {
            manager.OnProcess(mouse);
            manager.ProcessWindows();
        }
        stepsCpu.push_back(ThreadMs() - start);
        manager.RenderWallpaper();
    };
    const auto direct = [&] {
        invalidateSome();
        ComposeDirectly(windows);
    };
    // Every window painted a few times and every pool grown before the counts start: a window
    // repainted every few frames packs its surfaces between the first repaints, until its
    // packing wait outgrows its rhythm.
    for (int i = 0; i < kWarmUpRounds * kWindows / kInvalidatedPerFrame; ++i) {
        frame(managed);
        frame(direct);
    }
    for (auto _ : state) {
        std::vector<double> ours, reference;
        CFrameCost oursCost, referenceCost;
        stepsCpu.clear();
        stepsCpu.reserve(kFrames);
        std::uint64_t oursAllocations = 0;
        std::uint64_t referenceAllocations = 0;
        for (int i = 0; i < kFrames; ++i) {
            // Turn about, so that neither profits from what the other left behind.
            for (int turn = 0; turn < 2; ++turn) {
                const bool manager = (turn == 0) == (i % 2 == 0);
                const std::uint64_t start = SDL_GetPerformanceCounter();
                std::uint64_t allocations = 0;
                (manager ? oursCost : referenceCost).Measure(g_3dDevice.Device(), [&] {
                    allocations = CountAllocations([&] { manager ? frame(managed) : frame(direct); });
                });
                const double spent = MsBetween(start, SDL_GetPerformanceCounter());
                (manager ? oursAllocations : referenceAllocations) += allocations;
                (manager ? ours : reference).push_back(spent);
            }
        }
        state.SetIterationTime(Median(ours) / 1000.0);
        state.counters["frame_median_us"] = 1000.0 * Median(ours);
        state.counters["reference_median_us"] = 1000.0 * Median(reference);
        state.counters["manager_adds_us"] = 1000.0 * (Median(ours) - Median(reference));
        state.counters["frame_median_us_cpu"] = 1000.0 * oursCost.CpuMedianMs();
        state.counters["reference_median_us_cpu"] = 1000.0 * referenceCost.CpuMedianMs();
        state.counters["manager_adds_us_cpu"] = 1000.0 * (oursCost.CpuMedianMs() - referenceCost.CpuMedianMs());
        oursCost.Report(state, "");
        referenceCost.Report(state, "reference_");
        state.counters["process_steps_us_cpu"] = 1000.0 * Median(stepsCpu);
        state.counters["allocs_per_frame"] = double(oursAllocations) / kFrames;
        state.counters["reference_allocs_per_frame"] = double(referenceAllocations) / kFrames;
    }
    manager.RemoveAllWindows();
    SetUIHost(nullptr);
    g_Renderer = nullptr;
}

} // namespace

BENCHMARK(WindowManagerFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
