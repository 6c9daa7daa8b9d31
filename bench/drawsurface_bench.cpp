// Window composition, projection and screenshots on the headless device (texels and the back
// buffer in memory; the GPU upload is the device benchmark's).
//
// DrawDC/<alpha>: composing an 800 x 600 surface into another, keyed (0) or alpha-blended (1)
// (goal: 3 ms each).
// DrawToScreen: DrawToScreen of a dirty 800 x 600 opaque surface: the 1555 tile conversion and
// upload of its six tiles and their queuing (goal: 3 ms).
// ProjectVertex: points projected per second on one core (goal: 50 M/s).
// WriteScreenJpeg: the 1024 x 768 back buffer written as a JPEG file (goal: 50 ms).

#include "3dlib/3ddevice.h"
#include "3dlib/dcbitmap.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "platform/display.h"
#include "support/headlessrenderer.h"
#include "support/tempinstallroot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// g_3dDevice on a headless 1024 x 768 device with a renderer as g_Renderer, for the whole run.
CRenderer* Renderer()
{
    static SHeadlessRenderer headless = MakeHeadlessRenderer(1024, 768);
    g_Renderer = headless.renderer.get();
    return headless.renderer.get();
}

void FillNoise(CDCBitmap& bitmap, bool withKeys)
{
    std::mt19937 random(3);
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) {
        bitmap.Pixels()[i] = withKeys && (random() % 4 == 0) ? kDCColorKey : random();
    }
}

void DrawDC(benchmark::State& state)
{
    CDCBitmap target(kWidth, kHeight), source(kWidth, kHeight);
    FillNoise(target, false);
    FillNoise(source, true);
    source.SetAlpha(state.range(0) != 0);
    for (auto _ : state) {
        target.DrawDC(0, 0, kWidth, kHeight, source);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DrawDC)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DrawToScreen(benchmark::State& state)
{
    CRenderer* renderer = Renderer();
    if (!renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    CDCBitmap bitmap(kWidth, kHeight);
    FillNoise(bitmap, true);
    for (auto _ : state) {
        bitmap.AddBrightness(0, 0, 1, 1, 0); // marks the surface dirty
        bitmap.DrawToScreen(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
        state.PauseTiming();
        renderer->ResetLists();
        state.ResumeTiming();
    }
}
BENCHMARK(DrawToScreen)->Unit(benchmark::kMillisecond);

void ProjectVertex(benchmark::State& state)
{
    CRenderer* renderer = Renderer();
    if (!renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    const float eye[3] = { 0, 200, -300 }, target[3] = { 0, 0, 0 }, up[3] = { 0, 1, 0 };
    CMatrix view;
    view.MakeLookAt(eye, target, up);
    std::vector<float> points(3 * 4096);
    std::mt19937 random(5);
    for (float& p : points) {
        p = float(random() % 200) - 100.0f;
    }
    std::vector<D3DTLVERTEX> out(4096);
    for (auto _ : state) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            renderer->ProjectVertex(&points[i * 3], view, out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
}
BENCHMARK(ProjectVertex)->Unit(benchmark::kMicrosecond);

void WriteScreenJpeg(benchmark::State& state)
{
    CRenderer* renderer = Renderer();
    if (!renderer) {
        state.SkipWithError("no headless device");
        return;
    }
    TempInstallRoot root;
    g_3dDevice.ClearTargetAndZ(0x00336699u);
    for (auto _ : state) {
        if (!renderer->WriteScreenJpeg("shot.jpg", nullptr)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(WriteScreenJpeg)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
