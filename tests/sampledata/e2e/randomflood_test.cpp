// The road into the sample map, where a hostile map server then sends 100,000 random packets of
// every id the game mode takes (random bodies of legal and short lengths from a fixed seed, 200
// at a time, the next batch once the program has read the last), and every box the flood opens
// is answered within half a second. Left out are the packets that end or move the session by
// design (the map changes and map-server moves, the disconnect, the restart's and the quit's
// answers, the entry acceptances, the dungeon's end and the macro verdict): a session they end
// is no longer flooded. The whole program takes them on the recording device: the heap in use it
// adds stays under 100 MB. Afterwards the player finds ground near the own character that no
// window covers (the windows the flood opened stay open: some close only once the server agrees)
// and clicks it. Whether the character walks is printed, not required: the flood may have left
// it vending, aiming or facing a crowd, as a server may. The figures, the window over the
// character, the windows open more than once by id and those without an id are printed. QUEN_FLOOD_SEED and QUEN_FLOOD_PACKETS make another run.
// QUEN_FLOOD_BURST=1 sends the flood in one burst instead, every packet framed whole (a burst is
// read as one stream, which a framing error would drop), with Return pressed every three seconds
// whatever shows: the same bound, and the heap held at the end printed beside the peak.
#include "actor/qeneffectbase.h"
#include "effect/primitives/effectprim.h"
#include "mode/game/gamemode.h"
#include "mode/randommappackets.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "nlib/typename.h"
#include "platform/clock.h"
#include "platform/inputevent.h"
#include "platform/virtualkey.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/gameobject.h"
#include "world/world.h"

#include "floodmemory.h"
#include "sampleroad.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

constexpr unsigned long kPackets = 100000;
constexpr unsigned kPacketsPerBatch = 200;
constexpr unsigned long kSeed = 20261216;
constexpr std::uint16_t kSessionIds[] = { 0x0073, 0x02EB, 0x0081, 0x0091, 0x0A4B, 0x00B3, 0x018B, 0x02D5, 0x0A5D };
constexpr std::size_t kHeapBoundBytes = 100u << 20;
constexpr std::uint32_t kBoxAnswerMs = 500;
// The burst form: every packet in one send, and Return pressed every few seconds whatever shows.
constexpr std::uint32_t kBurstReturnMs = 3000;
constexpr std::uint32_t kTipsFrame = 30;
constexpr std::uint32_t kFloodFrame = 60;
constexpr std::uint32_t kSettleFrames = 60;
constexpr std::uint32_t kWalkFrames = 180;
// Where the player looks for ground to click: rings around the own character (off its own
// cell), every 20 pixels from 100 out to 400, in 16 directions, at least 40 pixels inside the
// screen's edges.
constexpr int kRingMin = 100;
constexpr int kRingStep = 20;
constexpr int kRingMax = 400;
constexpr int kRingDirections = 16;
constexpr int kScreenMargin = 40;
constexpr unsigned long kProgressEvery = 10000;
constexpr std::uint32_t kRoadFrames = 20000;
// The flood takes half a minute of a quiet machine and a few times that on a slow one: the
// server waits as long as the test may run.
constexpr int kServerDeadlineS = 900;

// The ids of the flood: those with a handler, less the map-server moves and the session's own.
std::vector<std::uint16_t> FloodIds(const CGamePacketPump& pump)
{
    std::vector<std::uint16_t> ids = WholeModeFuzzIds(pump);
    std::erase_if(ids, [](std::uint16_t id) { return std::ranges::count(kSessionIds, id) != 0; });
    return ids;
}

// The open windows by `keyOf` (a window without a key is left out): each key open at least
// `least` times, as " key xcount".
template <typename KeyOf> std::string TallyWindows(KeyOf keyOf, int least)
{
    std::map<std::string, int> open;
    for (const UIWindow* window : g_WindowMgr->Windows()) {
        if (const std::optional<std::string> key = keyOf(*window)) {
            ++open[*key];
        }
    }
    std::string text;
    for (const auto& [key, count] : open) {
        if (count >= least) {
            text += " " + key + " x" + std::to_string(count);
        }
    }
    return text;
}

std::string WindowsOpenMoreThanOnce()
{
    return TallyWindows([](const UIWindow& window) { return std::optional(std::to_string(window.GetId())); }, 2);
}

// The windows without an id (those an actor carries), by class and size.
std::string IdlessWindows()
{
    return TallyWindows(
        [](const UIWindow& window) -> std::optional<std::string> {
            if (window.GetId() != UIWindow::kDefaultId) {
                return std::nullopt;
            }
            return TypeName(typeid(window)) + " " + std::to_string(window.GetWidth()) + "x"
                + std::to_string(window.GetHeight());
        },
        1);
}

// How the server sends the flood and how the player meets it: in batches of 200, the next once
// the program has read the last, with each box answered by Escape; or in one burst, with Return
// pressed every few seconds.
enum class EFloodForm { Batches, Burst };

