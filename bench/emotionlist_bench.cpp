// The emotion list's share of a frame.
//
// EmotionListFrame: the synthetic game frame of the renderer benchmark with the emotion list
// (246 x 330, 61 emotions, 30 on the page) composed over it as the window manager's draw pass
// does, after the window's OnProcess. Argument 1: the emotion buttons animate, so OnProcess
// invalidates all 30 every frame and the window is recomposed and uploaded; argument 0, the
// reference: the same window with the buttons' animation off. Each frame is finished with
// glFinish; the figure is the median of 300 frames in milliseconds. Goal: the animated list
// adds under 1 ms a frame over the reference.

#include "3dlib/3ddevice.h"
#include "3dlib/actres.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/sprres.h"
#include "benchwindow.h"
#include "framecost.h"
#include "resource/resmgr.h"
#include "support/actwriter.h"
#include "support/mainluascope.h"
#include "support/sprwriter.h"
#include "support/tempinstallroot.h"
#include "syntheticframe.h"
#include "ui/controls/uispritebutton.h"
#include "ui/manager/uidispatchscope.h"
#include "windows/chatrooms/uiemotionlistwnd.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kFrames = 300;
constexpr int kActions = 40;
constexpr int kMotions = 8;

// An emotion sprite of kActions actions, each of kMotions 32 x 32 true-colour pictures.
void WriteEmotionSprite(const TempInstallRoot& root)
{
    SprWriter sprite(0x201);
    for (int i = 0; i < kMotions; ++i) {
        sprite.AddColorImage(32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF000000u | std::uint32_t(i * 0x202020)));
    }
    ActWriter action(0x205);
    for (int a = 0; a < kActions; ++a) {
        std::vector<ActWriter::SMotion> motions(kMotions);
        for (int m = 0; m < kMotions; ++m) {
            ActWriter::SClip clip;
            clip.kind = 1;
            clip.imageIndex = m;
            motions[std::size_t(m)].clips = { clip };
        }
        action.AddAction(motions);
        action.SetDelay(std::size_t(a), 1.0f);
    }
    const std::string spr = sprite.BuildString();
    const std::string act = action.BuildString();
    root.WriteFile(u8"data/sprite/이팩트/emotion.spr", spr);
    root.WriteFile(u8"data/sprite/이팩트/emotion.act", act);
}

void EmotionListFrame(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device on an offscreen window");
        return;
    }
    g_Renderer = &scene.Renderer();
    TempInstallRoot root;
    CResMgr& resources = InstanceCResMgr();
    resources.RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    resources.RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    WriteEmotionSprite(root);
    MainLuaScope lua;
    lua.Run("function GetEmotionOrderListSize() return 61 end\n"
            "function GetEmotionActionByWndIdx(i) return i % 40 end\n");

    std::unique_ptr<UIEmotionListWnd, BenchWindowDeleter> window(new UIEmotionListWnd);
    window->Create(246, 330);
    window->Move(200, 100);
    const bool animated = state.range(0) != 0;
    for (UISpriteButton* button : window->Buttons()) {
        button->SetAnimate(animated);
    }
    const auto withWindow = [&] {
        const UIDispatchScope dispatch;
        window->OnProcess();
        window->DoDraw(false);
        ComposeWindow(*window);
    };
    scene.Frame(withWindow); // first paint, caches warm
    for (auto _ : state) {
        std::vector<double> frames;
        CFrameCost cost;
        for (int i = 0; i < kFrames; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            cost.Measure(g_3dDevice.Device(), [&] { scene.Frame(withWindow); });
            frames.push_back(MsBetween(start, SDL_GetPerformanceCounter()));
        }
        state.SetIterationTime(Median(frames) / 1000.0);
        state.counters["frame_median_ms"] = Median(frames);
        cost.Report(state, "");
    }
    state.SetLabel(animated ? "animated emotion buttons" : "animation off (reference)");
    window.reset();
    resources.UnloadAll();
    g_Renderer = nullptr;
}
BENCHMARK(EmotionListFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
