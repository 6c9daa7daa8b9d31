// The road into the sample map (the character chosen with Return, whose release is lost on the
// way), where the map server then moves the character on the same server to a map the data set
// does not hold (0x0091 to "nowhere"). The entry's link to the map server closes before the
// game's own message box tells why the map cannot be shown (no box of the system's, which may
// not show at all); one Return answers it, then the login window comes, which meets none of the
// map server's packets, and the program exits normally.
#include "app/client.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "platform/display.h"
#include "platform/virtualkey.h"

#include "sampleroad.h"
#include "support/recordingmessagesink.h"
#include "townscreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kRoadFrames = 4000;
// Frames the box is given to close after the Return.
constexpr std::uint32_t kAnswerFrames = 30;
// Two seconds after the map loaded: 0x0091, "nowhere.gat" in its 16 bytes, cell (40, 40).
constexpr const char* kMissingMapLayer = R"({"inject": [{"stage": "map_loaded", "after_ms": 2000,
    "hex": "91006e6f77686572652e676174000000000028002800"}]})";
// The world's error for a map whose file is not there.
constexpr const char* kNoWorldText = "world에 NULL값이 들어왔습니다";

struct SMissingMapVisit : SSeenOnRoad {
    bool answered = false;
    std::uint32_t framesSinceReturn = 0;

    // The box comes while the mode that failed to enter the map is still the current one. The
    // player presses Return once, as a person would, and looks whether the box went.
    bool AnyFrame(CSampleRoadPlayer& player, plat::Window& window)
    {
        const bool boxShown = player.groundLoaded && ModalBoxText() == std::string(kNoWorldText);
        if (answered) {
            if (boxShown && ++framesSinceReturn == kAnswerFrames) {
                Saw(player, "the box still open after one Return");
                AnswerModalBox(player, window);
            }
            return boxShown;
        }
        if (!boxShown) {
            return false;
        }
        Saw(player,
            InstanceCQenConnection().IsConnected() ? "the map's error, the link open"
                                                   : "the map's error, the link closed");
        player.Note("presses Return");
        player.PressNow(window, plat::VK_RETURN);
        answered = true;
        return true;
    }

    // Back at the login: the login window ends the road.
    bool Away(CSampleRoadPlayer& player, plat::Window& window)
    {
        if (answered && seen.back() != "the login window") {
            CloseAtTheLoginWindow(player, window);
        }
        return true;
    }
};

} // namespace

TEST(MissingMapEndToEnd, AMoveToAMapTheDataLacksClosesTheLinkAndShowsWhyAnsweredByOneReturn)
{
    CSampleRoad road;
    const std::filesystem::path layer = road.Root() / "missing-map.json";
    std::ofstream(layer) << kMissingMapLayer;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { layer })) << error;

    SMissingMapVisit visit;
    CSampleRoadPlayer player([](CSampleRoadPlayer&, plat::Window&, CGameMode&, CWorld&, std::uint32_t) {},
        [&visit](CSampleRoadPlayer& self, plat::Window& window) { return visit.Away(self, window); });
    player.characterChoiceReleaseLost = true;
    player.eachFrame = [&visit](CSampleRoadPlayer& self, plat::Window& window) { return visit.AnyFrame(self, window); };
    RecordingMessageSink boxes;
    const SRoadRun run = road.RunCapturing(player, kRoadFrames, boxes);

    EXPECT_EQ(run.exitCode, kExitNormal) << run.context;
    // The scenario ends when the map server's connection closes.
    EXPECT_EQ(run.serverExit, 0) << run.context;
    const std::vector<std::string> expected = { "the map's error, the link closed", "the login window" };
    EXPECT_EQ(visit.seen, expected) << run.context;
    EXPECT_EQ(run.clientErrors.find("the login does not handle packet"), std::string::npos) << run.context;
    // The map's file is the one thing missing; the resource manager reports it in the chat
    // window as well.
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player),
        "a file that failed to load: nowhere.rsw\n"
        "a line in the error colour in the chat window: Resource File Loading fail\n"
        "a line in the error colour in the chat window: nowhere.rsw\n")
        << run.context;
}
