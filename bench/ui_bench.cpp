// The windows' share of a frame.
//
// WindowsInFrame: the synthetic game frame of the renderer benchmark (800 x 600, OpenGL device
// of an offscreen window) with 60 top-level windows composed over it as the window manager's
// draw pass does: each window 180 x 110 with a frame, six text lines (plain, colour-coded,
// outlined, shadowed) and two buttons with centred captions; every tenth window a
// render-primitive window with a colour quad. Argument 0: one window repaints its text each
// frame (steady state); argument 1: every window repaints every frame. Frames with and without
// the windows are timed in turn, each finished with glFinish; the counters give the medians of
// 100 frames and the windows' share of the frame with them.
//
// Composition: 40 top-level surface windows with 12 children each, one child invalidated per
// pass, against the same pass after InvalidateAll on every window (goal: the steady pass at
// most 15 % of the full one; more means dirty tracking recomposes what did not change).
//
// ChatWrapping: WrapColoredText over 1,000 chat lines of about 120 bytes (half Hangul, two
// colour codes, a bracketed name) at 300 pixels with a warm glyph cache (argument 0), against
// one GetTextExtent of each whole line (argument 1). Goal: re-wrapping 1,000 lines within a
// 16 ms frame. Argument 2 wraps 1,000 lines the fonts have never measured in every pass (the
// names and numbers change), as when a flood of new chat arrives.

#include "3dlib/dcbitmap.h"
#include "benchwindow.h"
#include "framecost.h"
#include "syntheticframe.h"
#include "ui/manager/uidispatchscope.h"
#include "ui/window/uiwindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace bench;

constexpr int kWindows = 60;
constexpr int kFrames = 100;

class CaptionButton final : public UIWindow {
public:
    explicit CaptionButton(std::string caption)
        : m_caption(std::move(caption))
    {
    }
    void OnDraw() override
    {
        ClearDC(0xFF404040);
        DrawBoxLine(0, 0, GetWidth(), GetHeight(), 0xFFC0C0C0);
        TextOutCentered(0, 4, m_caption, GetWidth(), 0, 12, 0x00FFFFFF);
    }

private:
    std::string m_caption;
};

class TextPanel final : public UIWindow {
public:
    TextPanel(int index, bool renderPrimitive)
        : UIWindow(renderPrimitive)
        , m_index(index)
    {
    }
    void OnCreate(int width, int height) override
    {
        if (IsRenderPrimitive()) {
            SetColorQuad(width, height, 0xC0202040);
        }
        for (int i = 0; i < 2; ++i) {
            auto* button = new CaptionButton(i == 0 ? "OK" : "Cancel");
            button->Create(60, 20);
            button->Move(20 + i * 80, height - 26);
            AddChild(button);
        }
    }
    void OnDraw() override
    {
        ClearDC(IsRenderPrimitive() ? 0x00FF00FF : 0xFF181818);
        DrawRoundBoxLine(0, 0, GetWidth(), GetHeight(), 0xFF808080);
        const std::string counter = "Window " + std::to_string(m_index) + " frame " + std::to_string(++m_paints);
        TextOut(8, 6, counter, 0, 0, 12, 0x00FFFFFF);
        std::uint32_t color = 0x00FFFFFF;
        TextOutColored(8, 22, "^ff0000Party^ffffff: [Hunter] joined the ^00ff00guild", 0, color, 0, 12, false);
        TextOutWithOutline(8, 38, "Outlined name", 0, 0x00FFFFFF, 0, 0, 12);
        TextOutWithShadow(8, 54, "Shadowed notice line", 0, 0x0000FFFF, 0, 0, 12);
        TextOutRightAligned(GetWidth() - 8, 6, "12:34", 0, 0, 12, 0x00C0C0C0);
        TextOut(8, 70, "Zeny 1,234,567", 0, 0, 12, 0x0080FFFF);
    }

private:
    int m_index;
    int m_paints = 0;
};

// The window manager's draw pass over the top-level windows.
void ComposeWindows(const std::vector<std::unique_ptr<UIWindow, BenchWindowDeleter>>& windows)
{
    const UIDispatchScope dispatch;
    for (const auto& window : windows) {
        window->DoDraw(false);
        if (window->IsRenderPrimitive()) {
            if (CTexture* texture = window->WindowTexture()) {
                texture->DrawRegion(
                    window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight(), window->GetColor());
            }
        } else {
            window->Surface()->DrawToScreen(
                window->GetX(), window->GetY(), window->GetWidth(), window->GetHeight(), window->GetColor());
        }
        window->FlushTextures();
        window->OnPostDraw();
    }
}

