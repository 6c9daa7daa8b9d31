// Entering a crowded map, per pump call of 300 appearance packets of the newest eras: 150
// standing packets (0x09FF) of actors not yet in view, half player characters and half monsters
// with a gauge and a mark byte, and 150 walking packets (0x09FD) of the 300 actors already in
// view. The reference is the same 300 packets through their decoder only, in the same loop;
// `ratio` is the reference's time over ours. Goal: within 5 times the decode floor (ratio at
// least 0.2). If it falls as the world grows, a look-up per packet is linear. The new actors are
// removed again untimed after each call; the actors are doubles whose messages do nothing, so
// the figures are the handlers' own cost.
#include "actor/gameactor.h"
#include "appmode/modemgr.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/packets/lateappearance.h"
#include "mode/recordinggamehost.h"
#include "support/bytewriter.h"
#include "threadtime.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

constexpr int kLateBenchInView = 300;
constexpr int kLateBenchNew = 150;
constexpr std::uint32_t kLateBenchFirstId = 300000;
constexpr std::uint32_t kLateBenchNewId = 700000;

class CLateBenchActor final : public CGameActor {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
};

// One packet with a 6-byte name: object type, id, job; monsters get a gauge and a mark byte.
std::vector<std::uint8_t> LatePacket(std::uint16_t id, std::size_t fixed, std::uint8_t type, std::uint32_t actorId,
    std::uint16_t job, std::size_t gaugeAt)
{
    std::vector<std::uint8_t> p(fixed + 6, 0);
    std::fill(p.begin() + static_cast<std::ptrdiff_t>(fixed), p.end(), 'n');
    PatchLeU16(p, 0, id);
    PatchLeU16(p, 2, static_cast<std::uint16_t>(p.size()));
    p[4] = type;
    PatchLeU32(p, 5, actorId);
    PatchLeU32(p, 9, actorId + 1);
    PatchLeU16(p, 23, job);
    PatchLeU32(p, gaugeAt, 500);
    PatchLeU32(p, gaugeAt + 4, type == 0 ? 0 : 250);
    p[gaugeAt + 8] = type == 0 ? 0 : 2;
    return p;
}

std::vector<std::uint8_t> CrowdPackets()
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kLateBenchNew; ++i) {
        const bool player = i % 2 == 0;
        const auto p = LatePacket(
            0x09FF, 84, player ? 0 : 5, kLateBenchNewId + static_cast<std::uint32_t>(i), player ? 4 : 1002, 73);
        bytes.insert(bytes.end(), p.begin(), p.end());
        const auto walk = LatePacket(0x09FD, 90, 5, kLateBenchFirstId + static_cast<std::uint32_t>(i * 2), 1002, 79);
        bytes.insert(bytes.end(), walk.begin(), walk.end());
    }
    return bytes;
}

void CrowdedMapEntry(benchmark::State& state)
{
    SetActorFactory({ [] { return std::make_unique<CLateBenchActor>(); },
        [](int) { return std::make_unique<CLateBenchActor>(); } });
    CRecordingGameHost host;
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    auto world = std::make_unique<CWorld>();
    for (int i = 0; i < kLateBenchInView; ++i) {
        auto actor = std::make_unique<CLateBenchActor>();
        actor->m_gid = static_cast<std::int32_t>(kLateBenchFirstId + static_cast<std::uint32_t>(i));
        actor->m_objectType = 5;
        world->AddActor(std::move(actor));
    }
    mode.SetWorld(std::move(world));
    const std::vector<std::uint8_t> bytes = CrowdPackets();
    double oursSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        std::size_t at = 0;
        while (at + 4 <= bytes.size()) {
            const std::size_t length = bytes[at + 2] | std::size_t { bytes[at + 3] } << 8;
            const auto decoded = DecodeLateAppearance(std::span(bytes).subspan(at, length));
            benchmark::DoNotOptimize(decoded);
            at += length;
        }
        const double middle = ThreadSeconds();
        const bool pumped = host.connection.InjectReceived(bytes);
        mode.ProcessPackets();
        const double end = ThreadSeconds();
        referenceSeconds += middle - start;
        oursSeconds += end - middle;
        state.SetIterationTime(end - middle);
        if (!pumped || mode.World()->Actors().size() != std::size_t { kLateBenchInView + kLateBenchNew }) {
            state.SkipWithError("not every new packet made its actor");
            break;
        }
        state.PauseTiming();
        for (int i = 0; i < kLateBenchNew; ++i) {
            mode.World()->RemoveActor(kLateBenchNewId + static_cast<std::uint32_t>(i));
        }
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = 1000.0 * oursSeconds / runs;
    state.counters["reference_ms"] = 1000.0 * referenceSeconds / runs;
    state.counters["ratio"] = oursSeconds > 0 ? referenceSeconds / oursSeconds : 0;
    SetActorFactory({});
}

} // namespace

BENCHMARK(CrowdedMapEntry)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