// In the map: the tip box closed, the flood sent in its form, then a click on the ground and a
// look at where the own character went.
struct SRandomFlood {
    explicit SRandomFlood(EFloodForm floodForm)
        : form(floodForm)
    {
    }

    // A burst is read as one stream: a framing error would drop all of it.
    EFloodForm form;
    RandomMapPackets packets { WholeModeFuzzSetting("QUEN_FLOOD_SEED", kSeed), form == EFloodForm::Batches };
    unsigned long total = WholeModeFuzzSetting("QUEN_FLOOD_PACKETS", kPackets);
    std::vector<std::uint16_t> ids;
    unsigned long sent = 0;
    SFloodMemory before;
    std::size_t peakHeap = 0;
    std::size_t endHeap = 0;
    std::optional<std::uint32_t> modalSinceMs;
    std::uint32_t lastReturnMs = 0;
    int boxesAnswered = 0;
    std::uint32_t takenAt = 0;
    std::uint32_t clickedAt = 0;
    std::string overCharacter;
    std::optional<std::array<int, 2>> clicked;
    std::optional<std::array<float, 3>> from;
    std::optional<std::array<float, 3>> to;
    bool tipsClosed = false;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, CWorld& world, std::uint32_t inMap)
    {
        if (!tipsClosed && inMap >= kTipsFrame) {
            tipsClosed = true;
            player.CloseTipBox(window);
            return;
        }
        if (inMap < kFloodFrame || closed) {
            return;
        }
        if (form == EFloodForm::Batches) {
            AnswerBoxes(player, window);
        } else if (takenAt == 0) {
            PressReturnNowAndThen(player, window);
        }
        if (ids.empty()) {
            ids = FloodIds(mode.Packets());
            before = FloodMemoryNow();
            player.Note("the flood begins");
        }
        peakHeap = std::max(peakHeap, FloodMemoryNow().heap);
        CQenConnection& connection = InstanceCQenConnection();
        if (sent < total) {
            if (connection.ReceiveQueue().GetSize() == 0) {
                const unsigned long count = form == EFloodForm::Batches ? kPacketsPerBatch : total;
                std::vector<std::uint8_t> bytes;
                for (unsigned long n = 0; n < count; ++n) {
                    packets.Append(bytes, packets.Pick(ids), {});
                }
                connection.InjectReceived(bytes);
                sent += count;
                if (sent % kProgressEvery == 0) {
                    player.Note(std::to_string(sent) + " sent: " + std::to_string(world.Actors().size()) + " actors, "
                        + std::to_string(CQenEffectBase::LiveCount()) + " scripted effects, "
                        + std::to_string(CEffectPrim::LiveCount()) + " primitives, "
                        + std::to_string(g_WindowMgr->Windows().size()) + " windows, heap "
                        + std::to_string(FloodMemoryNow().heap >> 20) + " MB");
                }
            }
            return;
        }
        if (takenAt == 0) {
            if (connection.ReceiveQueue().GetSize() == 0) {
                takenAt = inMap;
                player.Note("the flood is taken");
            }
            return;
        }
        if (clickedAt == 0 && inMap >= takenAt + kSettleFrames) {
            Click(player, window, world);
            clickedAt = inMap;
            return;
        }
        if (clickedAt != 0 && inMap >= clickedAt + kWalkFrames) {
            if (world.Player()) {
                to = world.Player()->Position();
            }
            player.Note("closes the window");
            closed = true;
            endHeap = FloodMemoryNow().heap;
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    }

    // Return every few seconds, as a player who keeps answering whatever shows (a box's default
    // answer, or the chat line).
    void PressReturnNowAndThen(CSampleRoadPlayer& player, plat::Window& window)
    {
        const std::uint32_t now = plat::Ms32();
        if (lastReturnMs == 0 || now - lastReturnMs >= kBurstReturnMs) {
            lastReturnMs = now;
            player.PressNow(window, plat::VK_RETURN);
        }
    }

    // A box the flood opened waits half a second, as a player reads it, and is closed with
    // Escape: the answer that agrees to nothing.
    void AnswerBoxes(CSampleRoadPlayer& player, plat::Window& window)
    {
        if (!g_WindowMgr->IsModalOpen()) {
            modalSinceMs.reset();
            return;
        }
        if (!modalSinceMs) {
            modalSinceMs = plat::Ms32();
        } else if (plat::Ms32() - *modalSinceMs >= kBoxAnswerMs) {
            ++boxesAnswered;
            player.PressNow(window, plat::VK_ESCAPE);
            modalSinceMs.reset();
        }
    }

    // The top-level window under a point, if any.
    static const UIWindow* RootAt(int x, int y)
    {
        const UIWindow* over = g_WindowMgr->WindowFromPoint(x, y);
        while (over && over->GetParent()) {
            over = over->GetParent();
        }
        return over;
    }

    // The point nearest the centre of the screen, where the camera looks at the own character,
    // that no window covers.
    static std::optional<std::array<int, 2>> FreeGround()
    {
        const int width = g_WindowMgr->GetScreenWidth();
        const int height = g_WindowMgr->GetScreenHeight();
        for (int radius = kRingMin; radius <= kRingMax; radius += kRingStep) {
            for (int direction = 0; direction < kRingDirections; ++direction) {
                const double angle = 2 * std::numbers::pi * direction / kRingDirections;
                const int x = width / 2 + int(std::lround(radius * std::cos(angle)));
                const int y = height / 2 + int(std::lround(radius * std::sin(angle)));
                const bool inside = x >= kScreenMargin && x < width - kScreenMargin && y >= kScreenMargin
                    && y < height - kScreenMargin;
                if (inside && !g_WindowMgr->WindowFromPoint(x, y)) {
                    return std::array<int, 2> { x, y };
                }
            }
        }
        return std::nullopt;
    }

    void Click(CSampleRoadPlayer& player, plat::Window& window, CWorld& world)
    {
        if (world.Player()) {
            from = world.Player()->Position();
        }
        if (const UIWindow* top = RootAt(g_WindowMgr->GetScreenWidth() / 2, g_WindowMgr->GetScreenHeight() / 2)) {
            overCharacter = TypeName(typeid(*top)) + " (window " + std::to_string(top->GetId()) + ")";
        }
        clicked = FreeGround();
        if (!clicked) {
            player.Note("finds no ground that no window covers");
            return;
        }
        const auto [x, y] = *clicked;
        player.Note("clicks the ground at " + std::to_string(x) + ", " + std::to_string(y));
        player.Click(window, x, y);
    }
};

