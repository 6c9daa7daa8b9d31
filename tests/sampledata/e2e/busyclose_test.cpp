// A busy session closed by SIGTERM as the program's entry closes it: the road into the sample
// map, where the test server shows hundreds of actors and floods every list the game mode takes,
// and the player opens every window the program asks for by id. Then SIGTERM, from outside, to
// a process that runs the program as its entry does (the quit signals caught, the quit deadline
// armed, the process ended by the entry's own end once shut-down's outward steps are done). It
// must end with exit code 0 within a second, before the deadline would end it by the signal,
// with the web service's saves sent and answered, the options and the window layout written and
// the map server's link closed (the server's scenario ends with it).
//
// The program runs in a child of the test, so that its end is the process's end; the test
// measures from the signal to the child's exit.
#include "app/client.h"
#include "mode/gamemodeflood.h"
#include "platform/fs.h"
#include "platform/processend.h"
#include "platform/quitsignal.h"
#include "ui/manager/askedwindowids.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/world.h"

#include "sampleroad.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kActors = 400;
// Each list of the flood: long enough to fill its window, short enough that the sanitizer
// build takes the whole flood in a few seconds.
constexpr std::size_t kListBytes = 8192;
constexpr std::uint32_t kRoadFrames = 6000;
// The frames in the map before the windows are opened, and after it until the session counts
// as busy.
constexpr std::uint32_t kOpenWindowsAt = 60;
constexpr std::uint32_t kBusyAt = 120;
constexpr double kCloseBoundMs = 1000;
constexpr double kBusyWithinMs = 400000;
constexpr double kEndWithinMs = 30000;
// What the child ends with when the run returned instead of ending the process.
constexpr int kRunReturned = 3;

// A scenario layer: the actors stand in rows around the start cell, players, monsters and
// shop keepers by turns, and once the map is loaded every variable list the game mode takes
// arrives at kListBytes.
bool WriteBusyScenario(const std::filesystem::path& path, const SSampleManifest& manifest)
{
    struct SKind {
        int job;
        int objectType;
    };
    const SKind kinds[] = { { 0, 0 }, { 1101, 5 }, { 1002, 5 }, { 100, 6 } };
    std::string actors;
    for (int i = 0; i < kActors; ++i) {
        const SKind& kind = kinds[i % std::size(kinds)];
        const int x = manifest.startX - 10 + i % 21;
        const int y = manifest.startY - 10 + i / 21 % 21;
        actors += std::string(actors.empty() ? "" : ", ") + R"({"actor_id": )" + std::to_string(3000000 + i)
            + R"(, "job": )" + std::to_string(kind.job) + R"(, "x": )" + std::to_string(x) + R"(, "y": )"
            + std::to_string(y) + R"(, "direction": )" + std::to_string(i % 8) + R"(, "object_type": )"
            + std::to_string(kind.objectType) + "}";
    }
    std::vector<std::uint8_t> flood;
    for (const std::uint16_t id : VariableMapIds().taken) {
        const std::vector<std::uint8_t> packet = CountingPacket(id, kListBytes, true, 1);
        flood.insert(flood.end(), packet.begin(), packet.end());
    }
    std::ofstream file(path);
    file << R"({"map": {"actors": [)" << actors << R"(]}, "inject": [{"stage": "map_loaded", "after_ms": 1000, )"
         << R"("hex": ")" << ScenarioHex(flood) << "\"}]}\n";
    return bool(file);
}

// The monotonic clock in milliseconds; the same in the test and in its child.
double NowMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// In the map: every window the program asks for by id, then the mark that the session is busy,
// naming the windows and actors it holds.
void BusyStep(CSampleRoadPlayer& player, CWorld& world, std::uint32_t inMap, const std::filesystem::path& mark)
{
    if (inMap == kOpenWindowsAt && g_WindowMgr) {
        for (const int id : kAskedWindowIds) {
            g_WindowMgr->MakeWindow(id);
        }
        player.Note("opened the windows");
    }
    if (inMap == kBusyAt && g_WindowMgr) {
        std::ofstream(mark) << g_WindowMgr->Windows().size() << " windows, " << world.Actors().size() << " actors\n";
    }
}

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

} // namespace

TEST(BusyCloseEndToEnd, SigtermEndsABusySessionWithinASecondWithItsSavesWritten)
{
    CSampleRoad road;
    const std::filesystem::path scenario = road.Root() / "busy.json";
    ASSERT_TRUE(WriteBusyScenario(scenario, road.Manifest()));
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { scenario })) << error;
    const std::filesystem::path mark = road.Root() / "busy.txt";

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the program's entry runs it.
        plat::CatchQuitSignals();
        plat::EnforceQuitDeadline(kQuitGraceMs);
        CSampleRoadPlayer player([&mark](CSampleRoadPlayer& self, plat::Window&, CGameMode&, CWorld& world,
                                     std::uint32_t inMap) { BusyStep(self, world, inMap, mark); });
        road.Run(player, kRoadFrames, plat::WindowBackend::Headless, &plat::EndProcess);
        std::fprintf(
            stderr, "the run returned instead of ending the process; the player's trail:\n%s", player.trail.c_str());
        std::fflush(nullptr);
        _exit(kRunReturned);
    }

    int status = 0;
    const double busyBy = NowMs() + kBusyWithinMs;
    bool ended = false;
    while (!std::filesystem::exists(mark) && NowMs() < busyBy) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        usleep(20000);
    }
    if (!ended && !std::filesystem::exists(mark)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the session never got busy\n" << road.Server().Log().substr(0, 4000);
    }
    ASSERT_FALSE(ended) << "the program ended before it was busy, status " << status;
    // The mark is written whole before the next frame.
    usleep(100000);
    const std::string busy = ReadText(mark);

    const double signalledMs = NowMs();
    ASSERT_EQ(kill(child, SIGTERM), 0);
    while (waitpid(child, &status, WNOHANG) != child) {
        if (NowMs() - signalledMs > kEndWithinMs) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the program did not end within 30 s of SIGTERM";
        }
        usleep(1000);
    }
    const double tookMs = NowMs() - signalledMs;
    const std::optional<int> serverExit = road.Server().Wait();
    const std::string serverLog = road.Server().Log();
    const std::string context = "busy with " + busy + "the server's log ends:\n"
        + serverLog.substr(serverLog.size() - std::min<std::size_t>(serverLog.size(), 3000)) + road.Server().Errors();
    std::printf("busy with %sclosed %.0f ms after SIGTERM\n", busy.c_str(), tookMs);

    ASSERT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "")
                                   << "\n"
                                   << context;
    EXPECT_EQ(WEXITSTATUS(status), kExitNormal) << context;
    EXPECT_LT(tookMs, kCloseBoundMs) << context;
    // The link was closed: the scenario ends with the map connection.
    EXPECT_EQ(serverExit, 0) << context;
    const std::size_t signalledAt = serverLog.find("map stage map_loaded");
    for (const char* save : { "web in POST /AccountLinkedUserData/save", "web in POST /charconfig/save" }) {
        EXPECT_NE(serverLog.find(save, signalledAt == std::string::npos ? 0 : signalledAt), std::string::npos)
            << save << "\n"
            << context;
    }
    const bool writtenBefore = false;
    for (const char* written : { "SaveData\\OptionInfo.lua", "registry.json" }) {
        const std::optional<std::filesystem::path> file = plat::ResolvePath(written, plat::PathUse::Read);
        ASSERT_TRUE(file.has_value()) << written;
        EXPECT_EQ(std::filesystem::last_write_time(*file) < std::filesystem::last_write_time(mark), writtenBefore)
            << written << " was not written at the close";
    }
}
