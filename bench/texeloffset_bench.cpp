// The texel-offset measurement of start-up on a 1024 x 768 OpenGL window of SDL's off-screen
// driver (Mesa's llvmpipe): 65,536 candidate quads in two scenes, each read back. Goal: under
// 100 ms. A start on a device already measured skips it (the settings store keeps the result).

#include "3dlib/3ddevice.h"
#include "platform/display.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

void TexelOffsetCalibration(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto window = plat::CreateWindow(plat::WindowBackend::Sdl, { "", 0, 0, kWidth, kHeight });
    C3dDevice device;
    const SDeviceGuid guid {};
    if (!window || device.Init(window.get(), nullptr, &guid, nullptr, kInitBackBuffer) != kD3dOk) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    bool measured = true;
    for (auto _ : state) {
        measured = device.CalibrateTexelOffset() && measured;
    }
    if (!measured) {
        state.SkipWithError("the measurement failed");
    }
    state.counters["offset_u"] = TexelOffset.u;
    state.counters["offset_v"] = TexelOffset.v;
    device.ReleaseAll();
}

} // namespace

BENCHMARK(TexelOffsetCalibration)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
