// A map as full as the client lets it be, frame by frame: the whole program on the sample data
// set, logged in at the local test server by the scripted player of the end-to-end test (so the
// development ports 6900-6902 and 6951-6953 must be free; run it alone, e.g. inside a network
// namespace of its own), on the headless window backend, whose recording device takes every
// draw call and rasterises nothing (`CrowdFrameCpu`), and on the OpenGL device (`CrowdFrameGl`,
// Mesa's software rasteriser under `SDL_VIDEODRIVER=offscreen`): the program's own work per
// frame, in the main thread's CPU time, and the device's counts.
//
// Some seconds after the map loaded the server makes it a siege map (every player shows its
// guild's emblem) and 2,048 players walk into view around the own character (the bound on
// actors: those past what the map's own actors leave room for are refused), each with its name,
// its guild and its hit points, also as a party member's (a gauge under it). The 50 guilds'
// emblem pictures were downloaded in an earlier session, so every emblem window shows its
// guild's picture. Half of them have the sample
// character's job; the other half a job the data set holds no body files for, as a server may
// name any job. Then every second each player steps one cell aside or back. Every frame runs
// the packets, the logic step of the players and their overhead windows, and draws the world
// and the windows. Each iteration plays the map twice, first with the plain crowd (the same
// players without guild and hit points, so without emblem and gauge windows), then with the
// decorated one, so both are measured side by side under the same load.
//
// Counters: the median and 99th percentile of the decorated crowd's frames (from a few seconds
// after the last player appeared) against those of the map's frames before the crowd (goal: the
// crowd's frame under 16 ms at the median), their device counts and CPU time, the players in the
// world and the windows open in the crowd's frames, which show that the frames were sorted
// right; the plain crowd's counts and CPU time (`plain_`), and the decorated crowd's over the
// plain one's draw calls (goal at most 1.5) and median CPU time (goal at most 2 on OpenGL).

#include "3dlib/3ddevice.h"
#include "appbase/appstate.h"
#include "gamedata/guildmgr.h"
#include "platform/display.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include "emblempictures.h"
#include "framecost.h"
#include "hexpacket.h"
#include "playerpackets.h"
#include "sampleroad.h"
#include "stretchscenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kPlayers = 2048;
constexpr std::uint32_t kFirstPlayerId = 150000;
constexpr std::uint32_t kFirstCharId = 250000;
// The players stand two to a cell on a square around the start cell.
constexpr int kSquare = 32;
constexpr int kPlayersPerCell = 2;
constexpr std::uint32_t kKnownJob = 0;
constexpr std::uint32_t kJobWithoutFiles = 1;
constexpr int kGuilds = 50;
constexpr std::uint32_t kEmblemVersion = 1;
constexpr std::uint32_t kWalkMs = 150;
constexpr std::uint32_t kHitPoints = 400;
// The map kind that shows guild emblems over the players.
constexpr std::uint32_t kSiegeMapKind = 3;
// From the map-loaded notice: the crowd appears, then steps aside and back each second.
constexpr std::uint32_t kCrowdMs = 8000;
constexpr std::uint32_t kStepMs = 1000;
constexpr int kSteps = 40;
// The map's own frames count from its settling to the crowd; the crowd's from some seconds
// after the last player came to the end of the steps.
constexpr double kSettleMs = 3000;
constexpr double kCrowdSettleMs = 4000;
constexpr double kCrowdFramesMs = 25000;
constexpr std::uint32_t kTipsFrame = 30;
constexpr std::uint32_t kRoadFrames = 200000;
constexpr double kFrameBudgetMs = 16.0;

struct SCell {
    std::uint32_t x;
    std::uint32_t y;
};

SCell PlayerCell(const SSampleManifest& manifest, int index)
{
    const int square = index / kPlayersPerCell;
    return { std::uint32_t(manifest.startX - kSquare / 2 + square % kSquare),
        std::uint32_t(manifest.startY - kSquare / 2 + square / kSquare) };
}

// The crowd with its guild emblems and hit-point gauges, or the plain one without either.
enum class ECrowd { Plain, Decorated };