void WindowsInFrame(benchmark::State& state)
{
    RendererScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("no OpenGL device on an offscreen window");
        return;
    }
    g_Renderer = &scene.Renderer();
    std::vector<std::unique_ptr<UIWindow, BenchWindowDeleter>> windows;
    for (int i = 0; i < kWindows; ++i) {
        auto window = std::unique_ptr<UIWindow, BenchWindowDeleter>(new TextPanel(i, i % 10 == 0));
        window->Create(180, 110);
        window->Move((i % 8) * 100, (i / 8) * 70);
        windows.push_back(std::move(window));
    }
    const bool repaintAll = state.range(0) != 0;
    int frame = 0;
    auto withWindows = [&] {
        if (repaintAll) {
            for (const auto& window : windows) {
                window->InvalidateAll();
            }
        } else {
            windows[std::size_t(frame % kWindows)]->Invalidate();
        }
        ++frame;
        ComposeWindows(windows);
    };
    scene.Frame(withWindows); // first paint of every window, textures made
    for (auto _ : state) {
        std::vector<double> bare, full;
        CFrameCost bareCost, fullCost;
        plat::Device3D* device = g_3dDevice.Device();
        for (int i = 0; i < kFrames; ++i) {
            const std::uint64_t start = SDL_GetPerformanceCounter();
            bareCost.Measure(device, [&] { scene.Frame(); });
            const std::uint64_t middle = SDL_GetPerformanceCounter();
            fullCost.Measure(device, [&] { scene.Frame(withWindows); });
            const std::uint64_t end = SDL_GetPerformanceCounter();
            bare.push_back(MsBetween(start, middle));
            full.push_back(MsBetween(middle, end));
        }
        state.SetIterationTime(Median(full) / 1000.0);
        state.counters["frame_median_ms"] = Median(bare);
        state.counters["with_windows_median_ms"] = Median(full);
        state.counters["windows_share"] = (Median(full) - Median(bare)) / Median(full);
        bareCost.Report(state, "bare_");
        fullCost.Report(state, "with_windows_");
        CFrameCost::ReportAdded(state, "windows_", fullCost, bareCost);
    }
    windows.clear();
    g_Renderer = nullptr;
}

class Leaf final : public UIWindow {
public:
    void OnDraw() override { ClearDC(0xFF303030 + std::uint32_t(++m_paints % 64)); }

private:
    int m_paints = 0;
};

void Composition(benchmark::State& state)
{
    std::vector<std::unique_ptr<UIWindow, BenchWindowDeleter>> windows;
    for (int i = 0; i < 40; ++i) {
        auto window = std::unique_ptr<UIWindow, BenchWindowDeleter>(new Leaf);
        window->Create(200, 150);
        for (int c = 0; c < 12; ++c) {
            auto* child = new Leaf;
            child->Create(40, 30);
            child->Move((c % 4) * 48, (c / 4) * 40);
            window->AddChild(child);
        }
        windows.push_back(std::move(window));
    }
    const bool full = state.range(0) != 0;
    std::size_t next = 0;
    for (auto _ : state) {
        if (full) {
            for (const auto& window : windows) {
                window->InvalidateAll();
            }
        } else {
            windows[next % windows.size()]->Children()[next % 12]->Invalidate();
            ++next;
        }
        const UIDispatchScope dispatch;
        for (const auto& window : windows) {
            benchmark::DoNotOptimize(window->DoDraw(false));
        }
    }
}

std::vector<std::string> ChatLines(int first = 0)
{
    std::vector<std::string> lines;
    const std::string hangul = "\xB0\xA1\xB3\xAA\xB4\xD9\xB6\xF3\xB8\xB6\xB9\xD9\xBB\xE7\xBE\xC6";
    for (int i = first; i < first + 1000; ++i) {
        std::string line = "^ff8000[Guild] ^ffffff" + hangul + " [Knight" + std::to_string(i) + "] " + hangul + hangul
            + " words " + std::to_string(i * 7) + " " + hangul;
        lines.push_back(line);
    }
    return lines;
}

void ChatWrapping(benchmark::State& state)
{
    UIWindow window;
    window.Create(300, 200);
    std::vector<std::string> lines = ChatLines();
    const bool floor = state.range(0) == 1;
    const bool fresh = state.range(0) == 2;
    int pass = 0;
    std::vector<std::string> wrapped;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            lines = ChatLines(++pass * 1000);
            state.ResumeTiming();
        }
        for (const std::string& line : lines) {
            if (floor) {
                STextSize size;
                benchmark::DoNotOptimize(window.GetTextExtent(size, line, 0, 0, 12));
            } else {
                wrapped.clear();
                window.WrapColoredText(line, wrapped, 300);
            }
        }
    }
    state.counters["us_per_line"] = benchmark::Counter(
        double(lines.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(Composition)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChatWrapping)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowsInFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
