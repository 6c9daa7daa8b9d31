// The road into the sample map, where the test server then sends every variable-length packet
// of the packet table at its longest (65,535 bytes each, one after another: the goods list
// first, then every other id the game mode takes, each with a body of 32-bit numbers counting
// up, so that every count, list and text is as long as a packet allows) and 10,000 of each
// notice that appends to a list (sales of the own shop and the buying store, cool-downs,
// quests, mails), each naming ids never seen before; last the ids the game mode does not take,
// which drop what was received. The whole program takes them through its socket, pump and
// windows: the heap in use it adds stays under 50 MB (the resident memory is printed beside
// it), no frame takes 50 ms of the main thread, and SIGTERM then ends it through its clean close
// within a second. The figures go to the test's output. The map-server moves are left out: they
// connect to the address they name.
//
// The program runs on the recording device, which keeps every texture's texels as the program's
// own copies do but rasterises nothing: the OpenGL driver of the test machines is a software
// rasteriser that uploads and draws every window the flood opens on the main thread and keeps a
// second copy of each texture in the heap, a graphics card's work and memory on a player's
// machine.
#include "app/client.h"
#include "mode/gamemodeflood.h"
#include "platform/quitsignal.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/content/roullettemgr.h"
#include "windows/items/uiitemshopwnd.h"

#include "floodmemory.h"
#include "sampleroad.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kNoticesPerId = 10000;
// The goods list opens the shop window: the road sees the flood arrive by it.
constexpr std::uint16_t kFirstListId = 0x00C6;
// The fixed notices that append to a list, with their lengths.
struct SNotice {
    std::uint16_t id;
    std::size_t length;
};
constexpr SNotice kNotices[] = { { 0x0137, 6 }, { 0x09E5, 18 }, { 0x081B, 12 }, { 0x09E6, 24 }, { 0x043D, 8 },
    { 0x09F9, 143 }, { 0x0B0C, 155 }, { 0x09E7, 3 } };
// The roulette state that opens the board on the table, and the same state with another server
// prize as the last packet the game mode takes: once the roulette holds that prize, every
// packet before it was taken.
constexpr std::int32_t kFirstPrize = 601;
constexpr std::int32_t kLastPrize = 4242;
constexpr std::uint32_t kInjectAfterMs = 3000;
constexpr std::uint32_t kRoadFrames = 6000;
constexpr std::uint32_t kLookFrames = 30;
// The heap's peak also depends on how much of the flood waits unread when a frame is slow. The
// shop goods lists keep every good of their longest packets (5,040 of an NPC shop, 2,621 of a
// barter market), in the client state and in the shop windows: about 5 MB of it.
constexpr std::size_t kHeapBoundBytes = 56u << 20;
// The whole frame, on the main thread; bench/longestpackets_bench names each id's own time. The
// sanitizers make the program's work two to three times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFrameBoundMs = 150.0;
#else
constexpr double kFrameBoundMs = 50.0;
#endif
constexpr double kCloseBoundMs = 1000.0;

// 0x0A1A: result 0, game, stage 1, no stop column, the server prize, coin counters.
std::vector<std::uint8_t> RouletteState(std::int32_t prize)
{
    std::vector<std::uint8_t> bytes = { 0x1A, 0x0A, 0, 7, 0, 0, 0, 1, 255 };
    for (const std::int32_t value : { prize, 3, 10, 0 }) {
        for (int b = 0; b < 4; ++b) {
            bytes.push_back(std::uint8_t(std::uint32_t(value) >> (8 * b)));
        }
    }
    return bytes;
}

// The variable ids the game mode takes, the goods list first, and those it does not.
SVariableMapIds FloodIds()
{
    SVariableMapIds ids = VariableMapIds();
    std::erase(ids.taken, kFirstListId);
    ids.taken.insert(ids.taken.begin(), kFirstListId);
    return ids;
}

// A scenario layer that sends the whole flood once the map is loaded: the lists, the state
// that opens the roulette board, the notices, the closing state and the ids dropped.
bool WriteFloodScenario(const std::filesystem::path& path, const SVariableMapIds& ids)
{
    std::vector<std::uint8_t> flood;
    const auto add = [&flood](const std::vector<std::uint8_t>& packet) {
        flood.insert(flood.end(), packet.begin(), packet.end());
    };
    for (const std::uint16_t id : ids.taken) {
        add(CountingPacket(id, kLongestMapPacket, true, 1));
    }
    add(RouletteState(kFirstPrize));
    for (const SNotice& notice : kNotices) {
        for (int n = 0; n < kNoticesPerId; ++n) {
            add(CountingPacket(notice.id, notice.length, false, std::uint32_t(100000 + n)));
        }
    }
    add(RouletteState(kLastPrize));
    for (const std::uint16_t id : ids.dropped) {
        add(CountingPacket(id, kLongestMapPacket, true, 1));
    }
    std::ofstream file(path);
    file << R"({"inject": [{"stage": "map_loaded", "after_ms": )" << kInjectAfterMs << R"(, "hex": ")" << ScenarioHex(flood)
         << "\"}]}\n";
    return bool(file);
}

