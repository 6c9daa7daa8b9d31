// The road into the sample map under the test server's lost-link scenario: the map server
// refuses a party booking the player never asked for (0x0803 result 1, whose handler opens a
// box), then closes the link while that box is open. The player answers the box as a person
// would; the notice that the link was lost must come after it, and once that is answered the
// login window. Nothing else may blemish the road, and the program exits normally.
#include "app/client.h"
#include "gamedata/msgstringtable.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "platform/display.h"

#include "sampleroad.h"
#include "support/recordingmessagesink.h"
#include "townscreen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kBookingRefusedMsg = 1826;
constexpr int kLinkLostMsg = 2;
// Frames the player looks at the closed link before it answers the box: the nested frames of
// the box poll the link meanwhile.
constexpr std::uint32_t kLookFrames = 20;
constexpr std::uint32_t kRoadFrames = 4000;

enum class ELostLinkStep { WaitForTheBox, WaitForTheClose, WaitForTheNotice, WaitForTheLogin, Done };

struct SLostLinkVisit : SSeenOnRoad {
    ELostLinkStep step = ELostLinkStep::WaitForTheBox;
    std::uint32_t closedAt = 0;

    void InMap(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
    {
        const std::optional<std::string> box = ModalBoxText();
        switch (step) {
        case ELostLinkStep::WaitForTheBox:
            if (box == GetMsgString(kBookingRefusedMsg)) {
                Saw(player, "the booking refusal's box");
                step = ELostLinkStep::WaitForTheClose;
            } else if (box) {
                Saw(player, "another box: " + *box);
            }
            break;
        case ELostLinkStep::WaitForTheClose:
            if (closedAt == 0 && !InstanceCQenConnection().IsConnected()) {
                closedAt = inMap;
                Saw(player, box ? "the link closed with the box open" : "the link closed with no box open");
            }
            if (closedAt != 0 && inMap >= closedAt + kLookFrames && box == GetMsgString(kBookingRefusedMsg)) {
                player.Note("answers the booking refusal's box");
                AnswerModalBox(player, window);
                step = ELostLinkStep::WaitForTheNotice;
            }
            break;
        case ELostLinkStep::WaitForTheNotice:
            if (box == GetMsgString(kLinkLostMsg)) {
                Saw(player, "the lost link's notice");
                AnswerModalBox(player, window);
                step = ELostLinkStep::WaitForTheLogin;
            }
            break;
        case ELostLinkStep::WaitForTheLogin:
        case ELostLinkStep::Done:
            break;
        }
    }

    // Back at the login: the login window ends the road.
    bool Away(CSampleRoadPlayer& player, plat::Window& window)
    {
        if (step == ELostLinkStep::WaitForTheLogin && CloseAtTheLoginWindow(player, window)) {
            step = ELostLinkStep::Done;
        }
        return true;
    }
};

} // namespace

TEST(LostLinkEndToEnd, ALinkLostWhileAHandlersBoxIsOpenEndsInTheLoginWindowWithItsNotice)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_LOST_LINK_SCENARIO })) << error;

    SLostLinkVisit visit;
    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld&,
                                 std::uint32_t inMap) { visit.InMap(self, window, inMap); },
        [&visit](CSampleRoadPlayer& self, plat::Window& window) { return visit.Away(self, window); });
    RecordingMessageSink boxes;
    const SRoadRun run = road.RunCapturing(player, kRoadFrames, boxes);

    EXPECT_EQ(run.exitCode, kExitNormal) << run.context;
    EXPECT_EQ(run.serverExit, 0) << run.context;
    EXPECT_NE(run.serverLog.find("closing after an injection"), std::string::npos) << run.context;
    const std::vector<std::string> expected = { "the booking refusal's box", "the link closed with the box open",
        "the lost link's notice", "the login window" };
    EXPECT_EQ(visit.seen, expected) << run.context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player), "") << run.context;
}
