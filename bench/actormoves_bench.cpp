// Walking packets in a crowded map: 2,000 actors in view, and per frame one walk packet
// (0x0086) for each of them, for 100 frames, through the game mode's pump and handler. The
// reference is the same bytes through a pump whose handler only decodes the walk (the move
// data and the server-clock sync) and looks no actor up. Their cost apart from the decoding is
// the world's look-up by id, so with an indexed look-up the figure stays flat as the crowd
// grows. Goal: within 2 times the decode-only figure (a ratio of at least 0.5). `ns_per_packet`
// is ours per packet.
#include "actor/gameactor.h"
#include "appmode/modemgr.h"
#include "mode/game/gamemode.h"
#include "mode/packets/gamepacketpump.h"
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "mode/recordinggamehost.h"
#include "net/connection.h"
#include "pairedratio.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kMoveActors = 2000;
constexpr int kMoveFrames = 100;
constexpr std::uint32_t kMoveFirstId = 300000;

// An actor in view that counts the walks it is told of.
class CMovingActor final : public CGameActor {
public:
    explicit CMovingActor(std::uint32_t id) { m_gid = static_cast<std::int32_t>(id); }
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override
    {
        ++walks;
        return 0;
    }
    std::size_t walks = 0;
};

// One frame: a 0x0086 per actor, from (100, 200) to (105, 203), started at a frame's tick.
std::vector<std::uint8_t> MoveFrame(int frame)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kMoveActors; ++i) {
        std::array<std::uint8_t, 16> packet { 0x86, 0x00 };
        const std::uint32_t id = kMoveFirstId + static_cast<std::uint32_t>(i);
        const std::uint32_t tick = 1000u + static_cast<std::uint32_t>(frame) * 40u;
        const std::uint8_t move[6] = { 0x19, 0x0C, 0x81, 0xA4, 0xCB, 0x88 };
        for (std::size_t b = 0; b < 4; ++b) {
            packet[2 + b] = static_cast<std::uint8_t>(id >> (8 * b));
            packet[12 + b] = static_cast<std::uint8_t>(tick >> (8 * b));
        }
        std::copy(std::begin(move), std::end(move), packet.begin() + 6);
        bytes.insert(bytes.end(), packet.begin(), packet.end());
    }
    return bytes;
}

void ActorMoves(benchmark::State& state)
{
    std::vector<std::vector<std::uint8_t>> frames;
    for (int frame = 0; frame < kMoveFrames; ++frame) {
        frames.push_back(MoveFrame(frame));
    }
    CRecordingGameHost host;
    CModeMgr modeMgr;
    CGameMode mode(host, modeMgr);
    std::vector<CMovingActor*> actors;
    auto world = std::make_unique<CWorld>();
    for (int i = 0; i < kMoveActors; ++i) {
        actors.push_back(static_cast<CMovingActor*>(
            world->AddActor(std::make_unique<CMovingActor>(kMoveFirstId + static_cast<std::uint32_t>(i)))));
    }
    mode.SetWorld(std::move(world));

    CConnection decodeLink;
    std::size_t decoded = 0;
    CGamePacketPump decodeOnly(decodeLink, {});
    decodeOnly.SetHandler(0x0086, [&decoded](const CPacketView& packet) {
        SMoveData move;
        const std::array<std::uint8_t, 6> bytes = packet.Array<6>(6);
        DecodeMoveData(bytes, move.srcX, move.srcY, move.dstX, move.dstY, move.subCellX, move.subCellY);
        move.startTick = packet.U32(12);
        g_clientState.SyncConnectionTime(static_cast<std::uint32_t>(move.startTick));
        benchmark::DoNotOptimize(move);
        ++decoded;
    });

    const auto ours = [&] {
        bool whole = true;
        for (const std::vector<std::uint8_t>& bytes : frames) {
            whole = host.connection.InjectReceived(bytes) && whole;
            mode.ProcessPackets();
            whole = host.connection.ReceiveQueue().GetSize() == 0 && whole;
        }
        return whole;
    };
    const auto reference = [&] {
        for (const std::vector<std::uint8_t>& bytes : frames) {
            decodeLink.InjectReceived(bytes);
            decodeOnly.Run();
        }
    };
    CPairedRatio::Run(state, ours, reference);
    const double packets = double(kMoveActors) * kMoveFrames;
    state.counters["ns_per_packet"] = 1e6 * state.counters["ours_ms"] / packets;
    for (const CMovingActor* actor : actors) {
        if (actor->walks != static_cast<std::size_t>(state.iterations()) * kMoveFrames) {
            state.SkipWithError("an actor missed a walk");
            break;
        }
    }
    if (decoded != state.iterations() * std::size_t(kMoveActors) * kMoveFrames) {
        state.SkipWithError("the reference missed a walk");
    }
}

} // namespace

BENCHMARK(ActorMoves)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
