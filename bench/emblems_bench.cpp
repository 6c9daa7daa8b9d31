// Guild emblems arriving by the thousand and their players leaving again, in the whole program:
// the sample road logged in at the local test server by the scripted player of the end-to-end
// test (the development ports must be free: run it alone, e.g. in a network namespace of its
// own), on the headless window backend.
//
// `EmblemBurstCpu`: an earlier session left 1,000 guilds' emblems in the folder; some seconds
// after the map loaded, the server sends 1,000 guilds' emblems at once (0x0152, each a
// compressed 24 x 24 picture), as a busy or hostile server may. The main thread's CPU time of
// each frame from the burst on, against the map's frames before it. Goal: no frame over 50 ms
// (`burst_cpu_longest_ms`, `burst_frames_over_50ms`). The run waits for the disk before it
// closes: `burst_files_written` (goal 1,000) and `folder_files` (2,000: the folder keeps every
// guild's file) show that every emblem reached the disk and no other guild's file went.
//
// `EmblemCrowdHeap`: five waves of 1,000 players walk into view on a siege map (every player
// shows its guild's emblem), each player of a guild of its own whose emblem picture is on the
// disk, and go out of sight some seconds later, one wave after the other. The heap in use
// (mallinfo2) once the last wave has been gone for 20 s, against the heap before the first
// wave: `emblem_heap_added_mb` (goal under 5) and its peak. Each iteration plays the same
// waves without guilds first, in the same process: `plain_heap_added_mb` is what the players
// leave behind without emblems. `emblem_resources_added` counts the resources still cached.
//
// `EmblemWaveCpu`: the same five waves, each player of a guild the program has never seen,
// and right behind each wave's appearances the server sends its 1,000 emblems (0x0152), as a
// hostile server may. The main thread's CPU time of each frame from the first wave to the last
// one's leaving: `wave_cpu_longest_ms` and `wave_frames_over_50ms` (goal: no frame over 50 ms),
// against the same waves without guilds played first in the same process
// (`plain_wave_cpu_longest_ms`: what a wave of 1,000 players costs without emblems).

#include "appbase/appstate.h"
#include "gamedata/guildmgr.h"
#include "platform/display.h"
#include "resource/resmgr.h"
#include "support/heapinuse.h"
#include "world/world.h"

#include "emblempictures.h"
#include "hexpacket.h"
#include "percentile.h"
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
#include <utility>
#include <vector>