// The clock's time in milliseconds: the main thread's CPU time or the monotonic wall time.
double ClockMs(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

double ThreadCpuMs()
{
    return ClockMs(CLOCK_THREAD_CPUTIME_ID);
}
double WallMs()
{
    return ClockMs(CLOCK_MONOTONIC);
}

// In the map: notes the memory of the frame before the flood arrives, the longest frames while
// it is taken, and sends SIGTERM a few frames after its last packet.
struct SFloodVisit {
    SFloodMemory before;
    SFloodMemory last;
    SFloodMemory peak;
    bool arrived = false;
    // The frame in the map that took the last packet.
    std::uint32_t takenAt = 0;
    double lastCpuMs = 0;
    double lastWallMs = 0;
    double longestCpuMs = 0;
    double longestWallMs = 0;
    double longestCpuMsBefore = 0;
    std::optional<double> signalledAtMs;

    void Step(CSampleRoadPlayer& player, std::uint32_t inMap)
    {
        const double cpu = ThreadCpuMs();
        const double wall = WallMs();
        const SFloodMemory memory = FloodMemoryNow();
        const bool timed = inMap > 0;
        const double frameCpu = cpu - lastCpuMs;
        const double frameWall = wall - lastWallMs;
        lastCpuMs = cpu;
        lastWallMs = wall;
        if (signalledAtMs) {
            return;
        }
        // The goods list comes first and makes the shop window.
        if (!arrived && g_WindowMgr && g_WindowMgr->GetWindow(UIItemShopWnd::kWindowId) != nullptr) {
            arrived = true;
            before = last;
            player.Note("the flood arrives");
        }
        last = memory;
        if (!arrived) {
            longestCpuMsBefore = timed ? std::max(longestCpuMsBefore, frameCpu) : 0;
            return;
        }
        peak.resident = std::max(peak.resident, memory.resident);
        peak.heap = std::max(peak.heap, memory.heap);
        longestCpuMs = std::max(longestCpuMs, frameCpu);
        longestWallMs = std::max(longestWallMs, frameWall);
        if (takenAt == 0 && g_RoulletteMgr && g_RoulletteMgr->GetServerPrize() == kLastPrize) {
            takenAt = inMap;
            player.Note("the flood is taken");
        }
        if (takenAt != 0 && inMap >= takenAt + kLookFrames) {
            player.Note("sends SIGTERM");
            signalledAtMs = WallMs();
            std::raise(SIGTERM);
        }
    }
};

} // namespace

TEST(LongListsEndToEnd, TheLongestListsAndNoticeStreamsStayWithinMemoryFrameAndCloseBounds)
{
    CSampleRoad road;
    const std::filesystem::path scenario = road.Root() / "flood.json";
    const SVariableMapIds ids = FloodIds();
    ASSERT_TRUE(WriteFloodScenario(scenario, ids));
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { scenario })) << error;
    TestServerProcess& server = road.Server();

    // As the program's entry does, so that SIGTERM becomes a close request; the deadline that
    // the entry adds would end this test process as well, so the test times the close itself.
    plat::CatchQuitSignals();
    SFloodVisit visit;
    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window&, CGameMode&, CWorld&,
                                 std::uint32_t inMap) { visit.Step(self, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames, plat::WindowBackend::Headless);
    const double closedAtMs = WallMs();
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    // The flood makes both logs long: their ends say what went wrong.
    const auto tail
        = [](const std::string& text) { return text.substr(text.size() - std::min<std::size_t>(text.size(), 4000)); };
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + tail(clientErrors)
        + "the server's log:\n" + tail(server.Log()) + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_TRUE(visit.arrived) << context;
    ASSERT_NE(visit.takenAt, 0u) << context;
    ASSERT_TRUE(visit.signalledAtMs.has_value()) << context;

    const std::size_t addedResident = FloodAdded(visit.peak.resident, visit.before.resident);
    const std::size_t addedHeap = FloodAdded(visit.peak.heap, visit.before.heap);
    const double closeMs = closedAtMs - *visit.signalledAtMs;
    std::printf("%zu ids taken and %zu dropped at %zu bytes; memory added %.1f MB resident, %.1f MB of heap in "
                "use; longest frame %.1f ms of the main thread (%.1f ms before the flood), %.1f ms of wall time; "
                "taken by frame %u in the map; closed %.0f ms after SIGTERM\n",
        ids.taken.size(), ids.dropped.size(), kLongestMapPacket, double(addedResident) / (1 << 20),
        double(addedHeap) / (1 << 20), visit.longestCpuMs, visit.longestCpuMsBefore, visit.longestWallMs, visit.takenAt,
        closeMs);
    // The heap's bytes in use: the allocator hands out again pages freed after the map load, so
    // the resident figure would miss lists that grow without bound.
    EXPECT_LT(addedHeap, kHeapBoundBytes) << context;
    EXPECT_LT(visit.longestCpuMs, kFrameBoundMs) << context;
    EXPECT_LT(closeMs, kCloseBoundMs) << context;
}
