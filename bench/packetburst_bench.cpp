// A burst from the map server: 50 MB (or 5 MB) of mixed packets sent at once over a loopback link, taken
// through the game mode's packet step frame by frame. Each round makes 2,000 actors (standing
// packets of the newest era, 0x09FF, half player characters and half monsters, of the
// program's own actor classes), walks each of them (0x09FD), sends a server tick (0x007F) per
// actor and removes them again (0x0080). A thread writes the whole burst to the socket as fast
// as the link takes it; the frames poll and dispatch until the last packet is taken.
//
// With the frame budget (BudgetOn) and without it (BudgetOff): `longest_frame_ms` is the
// longest packet step (goal with the budget: under 50 ms, which leaves the drawing its share
// of a frame), `backlog_ms` the sum of the packet steps until the last packet is taken (the
// world step between them, which frees the removed actors, is not counted),
// `frames` their count. Times are this thread's CPU time.
#include "actor/pc.h"
#include "appmode/modemgr.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/recordinggamehost.h"
#include "net/connection.h"
#include "net/serveraddr.h"
#include "support/bytewriter.h"
#include "support/loopbackpeer.h"
#include "threadtime.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::uint32_t kBurstActors = 2000;
constexpr std::uint32_t kBurstFirstId = 1000000;
// The burst ends with an ignored packet whose handler here marks the end.
constexpr std::uint16_t kBurstEndId = 0x0187;

// An actor packet of the newest era with a 6-byte name: object type, id, job, a gauge.
void AppendActor(std::vector<std::uint8_t>& bytes, std::uint16_t id, std::size_t fixed, std::uint8_t type,
    std::uint32_t actorId, std::uint16_t job, std::size_t gaugeAt)
{
    std::vector<std::uint8_t> p(fixed + 6, 'n');
    std::fill(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(fixed), 0);
    PatchLeU16(p, 0, id);
    PatchLeU16(p, 2, static_cast<std::uint16_t>(p.size()));
    p[4] = type;
    PatchLeU32(p, 5, actorId);
    PatchLeU32(p, 9, actorId + 1);
    PatchLeU16(p, 23, job);
    PatchLeU32(p, gaugeAt, 500);
    PatchLeU32(p, gaugeAt + 4, 250);
    bytes.insert(bytes.end(), p.begin(), p.end());
}

// Whole rounds of the four kinds until the burst holds `megabytes`.
std::vector<std::uint8_t> Burst(std::size_t megabytes)
{
    const std::size_t size = megabytes << 20;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size + (1u << 20));
    std::uint32_t tick = 0;
    while (bytes.size() < size) {
        for (std::uint32_t i = 0; i < kBurstActors; ++i) {
            const bool player = i % 2 == 0;
            AppendActor(bytes, 0x09FF, 84, player ? 0 : 5, kBurstFirstId + i,
                static_cast<std::uint16_t>(player ? i % 20 : 1002 + i % 50), 73);
        }
        for (std::uint32_t i = 0; i < kBurstActors; ++i) {
            AppendActor(bytes, 0x09FD, 90, 5, kBurstFirstId + i, 1002, 79);
            std::vector<std::uint8_t> clock(6);
            PatchLeU16(clock, 0, 0x007F);
            PatchLeU32(clock, 2, ++tick);
            bytes.insert(bytes.end(), clock.begin(), clock.end());
        }
        for (std::uint32_t i = 0; i < kBurstActors; ++i) {
            std::vector<std::uint8_t> vanish(7, 0);
            PatchLeU16(vanish, 0, 0x0080);
            PatchLeU32(vanish, 2, kBurstFirstId + i);
            bytes.insert(bytes.end(), vanish.begin(), vanish.end());
        }
    }
    const std::vector<std::uint8_t> end = { kBurstEndId & 0xFF, kBurstEndId >> 8, 0, 0, 0, 0 };
    bytes.insert(bytes.end(), end.begin(), end.end());
    return bytes;
}

void WorkOffBurst(benchmark::State& state, bool budget)
{
    SetActorFactory({ [] { return std::make_unique<CPc>(); }, &CGameMode::MakeNpcActor });
    const std::vector<std::uint8_t> burst = Burst(static_cast<std::size_t>(state.range(0)));
    double longest = 0;
    double total = 0;
    std::size_t frames = 0;
    for (auto _ : state) {
        CRecordingGameHost host;
        CModeMgr modeMgr;
        CGameMode mode(host, modeMgr);
        mode.SetWorld(std::make_unique<CWorld>());
        mode.Packets().SetBudgetMs(budget ? CGamePacketPump::kFrameBudgetMs : 0);
        bool ended = false;
        mode.Packets().SetHandler(kBurstEndId, [&ended](const CPacketView&) { ended = true; });
        LoopbackPeer server;
        SServerAddr address;
        std::snprintf(address.ipText, sizeof address.ipText, "127.0.0.1");
        address.port = server.Port();
        if (!host.connection.Connect(address) || !server.Accept()) {
            state.SkipWithError("no loopback link");
            break;
        }
        std::thread sender([&server, &burst] { server.Write(burst, 1u << 16); });
        longest = 0;
        total = 0;
        frames = 0;
        while (!ended) {
            const double start = ThreadSeconds();
            mode.ProcessPackets();
            const double frame = ThreadSeconds() - start;
            longest = std::max(longest, frame);
            total += frame;
            ++frames;
            // The world step frees the removed actors, as the game's frame does after its
            // packet step; it is not timed.
            mode.World()->OnProcess();
        }
        sender.join();
        state.SetIterationTime(total);
    }
    state.counters["longest_frame_ms"] = 1000.0 * longest;
    state.counters["backlog_ms"] = 1000.0 * total;
    state.counters["frames"] = double(frames);
    SetActorFactory({});
}

void BudgetOn(benchmark::State& state)
{
    WorkOffBurst(state, true);
}

void BudgetOff(benchmark::State& state)
{
    WorkOffBurst(state, false);
}

} // namespace

// The argument is the burst's size in MB: 50 as the goal names it, and 5 for a quick look.
BENCHMARK(BudgetOn)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BudgetOff)->Arg(5)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
