// The letter keys of the shortcut bar in the sample map: the scripted player turns them on with
// "/bm" typed into the chat line and then presses Z, as a person presses it (the key with its
// text), which uses the bar's first slot, where the sample road's first skill waits. The key
// goes through the window pump, the window procedure and the window manager as any key does, so
// the test shows what the key data the pump gives lets the shortcut find.
#include "app/client.h"
#include "mode/game/gamemode.h"
#include "platform/display.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"

#include "sampleaccount.h"
#include "sampleroad.h"
#include "sampleskills.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kSettleFrames = 60;
// Frames given to the program to take what was typed before the next input.
constexpr std::uint32_t kAfterInputFrames = 30;
// Frames after the letter key in which the server hears of the skill.
constexpr std::uint32_t kAnswerFrames = 240;
constexpr std::uint32_t kRoadFrames = 3000;

// Turns the letter keys on, presses Z, then closes the program's window.
struct SBattleModeKeys {
    bool tipsClosed = false;
    std::uint32_t typedAt = 0;
    std::uint32_t pressedAt = 0;
    bool lettersOn = false;
    bool closed = false;

    void Step(CSampleRoadPlayer& player, plat::Window& window, CGameMode& mode, std::uint32_t inMap)
    {
        if (!tipsClosed && inMap >= kSettleFrames / 2) {
            tipsClosed = true;
            player.CloseTipBox(window);
            return;
        }
        if (inMap < kSettleFrames || mode.IsFading() || closed) {
            return;
        }
        if (typedAt == 0) {
            // Enter opens the chat line and Enter sends the command; the line stays open with
            // the focus, which the letter keys need.
            player.Note("types /bm");
            player.Press(plat::VK_RETURN);
            player.Type("/bm");
            player.Press(plat::VK_RETURN);
            typedAt = inMap;
            return;
        }
        if (pressedAt == 0 && inMap >= typedAt + kAfterInputFrames) {
            lettersOn = g_clientState.m_letterShortcutOn != 0;
            player.Note(std::string("letter keys ") + (lettersOn ? "on" : "off") + "; presses Z");
            player.Type("z");
            pressedAt = inMap;
            return;
        }
        if (pressedAt != 0 && inMap >= pressedAt + kAnswerFrames) {
            closed = true;
            player.Note("closes the window");
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    }
};

} // namespace

TEST(BattleModeKeysEndToEnd, ZUsesTheFirstSlotOfTheShortcutBar)
{
    CSampleRoad road;
    std::string error;
    ASSERT_TRUE(road.Prepare(error)) << error;
    const std::vector<SSampleSkill> skills = SampleSkills();
    const auto first = std::ranges::find(skills, 0, &SSampleSkill::slot);
    ASSERT_NE(first, skills.end());
    ASSERT_EQ(first->aim, SSampleSkill::EAim::Self) << "the first slot's skill needs no aim";

    SBattleModeKeys keys;
    CSampleRoadPlayer player([&keys](CSampleRoadPlayer& self, plat::Window& window, CGameMode& mode, CWorld&,
                                 std::uint32_t inMap) { keys.Step(self, window, mode, inMap); });
    RecordingMessageSink boxes;
    const SRoadRun run = road.RunCapturing(player, kRoadFrames, boxes);

    EXPECT_EQ(run.exitCode, kExitNormal) << run.context;
    EXPECT_EQ(run.serverExit, 0) << run.context;
    ASSERT_TRUE(player.groundLoaded) << run.context;
    EXPECT_EQ(BlemishesOnTheRoad(boxes, player), "") << run.context;
    EXPECT_TRUE(keys.lettersOn) << "/bm turned the letter keys on\n" << run.context;
    ASSERT_NE(keys.pressedAt, 0u) << run.context;
    const std::string request = "use skill " + std::to_string(first->id) + " level " + std::to_string(first->level)
        + " target " + std::to_string(SSampleAccount::kAccountId);
    EXPECT_NE(run.serverLog.find(request), std::string::npos) << request << "\n" << run.context;
}
