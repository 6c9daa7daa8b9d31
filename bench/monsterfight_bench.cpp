// Frame time in the sample field while 30 moss beetles fight the own character, against the
// same scene with the beetles standing, in the same run: the whole program on the sample data
// set, logged in at the local test server by the scripted player of the end-to-end test (so the
// development ports 6900-6902 and 6951-6953 must be free; run it alone, e.g. under
// `flock /tmp/quen-e2e.lock`), on the headless window backend, whose recording device draws
// nothing: the program's own work per frame, in the main thread's CPU time.
//
// The server places 30 beetles in view around the start cell (six columns two cells apart,
// five rows) and, from some seconds after the map is loaded, plays stretches of fighting as a
// server sends them: every second each living beetle steps a cell aside and back, attacks
// the character (its damage notice; every fifth one misses) and takes the character's blow
// (a damage number over it), and three of them die (the vanish notice with its death kind)
// and drop an item on their cell; a dead beetle comes back two seconds later, when its item
// is taken away. Quiet stretches with every beetle standing lie between. The frames are
// sorted by the time since the first fight showed (the frame in which the first beetle left
// its cell): frames of the steady fighting against the frames of the quiet stretches once
// the last numbers, corpses and items have gone. Counters: the medians, 99th percentiles and
// longest frames of both scenes in ms and the fighting median over the standing one (goal:
// at most 2, and no frame over 16 ms), the device counts and CPU time per frame of both scenes
// and what the fight adds to them, and the mean objects in the world in both, which show that
// the frames were sorted right.

#include "3dlib/3ddevice.h"
#include "appbase/appstate.h"
#include "platform/display.h"
#include "world/gameobject.h"
#include "world/world.h"

#include "framecost.h"
#include "hexpacket.h"
#include "sampleaccount.h"
#include "samplemonster.h"
#include "sampleroad.h"
#include "stretchscenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int kMonsters = 30;
constexpr int kColumns = 6;
constexpr std::uint32_t kFirstMonsterId = 110002000;
constexpr std::uint32_t kFirstDropId = 120002000;
// Ten groups of three beetles, one group dying in each round of a stretch.
constexpr int kGroups = 10;
constexpr std::uint32_t kRoundMs = 1000;
constexpr int kFightRounds = kGroups;
// A dead beetle comes back this many rounds after its death round, at the round's start.
constexpr int kDeadRounds = 2;
// The moments of a round: the dead come back, the living step aside, strike, are struck, step
// back, and a group dies.
constexpr std::uint32_t kStepOutMs = 100;
constexpr std::uint32_t kStrikeMs = 300;
constexpr std::uint32_t kStruckMs = 500;
constexpr std::uint32_t kStepBackMs = 600;
constexpr std::uint32_t kDeathMs = 800;
// A fighting stretch runs its rounds and the rounds that bring the last dead back, then a quiet
// one; the stretches of a run.
constexpr std::uint32_t kFightMs = (kFightRounds + kDeadRounds) * kRoundMs;
constexpr std::uint32_t kStretchMs = 2 * kFightMs;
constexpr int kStretches = 3;
// From the map-loaded notice to the first fight, and the map's own settling before the first
// standing frame counts.
constexpr std::uint32_t kFirstFightMs = 8000;
constexpr std::uint32_t kSettleMs = 3000;
// Margins: the steady fight leaves out its first round and its last; the standing frames start
// once the numbers, the corpses and the items of the fight have gone.
constexpr double kSteadyFromMs = 1000;
constexpr double kSteadyBeforeEndMs = 1000;
constexpr double kStandingAfterFightMs = 5000;
constexpr double kStandingBeforeFightMs = 500;
constexpr std::uint32_t kRoadFrames = 200000;
constexpr double kFrameBudgetMs = 16.0;
// The beetle's blows, every fifth a miss, and the character's.
constexpr std::uint32_t kBeetleDamage[] = { 6, 8, 7, 9, 0 };
constexpr std::uint32_t kCharacterDamage = 12;
constexpr std::uint32_t kBeetleAttackDelayMs = 1500;
constexpr std::uint32_t kHurtDelayMs = 400;
constexpr std::uint32_t kBeetleWalkMs = 200;
constexpr std::uint32_t kDropItem = 501;
constexpr std::uint32_t kDeadKind = 1;
constexpr std::uint32_t kMonsterObjectType = 5;

struct SCell {
    int x;
    int y;
};

std::uint32_t MonsterId(int index)
{
    return kFirstMonsterId + static_cast<std::uint32_t>(index);
}

SCell MonsterCell(const SSampleManifest& manifest, int index)
{
    return { manifest.startX - kColumns + 1 + 2 * (index % kColumns), manifest.startY - 4 + 2 * (index / kColumns) };
}

int GroupOf(int index)
{
    return index % kGroups;
}

// Whether a beetle lives through the round's fighting moments (it is dead from its death in
// its group's round until its return kDeadRounds later).
bool FightsInRound(int index, int round)
{
    return round <= GroupOf(index) || round >= GroupOf(index) + kDeadRounds;
}

