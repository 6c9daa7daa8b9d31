// A crowded town through the game mode's packet pump, per pump call of 1,000 packets:
//
// WalkingUpdates: 1,000 walking packets of the last era (0x0856) for actors already in view,
// against the dispatch floor: 1,000 packets that the pump ignores (0x0187) through the same
// pump. Run with 100 and with 1,000 actors in view; if the time grows with the actor count,
// the world's look-up by id is linear. Goals: the ratio (floor over ours) at least 0.05, that
// is within 20 times the floor, and `ours_ms` under 2 ms.
//
// FirstAppearances: 1,000 walking packets of ids not yet in view, each making an actor
// through the actor factory (the actors are removed again untimed).
//
// The actors are doubles whose message handling does nothing, so the figures are the
// handlers' own cost.
#include "actor/gameactor.h"
#include "appmode/modemgr.h"
#include "mode/game/actorfactory.h"
#include "mode/game/gamemode.h"
#include "mode/recordinggamehost.h"
#include "pairedratio.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int kPacketsPerCall = 1000;
constexpr std::uint32_t kFirstId = 100000;
constexpr std::uint32_t kNewIds = 500000;

class CCrowdActor final : public CGameActor {
public:
    explicit CCrowdActor(std::uint32_t id) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        return 0;
    }
};

// A 0x0856 of a player character (job 1000) walking from (100, 200) to (105, 203).
std::vector<std::uint8_t> WalkingPackets(std::uint32_t firstId, std::uint32_t idCount)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kPacketsPerCall; ++i) {
        std::array<std::uint8_t, 75> packet {};
        const std::uint32_t id = firstId + static_cast<std::uint32_t>(i) % idCount;
        packet[0] = 0x56;
        packet[1] = 0x08;
        packet[2] = 75;
        for (int b = 0; b < 4; ++b) {
            packet[5 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(id >> (8 * b));
        }
        packet[19] = 0xE8;
        packet[20] = 0x03;
        const std::uint8_t move[6] = { 0x19, 0x0C, 0x81, 0xA4, 0xCB, 0x88 };
        std::copy(std::begin(move), std::end(move), packet.begin() + 63);
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    return bytes;
}

std::vector<std::uint8_t> IgnoredPackets()
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kPacketsPerCall; ++i) {
        const std::uint8_t packet[6] = { 0x87, 0x01, static_cast<std::uint8_t>(i), 0, 0, 0 };
        bytes.insert(bytes.end(), std::begin(packet), std::end(packet));
    }
    return bytes;
}

// The game mode over a world with `actors` actors in view.
struct SCrowd {
    explicit SCrowd(int actors)
    {
        auto world = std::make_unique<CWorld>();
        for (int i = 0; i < actors; ++i) {
            world->AddActor(std::make_unique<CCrowdActor>(kFirstId + static_cast<std::uint32_t>(i)));
        }
        mode.SetWorld(std::move(world));
    }
    bool Pump(const std::vector<std::uint8_t>& bytes)
    {
        if (!host.connection.InjectReceived(bytes)) {
            return false;
        }
        mode.ProcessPackets();
        return host.connection.ReceiveQueue().GetSize() == 0;
    }

    CRecordingGameHost host;
    CModeMgr modeMgr;
    CGameMode mode { host, modeMgr };
};

void WalkingUpdates(benchmark::State& state)
{
    const int actors = static_cast<int>(state.range(0));
    SCrowd crowd(actors);
    const std::vector<std::uint8_t> walking = WalkingPackets(kFirstId, static_cast<std::uint32_t>(actors));
    const std::vector<std::uint8_t> ignored = IgnoredPackets();
    CPairedRatio::Run(
        state, [&] { return crowd.Pump(walking); }, [&] { crowd.Pump(ignored); });
    if (crowd.mode.World()->Actors().size() != static_cast<std::size_t>(actors)) {
        state.SkipWithError("an update made an actor");
    }
}

void FirstAppearances(benchmark::State& state)
{
    SetActorFactory({ [] { return std::make_unique<CCrowdActor>(0); }, [](int) { return std::make_unique<CCrowdActor>(0); } });
    SCrowd crowd(static_cast<int>(state.range(0)));
    const std::vector<std::uint8_t> appearing = WalkingPackets(kNewIds, kPacketsPerCall);
    const std::size_t before = crowd.mode.World()->Actors().size();
    for (auto _ : state) {
        if (!crowd.Pump(appearing) || crowd.mode.World()->Actors().size() != before + kPacketsPerCall) {
            state.SkipWithError("not every packet made its actor");
            break;
        }
        state.PauseTiming();
        for (int i = 0; i < kPacketsPerCall; ++i) {
            crowd.mode.World()->RemoveActor(kNewIds + static_cast<std::uint32_t>(i));
        }
        state.ResumeTiming();
    }
    SetActorFactory({});
}

} // namespace

BENCHMARK(WalkingUpdates)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstAppearances)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
