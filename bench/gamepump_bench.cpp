// The game mode's packet pump in a crowded map: 100 frames of 5,000 mixed packets each (six in
// ten fixed packets of 6 to 36 bytes, the rest variable packets of 20 to 400 bytes, ids from
// the packet length table inside the pump's id range) are injected into the receive queue and
// dispatched to handlers that do nothing. The reference is the connection's framing alone
// (ReadPacket until the queue is empty) over the same bytes; the injection is timed for
// neither. PumpOverFraming reports the ratio
// (goal: the pump within 1.2 times the framing, a ratio of at least 0.83) and the heap
// allocations the pump made per frame (goal: none).
#include "countingnew.h"
#include "mode/packets/gamepacketpump.h"
#include "mode/packets/packetview.h"
#include "net/connection.h"
#include "net/packetlengthtable.h"
#include "threadtime.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kFrames = 100;
constexpr int kPacketsPerFrame = 5000;

struct SPumpFrames {
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<std::uint16_t> ids;
};

const SPumpFrames& Frames()
{
    static const SPumpFrames made = [] {
        std::vector<std::uint16_t> fixedIds;
        std::vector<std::uint16_t> variableIds;
        for (const SPacketLengthRow& row : CPacketLengthTable::Rows()) {
            if (row.id < CGamePacketPump::kFirstId || row.id > CGamePacketPump::kLastId) {
                continue;
            }
            if (row.kind == EPacketKind::Fixed && row.length >= 6 && row.length <= 36) {
                fixedIds.push_back(row.id);
            } else if (row.kind == EPacketKind::Variable && row.length <= 20) {
                variableIds.push_back(row.id);
            }
        }
        SPumpFrames frames;
        frames.ids = fixedIds;
        frames.ids.insert(frames.ids.end(), variableIds.begin(), variableIds.end());
        std::mt19937 random(11);
        for (int frame = 0; frame < kFrames; ++frame) {
            std::vector<std::uint8_t> bytes;
            for (int packet = 0; packet < kPacketsPerFrame; ++packet) {
                const bool fixed = random() % 10 < 6;
                const std::uint16_t id
                    = fixed ? fixedIds[random() % fixedIds.size()] : variableIds[random() % variableIds.size()];
                const std::size_t length
                    = fixed ? std::size_t(CPacketLengthTable::GetInfo(id).length) : 20 + random() % 381;
                const std::size_t at = bytes.size();
                bytes.resize(at + length, std::uint8_t(random()));
                bytes[at] = std::uint8_t(id);
                bytes[at + 1] = std::uint8_t(id >> 8);
                if (!fixed) {
                    bytes[at + 2] = std::uint8_t(length);
                    bytes[at + 3] = std::uint8_t(length >> 8);
                }
            }
            frames.frames.push_back(std::move(bytes));
        }
        return frames;
    }();
    return made;
}

// Each frame's bytes are injected untimed; then the pump's frame and, over the same bytes, the
// framing loop are timed in turn (this thread's CPU time, so other processes do not count).
void PumpOverFraming(benchmark::State& state)
{
    const SPumpFrames& frames = Frames();
    CConnection pumpLink;
    std::size_t dispatched = 0;
    CGamePacketPump pump(pumpLink, {});
    for (const std::uint16_t id : frames.ids) {
        pump.SetHandler(id, [&dispatched](const CPacketView& packet) {
            benchmark::DoNotOptimize(packet.Size());
            ++dispatched;
        });
    }
    CConnection framingLink;
    std::vector<std::uint8_t> buffer(CConnection::kPacketBufferBytes);
    // The first frame makes the pump's buffer.
    pump.Run();
    std::uint64_t allocations = 0;
    double pumpSeconds = 0;
    double framingSeconds = 0;
    for (auto _ : state) {
        double iterationSeconds = 0;
        dispatched = 0;
        for (const std::vector<std::uint8_t>& bytes : frames.frames) {
            pumpLink.InjectReceived(bytes);
            const double pumpStart = ThreadSeconds();
            allocations += CountAllocations([&] { pump.Run(); });
            const double pumpEnd = ThreadSeconds();
            framingLink.InjectReceived(bytes);
            const double framingStart = ThreadSeconds();
            std::uint16_t length = 0;
            while (framingLink.ReadPacket(buffer, &length)) {
                benchmark::DoNotOptimize(buffer.data());
            }
            const double framingEnd = ThreadSeconds();
            iterationSeconds += pumpEnd - pumpStart;
            pumpSeconds += pumpEnd - pumpStart;
            framingSeconds += framingEnd - framingStart;
        }
        state.SetIterationTime(iterationSeconds);
        if (dispatched != std::size_t(kFrames) * kPacketsPerFrame) {
            state.SkipWithError("not every packet was dispatched");
        }
    }
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = 1000.0 * pumpSeconds / runs;
    state.counters["reference_ms"] = 1000.0 * framingSeconds / runs;
    state.counters["ratio"] = pumpSeconds > 0 ? framingSeconds / pumpSeconds : 0;
    state.counters["allocations_per_frame"] = double(allocations) / (runs * kFrames);
}

} // namespace

BENCHMARK(PumpOverFraming)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