// A player walking onto its cell, with a name, and in the decorated crowd a guild and its hit
// points (a plain player has no guild and no gauge).
std::string Appearance(const SSampleManifest& manifest, int index, ECrowd crowd)
{
    const bool decorated = crowd == ECrowd::Decorated;
    const SCell cell = PlayerCell(manifest, index);
    SPlayerLook look;
    look.id = kFirstPlayerId + std::uint32_t(index);
    look.charId = kFirstCharId + std::uint32_t(index);
    look.job = index % 2 == 0 ? kKnownJob : kJobWithoutFiles;
    look.sex = std::uint32_t(index % 2);
    look.x = cell.x;
    look.y = cell.y;
    look.walkMs = kWalkMs;
    if (decorated) {
        look.guild = 1 + std::uint32_t(index % kGuilds);
        look.emblemVersion = kEmblemVersion;
        look.gaugeMax = kHitPoints;
        look.gaugeNow = kHitPoints * 3 / 4;
    }
    look.name = "crowd" + std::to_string(index);
    return WalkingAppearance(look);
}

// A party member's hit points (0x0106), which show a gauge under the player.
std::string PartyHitPoints(int index)
{
    return CHexPacket()
        .U16(0x0106)
        .U32(kFirstPlayerId + std::uint32_t(index))
        .U16(kHitPoints * 3 / 4)
        .U16(kHitPoints)
        .Hex();
}

std::string Step(const SSampleManifest& manifest, int index, bool aside)
{
    const SCell cell = PlayerCell(manifest, index);
    const SCell from = aside ? cell : SCell { cell.x + 1, cell.y };
    const SCell to = aside ? SCell { cell.x + 1, cell.y } : cell;
    return CHexPacket()
        .U16(0x0086)
        .U32(kFirstPlayerId + std::uint32_t(index))
        .Move(from.x, from.y, to.x, to.y)
        .U32(0)
        .Hex();
}

std::string CrowdLayerJson(const SSampleManifest& manifest, ECrowd kind)
{
    std::string crowd = CHexPacket().U16(0x0199).U16(kSiegeMapKind).Hex();
    std::string aside;
    std::string back;
    for (int i = 0; i < kPlayers; ++i) {
        crowd += Appearance(manifest, i, kind);
        if (kind == ECrowd::Decorated) {
            crowd += PartyHitPoints(i);
        }
        aside += Step(manifest, i, true);
        back += Step(manifest, i, false);
    }
    return "{\"inject\": [" + MapLoadedInjection(crowd, kCrowdMs) + ", "
        + MapLoadedInjection(aside, kCrowdMs + kStepMs, 2 * kStepMs, kSteps / 2) + ", "
        + MapLoadedInjection(back, kCrowdMs + 2 * kStepMs, 2 * kStepMs, kSteps / 2) + "]}\n";
}

struct SFrameSample {
    double atMs;
    double cpuMs;
    plat::DeviceCounts counts;
    std::size_t actors;
    std::size_t windows;
};

struct SScene {
    std::vector<double> cpuMs;
    CFrameCost cost;
    double actors = 0;
    double windows = 0;

    void Add(const SFrameSample& frame)
    {
        cpuMs.push_back(frame.cpuMs);
        cost.Add(frame.counts, frame.cpuMs);
        actors += double(frame.actors);
        windows += double(frame.windows);
    }
    double Mean(double total) const { return cpuMs.empty() ? 0.0 : total / double(cpuMs.size()); }
};

// The map's frames before the crowd and the crowd's frames of one play of the map.
struct SPlay {
    SScene bare;
    SScene crowd;
    // The guilds whose emblem picture the program had loaded at the end.
    int emblemPictures = 0;
};

