// Frame time in the sample map while 50 monsters each receive the aimed sample skill every
// second, against the same scene without casts, in the same run: the whole program on the
// sample data set, logged in at the local test server by the scripted player of the
// end-to-end test (so the development ports 6900-6902 and 6951-6953 must be free; run it
// alone, e.g. under `flock /tmp/quen-e2e.lock`).
//
// The server places 50 monsters in view around the start cell (ten columns two cells apart,
// five rows) and, from some seconds after the map is loaded, plays stretches of casting: every
// second each monster starts the casting of the aimed skill at its neighbour in the list
// (casting notice, one second of casting with its opener) and the casts started a second
// before go off on their targets (skill-use notice, the skill's clip on the target), so each
// monster receives the skill once a second. Quiet stretches without casts lie between. The
// player does nothing in the map; the frames are sorted by the time since the first casts
// showed (the frame in which the live scripted effects jump by the casters' number): frames
// of the steady casting (past its first round, before its last) against the frames of the
// quiet stretches once the last effects have ended.
//
// SkillCastsGl: the OpenGL device of SDL's off-screen driver at 800 x 664 (the program takes no
// screen lower than 664 lines; Mesa's llvmpipe here), wall-clock time between frames (the game
// mode sleeps 1 ms after each). SkillCastsCpu:
// the same on the headless window backend, whose recording device draws nothing, in the main
// thread's CPU time per frame: the CPU side alone. Counters: the medians and 99th percentiles
// of both scenes in ms, the casting median over the quiet one, the casting median's share of a
// 16.7 ms frame, the device counts and the main thread's CPU time per frame of both scenes with
// the casting ones over the quiet ones (goals: at most 2 times the draw calls and the fill, at
// most 1.5 times the CPU time), and the mean live scripted effects and primitives of both
// scenes, which show that the frames were sorted right.

#include "3dlib/3ddevice.h"
#include "appbase/appstate.h"
#include "effect/primitives/effectprim.h"
#include "effect/scripted/qeneffect.h"
#include "platform/display.h"

#include "framecost.h"
#include "hexpacket.h"
#include "sampleroad.h"
#include "sampleskills.h"
#include "stretchscenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kMonsters = 50;
constexpr int kColumns = 10;
constexpr std::uint32_t kFirstMonsterId = 110001000;
constexpr int kSkillId = 16;
constexpr std::uint32_t kRoundMs = 1000;
// Rounds of casting in a stretch, the quiet time after one, and the stretches of a run.
constexpr int kRounds = 8;
constexpr std::uint32_t kQuietMs = 10000;
constexpr int kStretches = 3;
constexpr std::uint32_t kStretchMs = kRounds * kRoundMs + kQuietMs;
// From the map-loaded notice to the first casts, and the map's own settling before the first
// quiet frame counts.
constexpr std::uint32_t kFirstCastMs = 8000;
constexpr std::uint32_t kSettleMs = 3000;
// Margins: the steady casting starts with the first skill use and leaves out the last round;
// the quiet frames start once the last clip, opener and casting balloon have gone.
constexpr double kSteadyFromMs = 1500;
constexpr double kSteadyBeforeEndMs = 500;
constexpr double kQuietAfterCastsMs = 6000;
constexpr double kQuietBeforeCastsMs = 500;
constexpr std::uint32_t kRoadFrames = 100000;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The synthetic frame's width; the program takes no screen lower than 664 lines.
constexpr int kScreenWidth = kWidth;
constexpr int kScreenHeight = 664;

std::uint32_t MonsterId(int index)
{
    return kFirstMonsterId + static_cast<std::uint32_t>(index % kMonsters);
}

// The test server's layer: the monsters replace the road's one, and the stretches of casting
// are repeated injections after the map-loaded notice. Monster i casts at monster i + 1.
std::string CastingLayerJson(const SSampleManifest& manifest, const SSampleSkill& skill)
{
    std::string actors;
    std::string castings;
    std::string uses;
    for (int i = 0; i < kMonsters; ++i) {
        const int x = manifest.startX - kColumns + 1 + 2 * (i % kColumns);
        const int y = manifest.startY - 4 + 2 * (i / kColumns);
        actors += std::string(i == 0 ? "" : ", ") + "{\"actor_id\": " + std::to_string(MonsterId(i))
            + ", \"job\": " + std::to_string(SSampleMonster::kJob) + ", \"x\": " + std::to_string(x)
            + ", \"y\": " + std::to_string(y) + ", \"object_type\": 5}";
        castings += CHexPacket()
                        .U16(0x013E)
                        .U32(MonsterId(i))
                        .U32(MonsterId(i + 1))
                        .U16(0)
                        .U16(0)
                        .U16(kSkillId)
                        .U32(static_cast<std::uint32_t>(skill.element))
                        .U32(kRoundMs)
                        .Hex();
        uses += CHexPacket()
                    .U16(0x011A)
                    .U16(kSkillId)
                    .U16(static_cast<std::uint32_t>(skill.level))
                    .U32(MonsterId(i + 1))
                    .U32(MonsterId(i))
                    .U8(1)
                    .Hex();
    }
    std::string inject;
    for (int stretch = 0; stretch < kStretches; ++stretch) {
        const std::uint32_t start = kFirstCastMs + static_cast<std::uint32_t>(stretch) * kStretchMs;
        const auto entry = [&](const std::string& hex, std::uint32_t afterMs) {
            return std::string(inject.empty() ? "" : ", ") + MapLoadedInjection(hex, afterMs, kRoundMs, kRounds);
        };
        inject += entry(castings, start);
        inject += entry(uses, start + kRoundMs);
    }
    return "{\"map\": {\"actors\": [" + actors + "]}, \"inject\": [" + inject + "]}\n";
}

