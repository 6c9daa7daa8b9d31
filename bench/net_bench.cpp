// Packet framing: 10 MB of mixed packets (six in ten fixed packets of 6 to 30 bytes, the rest
// variable packets of 20 to 400 bytes, ids from the packet length table) arrive in the
// receive queue in 2048-byte chunks, as the connection's receive loop writes them, and are
// framed out one by one into the pumps' 65536-byte buffer. The floor is a plain loop that
// takes the same packets from one contiguous buffer with a flat array of their lengths and
// memcpy. FramingOverMemcpy times both in each iteration and reports their ratio (goal: at
// most 3) and the nanoseconds per packet.
#include "net/packetframer.h"
#include "net/packetlengthtable.h"
#include "net/packetqueue.h"
#include "platform/clock.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kStreamBytes = 10u << 20;
constexpr std::size_t kChunkBytes = 2048;

struct SPacketStream {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint16_t> lengths;
};

const SPacketStream& Stream()
{
    static const SPacketStream stream = [] {
        std::vector<std::uint16_t> fixedIds;
        std::vector<std::uint16_t> variableIds;
        for (const SPacketLengthRow& row : CPacketLengthTable::Rows()) {
            if (row.kind == EPacketKind::Fixed && row.length >= 6 && row.length <= 30) {
                fixedIds.push_back(row.id);
            } else if (row.kind == EPacketKind::Variable && row.length <= 20) {
                variableIds.push_back(row.id);
            }
        }
        SPacketStream made;
        std::mt19937 random(7);
        while (made.bytes.size() < kStreamBytes) {
            const bool fixed = random() % 10 < 6;
            const std::uint16_t id = fixed ? fixedIds[random() % fixedIds.size()] : variableIds[random() % variableIds.size()];
            const std::size_t length = fixed ? std::size_t(CPacketLengthTable::GetInfo(id).length) : 20 + random() % 381;
            const std::size_t at = made.bytes.size();
            made.bytes.resize(at + length, std::uint8_t(random()));
            made.bytes[at] = std::uint8_t(id);
            made.bytes[at + 1] = std::uint8_t(id >> 8);
            if (!fixed) {
                made.bytes[at + 2] = std::uint8_t(length);
                made.bytes[at + 3] = std::uint8_t(length >> 8);
            }
            made.lengths.push_back(std::uint16_t(length));
        }
        return made;
    }();
    return stream;
}

// Frames the whole stream through the queue; returns the packet count.
std::size_t FrameStream(CPacketQueue& received, std::vector<std::uint8_t>& buffer)
{
    const std::vector<std::uint8_t>& bytes = Stream().bytes;
    std::size_t packets = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kChunkBytes) {
        received.Write(std::span(bytes).subspan(at, std::min(kChunkBytes, bytes.size() - at)));
        std::size_t length = 0;
        while (FramePacket(received, buffer, length) == EFrameResult::Packet) {
            benchmark::DoNotOptimize(buffer.data());
            ++packets;
        }
    }
    return packets;
}

std::size_t CopyStream(std::vector<std::uint8_t>& buffer)
{
    const SPacketStream& stream = Stream();
    std::size_t at = 0;
    for (const std::uint16_t length : stream.lengths) {
        std::memcpy(buffer.data(), stream.bytes.data() + at, length);
        benchmark::DoNotOptimize(buffer.data());
        at += length;
    }
    return stream.lengths.size();
}

void Report(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * std::int64_t(Stream().lengths.size()));
    state.SetBytesProcessed(state.iterations() * std::int64_t(Stream().bytes.size()));
}

void BM_FramePackets(benchmark::State& state)
{
    CPacketQueue received;
    std::vector<std::uint8_t> buffer(65536);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FrameStream(received, buffer));
    }
    Report(state);
}
BENCHMARK(BM_FramePackets)->Unit(benchmark::kMillisecond);

void BM_CopyPacketsFloor(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(65536);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopyStream(buffer));
    }
    Report(state);
}
BENCHMARK(BM_CopyPacketsFloor)->Unit(benchmark::kMillisecond);

double SecondsOf(void (*work)(CPacketQueue&, std::vector<std::uint8_t>&), CPacketQueue& received,
    std::vector<std::uint8_t>& buffer)
{
    plat::Clock& clock = plat::SystemClock();
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    clock.PerfCounter(start);
    work(received, buffer);
    clock.PerfCounter(end);
    return double(end - start) / double(clock.PerfFrequency());
}

void BM_FramingOverMemcpy(benchmark::State& state)
{
    CPacketQueue received;
    std::vector<std::uint8_t> buffer(65536);
    double framing = 0;
    double copying = 0;
    for (auto _ : state) {
        const double frame = SecondsOf([](CPacketQueue& q, std::vector<std::uint8_t>& b) { FrameStream(q, b); }, received, buffer);
        const double copy = SecondsOf([](CPacketQueue&, std::vector<std::uint8_t>& b) { CopyStream(b); }, received, buffer);
        framing += frame;
        copying += copy;
        state.SetIterationTime(frame);
    }
    state.counters["ratio"] = framing / copying;
    state.counters["ns_per_packet"] = framing * 1e9 / (double(state.iterations()) * double(Stream().lengths.size()));
    Report(state);
}
BENCHMARK(BM_FramingOverMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
