// Frames per second in the sample map while the own character walks: the whole program on the
// sample data set, logged in at the local test server by the scripted player of the end-to-end
// test (so the development ports 6900-6902 and 6951-6953 must be free), on an OpenGL window of
// SDL's off-screen driver. In the map the player clicks the ground on either side of the own
// character in turn, so that it keeps walking, and the times between frames are taken over
// the measured frames. In the same run, before the program starts, the renderer benchmark's
// synthetic game frame is drawn a few dozen times. Counters: the median frame rates of both, the
// map's share of the synthetic rate, the share of the measured frames in which the own
// character's position changed, and the device counts and CPU time per frame of both.

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "mode/game/gamemode.h"
#include "platform/display.h"
#include "world/gameobject.h"
#include "world/world.h"

#include "framecost.h"
#include "sampleroad.h"
#include "syntheticframe.h"

#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Frames in the map before the first click (the map settles), then the measured frames; the
// ground is clicked anew every kClickEvery frames, at alternate points.
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kMeasuredFrames = 300;
constexpr std::uint32_t kClickEvery = 100;
constexpr std::uint32_t kRoadFrames = 6000;
// The synthetic frame's median settles within a few dozen frames.
constexpr std::uint32_t kSyntheticFrames = 60;

// The player's part in the map: clicks, frame times and cost, and whether the own character
// moved.
struct SWalkMeasure {
    std::vector<double> frameMs;
    CFrameCost cost;
    std::uint32_t movedFrames = 0;
    std::uint64_t lastFrame = 0;
    double lastCpu = 0;
    std::optional<std::array<float, 3>> lastPosition;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, CWorld& world, std::uint32_t inMap)
    {
        if (inMap < kSettleFrames || closed) {
            return;
        }
        const std::uint32_t measured = inMap - kSettleFrames;
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double cpu = ThreadMs();
        if (lastFrame != 0) {
            frameMs.push_back(MsBetween(lastFrame, now));
            cost.Add(PresentedCounts(g_3dDevice.Device()), cpu - lastCpu);
        }
        lastFrame = now;
        lastCpu = cpu;
        if (world.Player()) {
            const std::array<float, 3> position = world.Player()->Position();
            movedFrames += lastPosition && *lastPosition != position ? 1 : 0;
            lastPosition = position;
        }
        if (measured >= kMeasuredFrames) {
            closed = true;
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            return;
        }
        if (measured % kClickEvery == 0) {
            // Right and left of the centre in turn, where the camera looks at the own character.
            const int side = (measured / kClickEvery) % 2 == 0 ? 1 : -1;
            player.Click(window, g_Renderer->Width() / 2 + side * 120, g_Renderer->Height() / 2 + 60);
        }
    }
};

// Median milliseconds of the synthetic frame over `frames` frames, with their cost; nothing
// without a device.
std::optional<double> SyntheticFrameMs(std::uint32_t frames, CFrameCost& cost)
{
    RendererScene scene;
    if (!scene.Ready()) {
        return std::nullopt;
    }
    scene.Frame(); // warms the code and the driver
    std::vector<double> times;
    for (std::uint32_t i = 0; i < frames; ++i) {
        const std::uint64_t start = SDL_GetPerformanceCounter();
        cost.Measure(g_3dDevice.Device(), [&] { scene.Frame(); });
        times.push_back(MsBetween(start, SDL_GetPerformanceCounter()));
    }
    return Median(times);
}

void SampleMapWalk(benchmark::State& state)
{
    for (auto _ : state) {
        CSampleRoad road;
        std::string error;
        if (!road.Prepare(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        SWalkMeasure walk;
        CSampleRoadPlayer player([&walk](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld& world,
                                     std::uint32_t inMap) {
            MeasureFill(g_3dDevice.Device());
            walk.Step(self, window, world, inMap);
        });
        road.Run(player, kRoadFrames);
        road.Server().Wait();
        if (walk.frameMs.size() + 1 < kMeasuredFrames) {
            state.SkipWithError(("the road did not reach the measured frames in the map\n" + player.trail).c_str());
            return;
        }
        // After the program: its start-up sets up the process-wide device for its own window.
        CFrameCost syntheticCost;
        const std::optional<double> syntheticMs = SyntheticFrameMs(kSyntheticFrames, syntheticCost);
        if (!syntheticMs) {
            state.SkipWithError("no OpenGL device on an offscreen window");
            return;
        }
        const double mapMs = Median(walk.frameMs);
        state.SetIterationTime(mapMs / 1000.0);
        state.counters["map_fps"] = 1000.0 / mapMs;
        state.counters["synthetic_fps"] = 1000.0 / *syntheticMs;
        state.counters["map_share_of_synthetic"] = *syntheticMs / mapMs;
        state.counters["walking_share"] = double(walk.movedFrames) / double(walk.frameMs.size());
        walk.cost.Report(state, "map_");
        syntheticCost.Report(state, "synthetic_");
    }
}

} // namespace

BENCHMARK(SampleMapWalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