std::string StandingNotice(const SSampleManifest& manifest, int index)
{
    const SCell cell = MonsterCell(manifest, index);
    CHexPacket packet;
    packet.U16(0x0078).U8(kMonsterObjectType).U32(MonsterId(index)).U16(kBeetleWalkMs);
    packet.U16(0).U16(0).U16(0).U16(SSampleBeetle::kJob);
    for (int i = 0; i < 9; ++i) {
        packet.U16(0); // hair, weapon, gear, palettes, head direction: none
    }
    packet.U32(0).U16(0).U16(0).U16(0).U8(0).U8(0);
    packet.Position(static_cast<std::uint32_t>(cell.x), static_cast<std::uint32_t>(cell.y), 0);
    return packet.U8(0).U8(0).U8(0).U16(1).Hex();
}

std::string Step(const SSampleManifest& manifest, int index, bool out)
{
    const SCell cell = MonsterCell(manifest, index);
    const auto x = static_cast<std::uint32_t>(cell.x);
    const auto y = static_cast<std::uint32_t>(cell.y);
    return CHexPacket().U16(0x0086).U32(MonsterId(index)).Move(out ? x : x + 1, y, out ? x + 1 : x, y).U32(0).Hex();
}

std::string DamageNotice(std::uint32_t from, std::uint32_t to, std::uint32_t damage, std::uint32_t delayMs)
{
    return CHexPacket()
        .U16(0x08C8)
        .U32(from)
        .U32(to)
        .U32(0)
        .U32(delayMs)
        .U32(kHurtDelayMs)
        .U32(damage)
        .U8(0)
        .U16(1)
        .U8(0)
        .U32(0)
        .Hex();
}

std::string Death(const SSampleManifest& manifest, int index, int stretch)
{
    const SCell cell = MonsterCell(manifest, index);
    const std::uint32_t drop = kFirstDropId + static_cast<std::uint32_t>(stretch * kMonsters + index);
    return CHexPacket().U16(0x0080).U32(MonsterId(index)).U8(kDeadKind).Hex()
        + CHexPacket()
              .U16(0x009E)
              .U32(drop)
              .U32(kDropItem)
              .U8(1)
              .U16(static_cast<std::uint32_t>(cell.x))
              .U16(static_cast<std::uint32_t>(cell.y))
              .U8(3)
              .U8(3)
              .U16(1)
              .Hex();
}

std::string Comeback(const SSampleManifest& manifest, int index, int stretch)
{
    const std::uint32_t drop = kFirstDropId + static_cast<std::uint32_t>(stretch * kMonsters + index);
    return CHexPacket().U16(0x00A1).U32(drop).Hex() + StandingNotice(manifest, index);
}

// The test server's layer: the beetles replace the road's monster, and each moment of a fight
// is one injection after the map-loaded notice, holding the packets of every beetle concerned.
std::string FightLayerJson(const SSampleManifest& manifest)
{
    std::string actors;
    for (int i = 0; i < kMonsters; ++i) {
        const SCell cell = MonsterCell(manifest, i);
        actors += std::string(i == 0 ? "" : ", ") + "{\"actor_id\": " + std::to_string(MonsterId(i))
            + ", \"job\": " + std::to_string(SSampleBeetle::kJob) + ", \"x\": " + std::to_string(cell.x)
            + ", \"y\": " + std::to_string(cell.y) + ", \"object_type\": " + std::to_string(kMonsterObjectType)
            + ", \"speed\": " + std::to_string(kBeetleWalkMs) + "}";
    }
    std::string inject;
    const auto add = [&inject](const std::string& hex, std::uint32_t atMs) {
        if (!hex.empty()) {
            inject += std::string(inject.empty() ? "" : ", ") + MapLoadedInjection(hex, atMs);
        }
    };
    for (int stretch = 0; stretch < kStretches; ++stretch) {
        for (int round = 0; round < kFightRounds + kDeadRounds; ++round) {
            const std::uint32_t start = kFirstFightMs + static_cast<std::uint32_t>(stretch) * kStretchMs
                + static_cast<std::uint32_t>(round) * kRoundMs;
            std::string comebacks, out, strikes, struck, back, deaths;
            for (int i = 0; i < kMonsters; ++i) {
                if (round == GroupOf(i) + kDeadRounds) {
                    comebacks += Comeback(manifest, i, stretch);
                }
                if (round >= kFightRounds || !FightsInRound(i, round)) {
                    continue;
                }
                out += Step(manifest, i, true);
                strikes += DamageNotice(MonsterId(i), SSampleAccount::kAccountId,
                    kBeetleDamage[(i + round) % std::size(kBeetleDamage)], kBeetleAttackDelayMs);
                struck += DamageNotice(SSampleAccount::kAccountId, MonsterId(i), kCharacterDamage, kRoundMs);
                back += Step(manifest, i, false);
                if (round == GroupOf(i)) {
                    deaths += Death(manifest, i, stretch);
                }
            }
            add(comebacks, start);
            add(out, start + kStepOutMs);
            add(strikes, start + kStrikeMs);
            add(struck, start + kStruckMs);
            add(back, start + kStepBackMs);
            add(deaths, start + kDeathMs);
        }
    }
    return "{\"map\": {\"actors\": [" + actors + "]}, \"inject\": [" + inject + "]}\n";
}