// The flood in its form over the whole road: the program's exit, the server's, and the heap in
// use it added at its peak (under the bound) and still held at the end, with the figures printed.
void RunRandomFlood(EFloodForm form)
{
    CSampleRoad road;
    road.SetServerDeadline(kServerDeadlineS);
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;
    TestServerProcess& server = road.Server();
    SRandomFlood flood(form);
    std::string heldAtEnd;
    CSampleRoadPlayer player([&flood, &heldAtEnd](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode,
                                 CWorld& world, std::uint32_t inMap) {
        flood.Step(self, window, mode, world, inMap);
        if (flood.closed && heldAtEnd.empty()) {
            heldAtEnd = std::to_string(world.Actors().size()) + " actors, " + std::to_string(world.Items().size())
                + " items on the ground, " + std::to_string(world.Skills().size()) + " ground skills, "
                + std::to_string(CQenEffectBase::LiveCount()) + " scripted effects, "
                + std::to_string(CEffectPrim::LiveCount()) + " effect primitives, "
                + std::to_string(g_WindowMgr->Windows().size()) + " windows (more than once by id:"
                + WindowsOpenMoreThanOnce() + "; without an id:" + IdlessWindows() + ")";
        }
    });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames, plat::WindowBackend::Headless);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    const auto tail
        = [](const std::string& text) { return text.substr(text.size() - std::min<std::size_t>(text.size(), 4000)); };
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + tail(clientErrors)
        + "the server's log:\n" + tail(server.Log()) + server.Errors();

    EXPECT_EQ(exitCode, 0) << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_EQ(flood.sent, flood.total) << context;
    ASSERT_NE(flood.takenAt, 0u) << context;
    ASSERT_TRUE(flood.closed) << context;

    const std::size_t addedHeap = FloodAdded(flood.peakHeap, flood.before.heap);
    const std::size_t heldHeap = FloodAdded(flood.endHeap, flood.before.heap);
    std::printf("%lu random packets of %zu ids, %d boxes answered; heap in use added %.1f MB at its peak, %.1f MB "
                "at the end; held at the end: %s\n",
        flood.sent, flood.ids.size(), flood.boxesAnswered, double(addedHeap) / (1 << 20), double(heldHeap) / (1 << 20),
        heldAtEnd.c_str());
    EXPECT_LT(addedHeap, kHeapBoundBytes) << context;
    const bool walked = flood.from && flood.to && *flood.from != *flood.to;
    std::printf("the window over the own character: %s; the click on the ground: %s; the own character %s\n",
        flood.overCharacter.empty() ? "none" : flood.overCharacter.c_str(),
        flood.clicked ? (std::to_string((*flood.clicked)[0]) + ", " + std::to_string((*flood.clicked)[1])).c_str()
                      : "none free",
        walked ? "walked" : "did not walk");
    EXPECT_TRUE(flood.clicked) << context;
}

} // namespace

TEST(RandomFloodEndToEnd, AHundredThousandRandomPacketsAddUnderAHundredMegabytes)
{
    RunRandomFlood(WholeModeFuzzSetting("QUEN_FLOOD_BURST", 0) != 0 ? EFloodForm::Burst : EFloodForm::Batches);
}