// Plays the map once with `kind` of crowd on `backend`; an empty result with `error` set when
// the crowd did not show or the scenes could not be told apart.
std::optional<SPlay> PlayCrowd(ECrowd kind, plat::WindowBackend backend, std::string& error)
{
    CSampleRoad road;
    const std::filesystem::path layer = road.Root() / "crowd.json";
    std::ofstream(layer) << CrowdLayerJson(road.Manifest(), kind);
    if (!road.Prepare(error, { layer })) {
        return std::nullopt;
    }
    CMapFrameTimer timer(true);
    std::vector<SFrameSample> frames;
    std::optional<double> crowdAtMs;
    bool closed = false;
    int emblemPictures = 0;
    CSampleRoadPlayer player(
        [&](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld& world, std::uint32_t inMap) {
            if (inMap == 0) {
                WriteEmblemPictures(road.Root(), 1, kGuilds, int(kEmblemVersion));
            }
            if (inMap == kTipsFrame) {
                self.CloseTipBox(window);
            }
            const std::optional<SFrameTime> time = timer.Step(inMap);
            if (!time || closed) {
                return;
            }
            MeasureFill(g_3dDevice.Device());
            const std::size_t actors = world.Actors().size();
            frames.push_back({ time->atMs, time->cpuMs, PresentedCounts(g_3dDevice.Device()), actors,
                g_WindowMgr->Windows().size() });
            if (!crowdAtMs && actors >= kPlayers / 2) {
                crowdAtMs = time->atMs;
            }
            if (crowdAtMs && time->atMs > *crowdAtMs + kCrowdSettleMs + kCrowdFramesMs) {
                for (int guild = 1; guild <= kGuilds; ++guild) {
                    emblemPictures += g_GuildMgr->FindEmblem(guild) ? 1 : 0;
                }
                closed = true;
                window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
            }
        });
    g_app = SAppState {}; // a run ends with the quit state set; a new process starts without it
    road.Run(player, kRoadFrames, backend);
    road.Server().Wait();
    if (!crowdAtMs || !closed) {
        error = "the crowd did not show in the map\n" + player.trail;
        return std::nullopt;
    }
    SPlay play;
    play.emblemPictures = emblemPictures;
    for (const SFrameSample& frame : frames) {
        if (frame.atMs >= kSettleMs && frame.atMs < *crowdAtMs - 500) {
            play.bare.Add(frame);
        } else if (frame.atMs >= *crowdAtMs + kCrowdSettleMs) {
            play.crowd.Add(frame);
        }
    }
    if (play.bare.cpuMs.empty() || play.crowd.cpuMs.empty()) {
        error = "the frames of the two scenes could not be told apart";
        return std::nullopt;
    }
    return play;
}

void CrowdFrame(benchmark::State& state, plat::WindowBackend backend)
{
    for (auto _ : state) {
        std::string error;
        const std::optional<SPlay> plain = PlayCrowd(ECrowd::Plain, backend, error);
        const std::optional<SPlay> decorated = plain ? PlayCrowd(ECrowd::Decorated, backend, error) : std::nullopt;
        if (!decorated) {
            state.SkipWithError(error.c_str());
            return;
        }
        const SScene& bare = decorated->bare;
        const SScene& crowd = decorated->crowd;
        const double crowdMs = Median(crowd.cpuMs);
        state.SetIterationTime(crowdMs / 1000.0);
        state.counters["crowd_cpu_median_ms"] = crowdMs;
        state.counters["crowd_cpu_p99_ms"] = Percentile(crowd.cpuMs, 0.99);
        state.counters["crowd_cpu_longest_ms"] = *std::ranges::max_element(crowd.cpuMs);
        state.counters["bare_cpu_median_ms"] = Median(bare.cpuMs);
        state.counters["crowd_frames_over_16ms"]
            = double(std::ranges::count_if(crowd.cpuMs, [](double ms) { return ms > kFrameBudgetMs; }));
        state.counters["crowd_frames"] = double(crowd.cpuMs.size());
        state.counters["crowd_actors"] = crowd.Mean(crowd.actors);
        state.counters["crowd_windows"] = crowd.Mean(crowd.windows);
        state.counters["plain_actors"] = plain->crowd.Mean(plain->crowd.actors);
        state.counters["plain_windows"] = plain->crowd.Mean(plain->crowd.windows);
        state.counters["crowd_emblem_pictures"] = decorated->emblemPictures;
        crowd.cost.Report(state, "crowd_");
        bare.cost.Report(state, "bare_");
        plain->crowd.cost.Report(state, "plain_");
        CFrameCost::ReportAdded(state, "crowd_", crowd.cost, bare.cost);
        const auto draws = &plat::DeviceCounts::drawCalls;
        state.counters["crowd_over_plain_draw_calls"] = crowd.cost.PerFrame(draws) / plain->crowd.cost.PerFrame(draws);
        state.counters["crowd_over_plain_cpu"] = crowd.cost.CpuMedianMs() / plain->crowd.cost.CpuMedianMs();
    }
    state.SetLabel("2,048 walking players with emblems and gauges, half of a job without body files, against "
                   "the same without emblems and gauges");
}

void CrowdFrameCpu(benchmark::State& state)
{
    CrowdFrame(state, plat::WindowBackend::Headless);
}

void CrowdFrameGl(benchmark::State& state)
{
    CrowdFrame(state, plat::WindowBackend::Sdl);
}

} // namespace

BENCHMARK(CrowdFrameCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(CrowdFrameGl)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