// One frame in the map: when it ended since the map's first frame, how long it took, its CPU
// time and device counts, and the live effects after it.
struct SFrameSample {
    double atMs;
    double frameMs;
    double cpuMs;
    plat::DeviceCounts counts;
    std::size_t scripted;
    std::size_t primitives;
};

// Which frames belong to the steady casting and which to a quiet stretch.
constexpr SStretchPlan kCastingPlan { kStretchMs, kSettleMs, kSteadyFromMs, kRounds* kRoundMs - kSteadyBeforeEndMs,
    kRounds* kRoundMs + kQuietAfterCastsMs, kStretchMs - kQuietBeforeCastsMs, kQuietBeforeCastsMs };

// The frames of one scene: their times, their cost and the mean live effects.
struct SScene {
    std::vector<double> frameMs;
    CFrameCost cost;
    double scripted = 0;
    double primitives = 0;

    void Add(const SFrameSample& frame)
    {
        frameMs.push_back(frame.frameMs);
        cost.Add(frame.counts, frame.cpuMs);
        scripted += double(frame.scripted);
        primitives += double(frame.primitives);
    }
    double Mean(double sum) const { return frameMs.empty() ? 0.0 : sum / double(frameMs.size()); }
};

void SkillCasts(benchmark::State& state, plat::WindowBackend backend)
{
    const std::vector<SSampleSkill> skills = SampleSkills();
    const auto aimed = std::ranges::find(skills, kSkillId, &SSampleSkill::id);
    if (aimed == skills.end()) {
        state.SkipWithError("the sample set has no aimed skill 16");
        return;
    }
    for (auto _ : state) {
        CSampleRoad road;
        const std::filesystem::path layer = road.Root() / "skillcasts.json";
        std::ofstream(layer) << CastingLayerJson(road.Manifest(), *aimed);
        std::string error;
        if (!road.Prepare(error, { layer })) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The player's saved options choose the screen.
        std::filesystem::create_directories(road.Root() / "SaveData");
        std::ofstream(road.Root() / "SaveData" / "OptionInfo.lua")
            << "OptionInfoList = { WIDTH = " << kScreenWidth << ", HEIGHT = " << kScreenHeight << " }\n";
        // The first casts show as a jump of the live scripted effects by half the casters.
        CStretchRecorder<SFrameSample> measure(backend == plat::WindowBackend::Headless, kStretches * kStretchMs);
        CSampleRoadPlayer player([&measure](CSampleRoadPlayer&, plat::Window& window, CGameMode&, CWorld&,
                                     std::uint32_t inMap) {
            MeasureFill(g_3dDevice.Device());
            measure.Step(
                window, inMap,
                [](const SFrameTime& time) {
                    return SFrameSample { time.atMs, time.frameMs, time.cpuMs, PresentedCounts(g_3dDevice.Device()),
                        CQenEffect::LiveCount(), CEffectPrim::LiveCount() };
                },
                [](const SFrameSample& sample, const std::vector<SFrameSample>& before) {
                    return !before.empty() && sample.scripted >= before.back().scripted + kMonsters / 2;
                });
        });
        g_app = SAppState {}; // a run ends with the quit state set; a new process starts without it
        road.Run(player, kRoadFrames, backend);
        road.Server().Wait();
        SScene casting;
        SScene quiet;
        if (!measure.Split(kCastingPlan, casting, quiet)) {
            state.SkipWithError(("the casts did not show in the map\n" + player.trail).c_str());
            return;
        }
        // The casting frames must show the casts' effects, the quiet ones none of them.
        if (casting.frameMs.empty() || quiet.frameMs.empty()
            || casting.Mean(casting.scripted) < quiet.Mean(quiet.scripted) + kMonsters / 2) {
            state.SkipWithError("the frames of the two scenes could not be told apart");
            return;
        }
        const double castingMs = Median(casting.frameMs);
        const double quietMs = Median(quiet.frameMs);
        state.SetIterationTime(castingMs / 1000.0);
        state.counters["casting_median_ms"] = castingMs;
        state.counters["casting_p99_ms"] = Percentile(casting.frameMs, 0.99);
        state.counters["quiet_median_ms"] = quietMs;
        state.counters["quiet_p99_ms"] = Percentile(quiet.frameMs, 0.99);
        state.counters["casting_over_quiet"] = castingMs / quietMs;
        state.counters["casting_share_of_16.7ms"] = castingMs / kFrameBudgetMs;
        state.counters["casting_frames"] = double(casting.frameMs.size());
        state.counters["quiet_frames"] = double(quiet.frameMs.size());
        state.counters["casting_scripted_effects"] = casting.Mean(casting.scripted);
        state.counters["quiet_scripted_effects"] = quiet.Mean(quiet.scripted);
        state.counters["casting_primitives"] = casting.Mean(casting.primitives);
        state.counters["quiet_primitives"] = quiet.Mean(quiet.primitives);
        casting.cost.Report(state, "casting_");
        quiet.cost.Report(state, "quiet_");
        const auto draws = &plat::DeviceCounts::drawCalls;
        state.counters["casting_over_quiet_draw_calls"] = casting.cost.PerFrame(draws) / quiet.cost.PerFrame(draws);
        state.counters["casting_over_quiet_fill"] = casting.cost.FillPerFrame() / quiet.cost.FillPerFrame();
        state.counters["casting_over_quiet_cpu"] = casting.cost.CpuMedianMs() / quiet.cost.CpuMedianMs();
    }
}

void SkillCastsGl(benchmark::State& state)
{
    SkillCasts(state, plat::WindowBackend::Sdl);
}

void SkillCastsCpu(benchmark::State& state)
{
    SkillCasts(state, plat::WindowBackend::Headless);
}

} // namespace

BENCHMARK(SkillCastsGl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(SkillCastsCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
