// The road into the sample map under the test server's hostile scenario: once the map is loaded the
// server starts effects without a recipe (19 and 243, each twice) on the own character, sends a
// coin count of 32767 (the largest the signed field carries) for a coin thrower in view and asks
// for warning areas with every field of the packet at its largest; then come a fight's packets at
// their extremes (damage, deaths, ground items, a pick-up answer, levels and experience, level
// effects) and the own death. The client must show one box per invalid id after its frame and none
// inside it, cap the counts, offer the dead character's restart, run on and exit normally. The run
// is short, so that it fits the sanitizer build as well.
#include "app/client.h"
#include "effect/classes/orbitquadeffects.h"
#include "effect/classes/warningplaneeffect.h"
#include "effect/effectlimits.h"
#include "effect/effectmgr.h"
#include "platform/display.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/hud/uiescoptionwnd.h"

#include "sampleaccount.h"
#include "sampleroad.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace {

// The coin thrower of the scenario (job 4215) and the effects the packets make.
constexpr std::int32_t kCoinThrowerId = 2000002;
constexpr int kCoinEffect = 1135;
constexpr int kWarningEffect = 1114;
// Frames in the map the player waits for the scenario's effects, then the frames it goes on
// looking once they are there; the whole road must be done in kRoadFrames.
constexpr std::uint32_t kWaitFrames = 600;
constexpr std::uint32_t kLookFrames = 30;
constexpr std::uint32_t kRoadFrames = 3000;

const std::vector<std::string> kInvalidEffectBoxes = { "Invalid Effect Id 19", "Invalid Effect Id 243" };

// In the map: waits for the coin effect and the warning area, looks on for a while, notes their
// counts and closes the window.
struct SHostileVisit {
    std::uint32_t seenAt = 0;
    std::optional<int> coinCount;
    std::optional<std::size_t> warningPlanes;
    // The escape menu's kind when the player looked last: the own death opens it.
    std::optional<int> menuKind;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, std::uint32_t inMap)
    {
        if (closed) {
            return;
        }
        CEffect* coins = g_EffectMgr ? g_EffectMgr->FindEffect(kCoinThrowerId, kCoinEffect) : nullptr;
        CEffect* area = g_EffectMgr
            ? g_EffectMgr->FindEffect(static_cast<std::int32_t>(SSampleAccount::kAccountId), kWarningEffect)
            : nullptr;
        if (seenAt == 0 && coins && area) {
            seenAt = inMap;
            player.Note("sees the coins and the warning area");
        }
        const bool looked = seenAt != 0 && inMap >= seenAt + kLookFrames;
        if (!looked && inMap < kWaitFrames) {
            return;
        }
        if (auto* coinEffect = dynamic_cast<CRichsCoinEffect*>(coins)) {
            coinCount = coinEffect->CoinCount();
        }
        if (auto* areaEffect = dynamic_cast<CWarningPlaneEffect*>(area)) {
            warningPlanes = areaEffect->Planes().size();
        }
        if (auto* menu = g_WindowMgr ? dynamic_cast<UIEscOptionWnd*>(g_WindowMgr->GetWindow(UIEscOptionWnd::kWindowId))
                                     : nullptr) {
            menuKind = menu->GetMenuKind();
        }
        player.Note("closes the window");
        window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        closed = true;
    }
};

// The blemishes of the road less the first of each expected line.
std::string Unexpected(std::string found, const std::vector<std::string>& expectedLines)
{
    for (const std::string& line : expectedLines) {
        if (const std::size_t at = found.find(line + "\n"); at != std::string::npos) {
            found.erase(at, line.size() + 1);
        }
    }
    return found;
}

} // namespace

TEST(HostileServerEndToEnd, InvalidEffectsGetOneBoxAfterTheFrameAndCountsAreCapped)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error, { QUEN_HOSTILE_SCENARIO })) << error;
    TestServerProcess& server = road.Server();

    SHostileVisit visit;
    CSampleRoadPlayer player([&visit](CSampleRoadPlayer& self, plat::Window& window, CGameMode&, CWorld&,
                                 std::uint32_t inMap) { visit.Step(self, window, inMap); });
    RecordingMessageSink boxes;
    ScopedMessageSink routeBoxes(boxes);
    testing::internal::CaptureStderr();
    const int exitCode = road.Run(player, kRoadFrames);
    const std::string clientErrors = testing::internal::GetCapturedStderr();
    const std::optional<int> serverExit = server.Wait();
    const std::string log = server.Log();
    const std::string context = "the player's trail:\n" + player.trail + "the client's errors:\n" + clientErrors
        + "the server's log:\n" + log + server.Errors();

    EXPECT_EQ(exitCode, kExitNormal) << context;
    EXPECT_EQ(serverExit, 0) << context;
    ASSERT_NE(log.find("stage map_loaded"), std::string::npos) << context;
    EXPECT_TRUE(visit.closed) << context;

    // One box per id, shown after the frame: none was asked for inside it.
    std::vector<std::string> shown;
    for (const RecordingMessageSink::Box& box : boxes.Boxes()) {
        shown.push_back(box.text);
    }
    for (const std::string& text : kInvalidEffectBoxes) {
        EXPECT_EQ(std::ranges::count(shown, text), 1) << text << "\n" << context;
    }
    for (const RecordingMessageSink::Box& box : boxes.BarredBoxes()) {
        EXPECT_EQ(box.text.find("Invalid Effect Id"), std::string::npos) << box.text;
    }
    std::vector<std::string> expectedLines;
    for (const RecordingMessageSink::Box& box : boxes.Boxes()) {
        if (std::ranges::count(kInvalidEffectBoxes, box.text) != 0) {
            expectedLines.push_back("a message box: " + box.caption + ": " + box.text);
        }
    }
    EXPECT_EQ(Unexpected(BlemishesOnTheRoad(boxes, player), expectedLines), "") << context;

    // The packet's 32767 coins and the largest area come down to the effects' caps.
    EXPECT_EQ(visit.coinCount, kMaxCoinCount) << context;
    EXPECT_EQ(visit.warningPlanes, std::size_t(kMaxWarningPlanes)) << context;
    // The own death, after the fight's packets, left the dead character's menu with its restart.
    EXPECT_NE(visit.menuKind.value_or(UIEscOptionWnd::kAliveMenu), UIEscOptionWnd::kAliveMenu) << context;
}