namespace {

using namespace bench;

constexpr std::uint32_t kTipsFrame = 30;
constexpr std::uint32_t kRoadFrames = 200000;
constexpr double kSettleMs = 3000;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr int kEmblemVersion = 1;

// The server's packets of one run, laid on the road's scenario.
std::filesystem::path WriteLayer(CSampleRoad& road, const std::vector<std::string>& injections)
{
    std::string list;
    for (const std::string& injection : injections) {
        list += (list.empty() ? "" : ", ") + injection;
    }
    const std::filesystem::path layer = road.Root() / "emblems.json";
    std::ofstream(layer) << "{\"inject\": [" + list + "]}\n";
    return layer;
}

// Plays the road to the map and calls `step` (frames in the map, ms since the first) each frame
// until it answers false, then closes the program; false, with `error` set, when the map was
// never reached or the road did not end.
template <class TStep>
bool PlayMap(CSampleRoad& road, const std::vector<std::string>& injections, std::string& error, TStep&& step)
{
    const std::filesystem::path layer = WriteLayer(road, injections);
    if (!road.Prepare(error, { layer })) {
        return false;
    }
    CMapFrameTimer timer(true);
    bool closed = false;
    CSampleRoadPlayer player(
        [&](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld& world, std::uint32_t inMap) {
            if (inMap == kTipsFrame) {
                self.CloseTipBox(window);
            }
            const std::optional<SFrameTime> time = timer.Step(inMap);
            if (closed || !step(inMap, time, world)) {
                if (!closed) {
                    closed = true;
                    window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
                }
            }
        });
    g_app = SAppState {}; // a run ends with the quit state set; a new process starts without it
    road.Run(player, kRoadFrames, plat::WindowBackend::Headless);
    road.Server().Wait();
    if (!closed) {
        error = "the map was not reached or the road did not end\n" + player.trail;
    }
    return closed;
}

// ---- A burst of emblems -------------------------------------------------------------------

constexpr int kBurstGuilds = 1000;
constexpr int kFirstBurstGuild = 20001;
constexpr int kFirstOldGuild = 120001;
constexpr std::uint32_t kBurstMs = 8000;
// The frames measured: from a little before the burst is due to this long after it.
constexpr double kBurstFramesMs = 15000;
// After the measured frames, how long the run may wait for the disk.
constexpr double kDiskWaitMs = 120000;
constexpr double kLongFrameMs = 50;

std::string GuildEmblemPacket(int guild)
{
    const std::vector<std::uint8_t> file = EmblemFileBytes(guild);
    CHexPacket packet;
    packet.U16(0x0152).U16(std::uint32_t(12 + file.size())).U32(std::uint32_t(guild)).U32(kEmblemVersion);
    for (const std::uint8_t byte : file) {
        packet.U8(byte);
    }
    return packet.Hex();
}

// How many of the burst's emblem files are on the disk, and how many files the folder holds.
std::pair<int, int> EmblemFilesOnDisk(const std::filesystem::path& root)
{
    const std::filesystem::path folder = root / std::string(CGuildMgr::kEmblemFolder);
    int burst = 0;
    for (int guild = kFirstBurstGuild; guild < kFirstBurstGuild + kBurstGuilds; ++guild) {
        burst += std::filesystem::exists(folder / CGuildMgr::MakeEmblemFileName(guild, kEmblemVersion)) ? 1 : 0;
    }
    std::error_code failed;
    const auto files = std::distance(std::filesystem::directory_iterator(folder, failed), {});
    return { burst, int(files) };
}

void EmblemBurstCpu(benchmark::State& state)
{
    for (auto _ : state) {
        CSampleRoad road;
        std::string burst;
        for (int guild = kFirstBurstGuild; guild < kFirstBurstGuild + kBurstGuilds; ++guild) {
            burst += GuildEmblemPacket(guild);
        }
        std::vector<double> quiet;
        std::vector<double> busy;
        std::pair<int, int> onDisk;
        std::optional<double> lastLookMs;
        std::string error;
        const bool played = PlayMap(road, { MapLoadedInjection(burst, kBurstMs) }, error,
            [&](std::uint32_t inMap, const std::optional<SFrameTime>& time, CWorld&) {
                if (inMap == 0) {
                    WriteEmblemPictures(road.Root(), kFirstOldGuild, kBurstGuilds, kEmblemVersion);
                }
                if (!time) {
                    return true;
                }
                if (time->atMs >= kSettleMs && time->atMs < kBurstMs - 1000) {
                    quiet.push_back(time->cpuMs);
                } else if (time->atMs >= kBurstMs - 1000 && time->atMs < kBurstMs + kBurstFramesMs) {
                    busy.push_back(time->cpuMs);
                }
                if (time->atMs < kBurstMs + kBurstFramesMs) {
                    return true;
                }
                // Past the measured frames: once a second, look whether the disk has them all.
                if (lastLookMs && time->atMs - *lastLookMs < 1000) {
                    return true;
                }
                lastLookMs = time->atMs;
                onDisk = EmblemFilesOnDisk(road.Root());
                return onDisk.first < kBurstGuilds && time->atMs < kBurstMs + kBurstFramesMs + kDiskWaitMs;
            });
        if (!played || quiet.empty() || busy.empty()) {
            state.SkipWithError(played ? "the frames of the two scenes could not be told apart" : error.c_str());
            return;
        }
        onDisk = EmblemFilesOnDisk(road.Root());
        const double longest = *std::ranges::max_element(busy);
        state.SetIterationTime(longest / 1000.0);
        state.counters["burst_cpu_longest_ms"] = longest;
        state.counters["burst_cpu_median_ms"] = Median(busy);
        state.counters["burst_frames_over_50ms"]
            = double(std::ranges::count_if(busy, [](double ms) { return ms > kLongFrameMs; }));
        state.counters["burst_frames"] = double(busy.size());
        state.counters["quiet_cpu_median_ms"] = Median(quiet);
        state.counters["quiet_cpu_longest_ms"] = *std::ranges::max_element(quiet);
        state.counters["burst_files_written"] = onDisk.first;
        state.counters["folder_files"] = onDisk.second;
    }
    state.SetLabel("1,000 guild emblems at once into an emblem folder of 1,000, against the frames before them");
}

// ---- Players of many guilds coming and going ----------------------------------------------

constexpr int kWaves = 5;
constexpr int kWavePlayers = 1000;
constexpr std::uint32_t kFirstWavePlayerId = 400000;
constexpr int kFirstWaveGuild = 30001;
constexpr std::uint32_t kSiegeMapKind = 3;
constexpr std::uint32_t kWavesFromMs = 8000;
constexpr std::uint32_t kWaveMs = 6000;
constexpr std::uint32_t kWaveStaysMs = 4000;
// The heap is read every this many frames, and counted once the last wave has been gone this
// long (the idle resources of the map go after 15 s) for this long.
constexpr std::uint32_t kHeapEveryFrames = 20;
constexpr double kAfterGoneMs = 20000;
constexpr double kAfterFramesMs = 3000;

// Plain: no guilds. Emblems: each player of a guild whose picture is on the disk. Arriving:
// each player of a guild the program has no picture of, whose emblem the server sends right
// behind the wave's appearances.
enum class EWaves { Plain, Emblems, Arriving };

std::vector<std::string> WaveInjections(const SSampleManifest& manifest, EWaves kind)
{
    std::vector<std::string> injections { MapLoadedInjection(CHexPacket().U16(0x0199).U16(kSiegeMapKind).Hex(), 1000) };
    for (int wave = 0; wave < kWaves; ++wave) {
        std::string appear;
        std::string emblems;
        std::string leave;
        for (int i = 0; i < kWavePlayers; ++i) {
            const int index = wave * kWavePlayers + i;
            SPlayerLook look;
            look.id = kFirstWavePlayerId + std::uint32_t(index);
            look.charId = look.id + 100000;
            look.sex = std::uint32_t(i % 2);
            look.x = std::uint32_t(manifest.startX - 16 + i / 2 % 32);
            look.y = std::uint32_t(manifest.startY - 8 + i / 64);
            if (kind != EWaves::Plain) {
                look.guild = std::uint32_t(kFirstWaveGuild + index);
                look.emblemVersion = kEmblemVersion;
            }
            if (kind == EWaves::Arriving) {
                emblems += GuildEmblemPacket(int(look.guild));
            }
            look.name = "wave" + std::to_string(index);
            appear += WalkingAppearance(look);
            leave += OutOfSight(look.id);
        }
        const std::uint32_t at = kWavesFromMs + std::uint32_t(wave) * kWaveMs;
        injections.push_back(MapLoadedInjection(appear + emblems, at));
        injections.push_back(MapLoadedInjection(leave, at + kWaveStaysMs));
    }
    return injections;
}

struct SHeapPlay {
    double beforeMb = 0;
    double afterMb = 0;
    double peakMb = 0;
    double resourcesBefore = 0;
    double resourcesAfter = 0;
    std::size_t mostActors = 0;
};

std::optional<SHeapPlay> PlayWaves(EWaves kind, std::string& error)
{
    CSampleRoad road;
    const double lastGoneMs = kWavesFromMs + (kWaves - 1) * kWaveMs + kWaveStaysMs;
    std::vector<double> before;
    std::vector<double> after;
    std::vector<double> resourcesBefore;
    std::vector<double> resourcesAfter;
    SHeapPlay play;
    const bool played = PlayMap(road, WaveInjections(road.Manifest(), kind), error,
        [&](std::uint32_t inMap, const std::optional<SFrameTime>& time, CWorld& world) {
            if (inMap == 0) {
                WriteEmblemPictures(road.Root(), kFirstWaveGuild, kWaves * kWavePlayers, kEmblemVersion);
            }
            play.mostActors = std::max(play.mostActors, world.Actors().size());
            if (!time || inMap % kHeapEveryFrames != 0) {
                return true;
            }
            const double heapMb = double(HeapInUse()) / kMiB;
            const double resources = double(InstanceCResMgr().CachedCount());
            if (time->atMs >= kSettleMs) {
                play.peakMb = std::max(play.peakMb, heapMb);
            }
            if (time->atMs >= kSettleMs && time->atMs < kWavesFromMs - 500) {
                before.push_back(heapMb);
                resourcesBefore.push_back(resources);
            } else if (time->atMs >= lastGoneMs + kAfterGoneMs) {
                after.push_back(heapMb);
                resourcesAfter.push_back(resources);
            }
            return time->atMs < lastGoneMs + kAfterGoneMs + kAfterFramesMs;
        });
    if (!played || before.empty() || after.empty()) {
        error = played ? "the heap was not read before and after the waves" : error;
        return std::nullopt;
    }
    play.beforeMb = Median(before);
    play.afterMb = Median(after);
    play.resourcesBefore = Median(resourcesBefore);
    play.resourcesAfter = Median(resourcesAfter);
    return play;
}

// Plays the waves without guilds, then those of `kind`, each on a road of its own with `play`
// (kind, error): both plays, or nothing when one failed, which skips the benchmark with why.
template <class TPlay> auto PlayPlainThen(benchmark::State& state, EWaves kind, TPlay&& play)
{
    std::string error;
    auto plain = play(EWaves::Plain, error);
    auto then = plain ? play(kind, error) : std::nullopt;
    using TBoth = std::pair<typename decltype(plain)::value_type, typename decltype(then)::value_type>;
    if (!then) {
        state.SkipWithError(error.c_str());
        return std::optional<TBoth> {};
    }
    return std::optional<TBoth>(TBoth(std::move(*plain), std::move(*then)));
}

void EmblemCrowdHeap(benchmark::State& state)
{
    for (auto _ : state) {
        const auto played = PlayPlainThen(state, EWaves::Emblems, PlayWaves);
        if (!played) {
            return;
        }
        const auto& [plain, emblems] = *played;
        const double added = emblems.afterMb - emblems.beforeMb;
        state.SetIterationTime(std::max(added, 0.0) / 1000.0);
        state.counters["emblem_heap_added_mb"] = added;
        state.counters["emblem_heap_peak_added_mb"] = emblems.peakMb - emblems.beforeMb;
        state.counters["emblem_heap_before_mb"] = emblems.beforeMb;
        state.counters["emblem_resources_added"] = emblems.resourcesAfter - emblems.resourcesBefore;
        state.counters["plain_heap_added_mb"] = plain.afterMb - plain.beforeMb;
        state.counters["plain_heap_peak_added_mb"] = plain.peakMb - plain.beforeMb;
        state.counters["most_actors"] = double(emblems.mostActors);
    }
    state.SetLabel("5 waves of 1,000 players of 5,000 guilds with emblem pictures, against the same without guilds");
}

// ---- Players arriving with emblems the program has not seen --------------------------------

// The main thread's CPU time of each frame of one run of the waves: those before the first wave
// (`quiet`) and those from just before it to a little after the last one left, also as the
// longest of each wave.
struct SWaveFrames {
    std::vector<double> quiet;
    std::vector<double> waves;
    std::vector<double> waveLongest = std::vector<double>(kWaves, 0.0);
};

std::optional<SWaveFrames> PlayWaveFrames(EWaves kind, std::string& error)
{
    CSampleRoad road;
    const double fromMs = kWavesFromMs - 500;
    const double lastGoneMs = kWavesFromMs + (kWaves - 1) * kWaveMs + kWaveStaysMs;
    SWaveFrames frames;
    const bool played = PlayMap(road, WaveInjections(road.Manifest(), kind), error,
        [&](std::uint32_t, const std::optional<SFrameTime>& time, CWorld&) {
            if (!time) {
                return true;
            }
            if (time->atMs >= kSettleMs && time->atMs < fromMs) {
                frames.quiet.push_back(time->cpuMs);
            } else if (time->atMs >= fromMs) {
                frames.waves.push_back(time->cpuMs);
                double& longest
                    = frames.waveLongest[std::size_t(std::min(int((time->atMs - fromMs) / kWaveMs), kWaves - 1))];
                longest = std::max(longest, time->cpuMs);
            }
            return time->atMs < lastGoneMs + kAfterFramesMs;
        });
    if (!played || frames.quiet.empty() || frames.waves.empty()) {
        error = played ? "the frames before and during the waves could not be told apart" : error;
        return std::nullopt;
    }
    return frames;
}

void EmblemWaveCpu(benchmark::State& state)
{
    for (auto _ : state) {
        const auto played = PlayPlainThen(state, EWaves::Arriving, PlayWaveFrames);
        if (!played) {
            return;
        }
        const auto& [plain, arriving] = *played;
        const double longest = *std::ranges::max_element(arriving.waves);
        state.SetIterationTime(longest / 1000.0);
        state.counters["wave_cpu_longest_ms"] = longest;
        state.counters["wave_cpu_median_ms"] = Median(arriving.waves);
        state.counters["wave_frames_over_50ms"]
            = double(std::ranges::count_if(arriving.waves, [](double ms) { return ms > kLongFrameMs; }));
        state.counters["wave_frames"] = double(arriving.waves.size());
        for (int wave = 0; wave < kWaves; ++wave) {
            state.counters["wave" + std::to_string(wave + 1) + "_cpu_longest_ms"]
                = arriving.waveLongest[std::size_t(wave)];
        }
        state.counters["quiet_cpu_median_ms"] = Median(arriving.quiet);
        state.counters["plain_wave_cpu_longest_ms"] = *std::ranges::max_element(plain.waves);
        state.counters["plain_wave_cpu_median_ms"] = Median(plain.waves);
    }
    state.SetLabel("5 waves of 1,000 players of new guilds, each wave's 1,000 emblems sent behind it, against the "
                   "same waves without guilds");
}

} // namespace

BENCHMARK(EmblemBurstCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(EmblemCrowdHeap)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(EmblemWaveCpu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
