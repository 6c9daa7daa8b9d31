// A lying map server against the game mode with the program's own windows, in two rounds.
// Longest: every variable-length id of the packet table that the game mode takes, one packet
// each at the longest length (65,535 bytes), one id after another in one mode. The body counts
// up in 32-bit numbers from 1, so counts, lists and texts run as long as the packet allows. Each
// id's line gives this thread's CPU time for the packet and the windows' next step (their
// input, per-frame work and drawing into their surfaces) and the heap in use it added and kept.
// The longest-lists road runs the same ids through the whole program; this names the id when
// the road finds one over its bounds. Random: 100,000 random packets of every id with a handler,
// 200 a frame; the heap in use added, the longest frame, and the windows left open by id.
// Counters: `longest_ms`, `total_ms`, `heap_mb`, `windows`.
#include "app/windowmgrsetup.h"
#include "mode/game/gamemode.h"
#include "mode/game/roulettemodel.h"
#include "mode/gamemodeflood.h"
#include "mode/randommappackets.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/heapinuse.h"
#include "support/tempinstallroot.h"
#include "threadtime.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "windows/content/roullettemgr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mode of a run, its packets taken without a time budget.
std::unique_ptr<SGameModeOverWindows> MakeMode()
{
    auto game = std::make_unique<SGameModeOverWindows>();
    game->mode.Packets().SetBudgetMs(0);
    return game;
}

// The program's window manager and a game mode over it, with the heap and the frames' times
// counted: each step takes bytes as the server sent them and runs one frame of the mode and the
// windows; a mode that a packet ended is replaced.
class CLyingServerRun {
public:
    explicit CLyingServerRun(benchmark::State& state)
        : m_state(state)
    {
        m_ready = CRoulletteMgr::CreateInstance() && CreateWindowMgr();
        if (!m_ready) {
            state.SkipWithError("no window manager");
            return;
        }
        SetRouletteModel(g_RoulletteMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        m_game = MakeMode();
        m_heapBefore = HeapInUse();
    }
    ~CLyingServerRun()
    {
        if (m_ready) {
            m_state.counters["longest_ms"] = m_longestMs;
            m_state.counters["total_ms"] = m_totalMs;
            m_state.counters["heap_mb"] = (double(HeapInUse()) - double(m_heapBefore)) / double(1 << 20);
        }
        m_game.reset();
        DestroyWindowMgr();
        CRoulletteMgr::DestroyInstance();
    }
    CLyingServerRun(const CLyingServerRun&) = delete;
    CLyingServerRun& operator=(const CLyingServerRun&) = delete;

    bool IsReady() const { return m_ready; }
    CGameMode& Mode() { return m_game->mode; }

    // This thread's CPU time for the bytes and the frame; `ended` tells whether they ended the
    // mode.
    double Step(const std::vector<std::uint8_t>& bytes, bool& ended)
    {
        const double start = ThreadMs();
        InstanceCQenConnection().InjectReceived(bytes);
        m_game->mode.ProcessPackets();
        g_WindowMgr->OnProcess(SMouseFrame {});
        g_WindowMgr->ProcessWindows();
        const double ms = ThreadMs() - start;
        m_longestMs = std::max(m_longestMs, ms);
        m_totalMs += ms;
        ended = !m_game->mode.IsRunning();
        if (ended) {
            InstanceCQenConnection().ResetReceiveQueues();
            m_game = MakeMode();
        }
        return ms;
    }

private:
    benchmark::State& m_state;
    const TempInstallRoot m_root;
    bool m_ready = false;
    std::unique_ptr<SGameModeOverWindows> m_game;
    std::size_t m_heapBefore = 0;
    double m_longestMs = 0;
    double m_totalMs = 0;
};

void BM_LongestPacketsOneIdAfterAnother(benchmark::State& state)
{
    CLyingServerRun run(state);
    if (!run.IsReady()) {
        return;
    }
    for (auto _ : state) {
        for (const std::uint16_t id : VariableMapIds().taken) {
            const std::size_t before = HeapInUse();
            bool ended = false;
            const double ms = run.Step(CountingPacket(id), ended);
            const double addedMb = (double(HeapInUse()) - double(before)) / double(1 << 20);
            std::printf("0x%04X %8.2f ms %8.2f MB%s\n", id, ms, addedMb, ended ? "  (ended the mode)" : "");
        }
    }
}

constexpr unsigned kRandomPackets = 100000;
constexpr unsigned kRandomPacketsPerFrame = 200;
constexpr unsigned long kRandomSeed = 20261216;

void BM_RandomPacketsOfEveryId(benchmark::State& state)
{
    CLyingServerRun run(state);
    if (!run.IsReady()) {
        return;
    }
    const std::vector<std::uint16_t> ids = WholeModeFuzzIds(run.Mode().Packets());
    RandomMapPackets packets(kRandomSeed);
    for (auto _ : state) {
        for (unsigned sent = 0; sent < kRandomPackets; sent += kRandomPacketsPerFrame) {
            std::vector<std::uint8_t> bytes;
            for (unsigned n = 0; n < kRandomPacketsPerFrame; ++n) {
                packets.Append(bytes, packets.Pick(ids), {});
            }
            bool ended = false;
            run.Step(bytes, ended);
        }
    }
    // Windows of one id open several times at the end: what nothing bounds shows here.
    std::map<int, int> open;
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        ++open[window->GetId()];
    }
    for (const auto& [id, count] : open) {
        if (count > 1) {
            std::printf("window %d open %d times\n", id, count);
        }
    }
    state.counters["windows"] = double(g_WindowMgr->Windows().size());
}

} // namespace

BENCHMARK(BM_RandomPacketsOfEveryId)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestPacketsOneIdAfterAnother)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