// One frame in the map: when it ended since the map's first frame, its CPU time, its device
// counts and the objects in the world after it.
struct SFrameSample {
    double atMs;
    double frameMs;
    plat::DeviceCounts counts;
    std::size_t objects;
};

// Which frames belong to the steady fighting and which to a standing stretch.
constexpr SStretchPlan kFightPlan { kStretchMs, kSettleMs, kSteadyFromMs, kFightRounds* kRoundMs - kSteadyBeforeEndMs,
    kFightMs + kStandingAfterFightMs, kStretchMs - kStandingBeforeFightMs, kStandingBeforeFightMs };

// The frames of one scene: their times, their cost and the mean objects in the world.
struct SScene {
    std::vector<double> frameMs;
    CFrameCost cost;
    double objects = 0;

    void Add(const SFrameSample& frame)
    {
        frameMs.push_back(frame.frameMs);
        cost.Add(frame.counts, frame.frameMs);
        objects += double(frame.objects);
    }
    double MeanObjects() const { return frameMs.empty() ? 0.0 : objects / double(frameMs.size()); }
    double Longest() const { return frameMs.empty() ? 0.0 : *std::ranges::max_element(frameMs); }
};

void MonsterFight(benchmark::State& state)
{
    for (auto _ : state) {
        CSampleRoad road;
        const std::filesystem::path layer = road.Root() / "monsterfight.json";
        std::ofstream(layer) << FightLayerJson(road.Manifest());
        std::string error;
        if (!road.Prepare(error, { layer })) {
            state.SkipWithError(error.c_str());
            return;
        }
        // The fight shows first as the first beetle leaving the cell it stood on.
        CStretchRecorder<SFrameSample> measure(true, kStretches * kStretchMs);
        std::optional<std::array<float, 3>> firstBeetleAt;
        CSampleRoadPlayer player(
            [&](CSampleRoadPlayer&, plat::Window& window, CGameMode&, CWorld& world, std::uint32_t inMap) {
                MeasureFill(g_3dDevice.Device());
                measure.Step(
                    window, inMap,
                    [&world](const SFrameTime& time) {
                        return SFrameSample { time.atMs, time.frameMs, PresentedCounts(g_3dDevice.Device()),
                            world.ObjectCount() };
                    },
                    [&](const SFrameSample&, const std::vector<SFrameSample>&) {
                        const CGameObject* beetle = world.GetAnyActorByAID(MonsterId(0));
                        if (!beetle) {
                            return false;
                        }
                        const std::array<float, 3> at = beetle->Position();
                        if (!firstBeetleAt) {
                            firstBeetleAt = at;
                        }
                        return (*firstBeetleAt)[0] != at[0] || (*firstBeetleAt)[2] != at[2];
                    });
            });
        g_app = SAppState {}; // a run ends with the quit state set; a new process starts without it
        road.Run(player, kRoadFrames, plat::WindowBackend::Headless);
        road.Server().Wait();
        SScene fighting;
        SScene standing;
        if (!measure.Split(kFightPlan, fighting, standing)) {
            state.SkipWithError(("the fight did not show in the map\n" + player.trail).c_str());
            return;
        }
        // The fighting frames hold the numbers, corpses and items the standing ones lack.
        if (fighting.frameMs.empty() || standing.frameMs.empty() || fighting.MeanObjects() <= standing.MeanObjects()) {
            state.SkipWithError("the frames of the two scenes could not be told apart");
            return;
        }
        const double fightingMs = Median(fighting.frameMs);
        const double standingMs = Median(standing.frameMs);
        state.SetIterationTime(fightingMs / 1000.0);
        state.counters["fighting_median_ms"] = fightingMs;
        state.counters["fighting_p99_ms"] = Percentile(fighting.frameMs, 0.99);
        state.counters["fighting_longest_ms"] = fighting.Longest();
        state.counters["standing_median_ms"] = standingMs;
        state.counters["standing_p99_ms"] = Percentile(standing.frameMs, 0.99);
        state.counters["standing_longest_ms"] = standing.Longest();
        state.counters["fighting_over_standing"] = fightingMs / standingMs;
        state.counters["frames_over_16ms"]
            = double(std::ranges::count_if(fighting.frameMs, [](double ms) { return ms > kFrameBudgetMs; }));
        state.counters["fighting_frames"] = double(fighting.frameMs.size());
        state.counters["standing_frames"] = double(standing.frameMs.size());
        state.counters["fighting_objects"] = fighting.MeanObjects();
        state.counters["standing_objects"] = standing.MeanObjects();
        fighting.cost.Report(state, "fighting_");
        standing.cost.Report(state, "standing_");
        CFrameCost::ReportAdded(state, "fight_", fighting.cost, standing.cost);
    }
}

} // namespace

BENCHMARK(MonsterFight)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK_MAIN();
