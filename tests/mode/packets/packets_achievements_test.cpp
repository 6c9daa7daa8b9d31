/*
 * Sends achievement updates and rewards through the packet pump and checks the stored progress,
 * the banner for new completions, the effect that goes with it and the windows that refresh. An
 * update is stored first, and the completed flag then decides whether anything is announced; a
 * reward can add a title. The fixture lends its own small achievement table to a global pointer
 * and logs effect creation through a hook, both undone in TearDown because they refer to the
 * fixture object. Time comes from a test clock, so the banner's lifetime can be checked to the
 * millisecond.
 */
#include "3dlib/renderer.h"
#include "effect/effect.h"
#include "gamedata/achievementmgr.h"
#include "infopacketfixture.h"
#include "mode/game/gamemodehooks.h"
#include "support/bytewriter.h"
#include "ui/controls/uiachballoontext.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Achievement 5 ("Slayer", reward title 40) and 6 (no title) in a small table; the effect
// manager's creations are logged.
class AchievementPacketsTest : public InfoPacketFixture {
protected:
    void SetUp() override
    {
        InfoPacketFixture::SetUp();
        ResetAchievementState();
        LoadMessages({ { 2681, "Achieved: %s" } });
        table.InsertInfo(5, "Slayer", "", "", 10);
        // This one resource is what gives a traced achievement 5 its single line in the tracing
        // test.
        table.InsertResource(5, "Hunt", 10, 0);
        table.SetRewardTitle(5, 40);
        table.InsertInfo(6, "Walker", "", "", 10);
        g_AchievementMgr = &table;
        SGameModeHooks hooks;
        // Keeps owner, effect id and target as one string and leaves out the position and the last
        // argument. It captures the fixture, so it must not stay installed after the test.
        hooks.createEffect = [this](std::uint32_t owner, int effectId, const std::array<float, 3>&, std::int32_t target, std::int32_t) {
            effects.push_back(std::to_string(owner) + " " + std::to_string(effectId) + " " + std::to_string(target));
            return nullptr;
        };
        SetGameModeHooks(std::move(hooks));
    }
    void TearDown() override
    {
        SetGameModeHooks({});
        g_AchievementMgr = nullptr;
        ResetAchievementState();
        InfoPacketFixture::TearDown();
    }
    // Other tests' packets may have left achievement values behind.
    static void ResetAchievementState()
    {
        g_clientState.m_achievements.clear();
        g_clientState.m_trackedAchievements.clear();
        g_clientState.m_earnedTitles.clear();
        g_clientState.m_newTitleIds.clear();
        g_clientState.m_achievementSummary = SAchievementSummary {};
    }
    // Builds a 66-byte update: the summary, then a single record laid out like those of the full
    // list. The completed flag is the only part besides the id that varies between calls.
    static std::vector<std::uint8_t> Update(std::int32_t id, std::uint8_t completed)
    {
        ByteWriter packet;
        packet.U16(0x0A24).I32(1200).I16(3).I32(33).I32(44).I32(id).U8(completed);
        for (std::int32_t n = 1; n <= 8; ++n) {
            packet.I32(n);
        }
        // The 64-bit value ends up in the last two counts, low word first: 0x0000000B0000000A
        // becomes 10 and then 11. With 9 left out of the run, a shifted word would be noticed.
        return packet.U64(0x0000000B0000000Aull).I32(1700000000).U8(1).Data();
    }
    // Finds the banner by the serial that mode keeps, and gives null when no window of this type
    // has that serial, so it has to be asked again after the banner is deleted.
    UIAchBalloonText* Balloon()
    {
        return dynamic_cast<UIAchBalloonText*>(host.FindWindowBySerial(mode->achieveBalloon));
    }

    CAchievementMgr table;
    std::vector<std::string> effects;
};

TEST_F(AchievementPacketsTest, ProgressIsStoredWithoutAnnouncement)
{
    host.existingWindows.insert(270);
    std::vector<std::intptr_t> refreshed;
    host.onWindowMsg = [&](int id, int, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t) {
        if (id == 270) {
            refreshed.push_back(v1);
        }
    };
    const std::vector<std::string> log = Run(Update(5, 0));
    EXPECT_EQ(log, std::vector<std::string> { "window 270 msg 60" });
    // The refresh carries the achievement's id, so the window can tell which entry changed.
    EXPECT_EQ(refreshed, std::vector<std::intptr_t> { 5 });
    EXPECT_EQ(mode->achieveBalloon, 0u);
    EXPECT_TRUE(effects.empty());
    EXPECT_EQ(g_clientState.m_achievementSummary, (SAchievementSummary { 1200, 3, 33, 44 }));
    const SAchievementProgress progress = g_clientState.GetAchievementInfo(5).progress;
    EXPECT_EQ(progress.counts, (std::array<std::int32_t, 10> { 1, 2, 3, 4, 5, 6, 7, 8, 10, 11 }));
    EXPECT_EQ(progress.completionTime, 1700000000);
    EXPECT_EQ(progress.rewardReceived, 1);
    EXPECT_EQ(progress.completed, 0);
}

// The balloon across the top announces a new completion once, for 10,000 ms from the last one.
TEST_F(AchievementPacketsTest, ANewCompletionIsAnnouncedOnce)
{
    // The effect is created for the account id, which is why the logged owner is 77.
    g_clientState.m_accountId = 77;
    host.existingWindows.insert(307);
    std::vector<std::string> menu;
    host.onWindowMsg = [&](int id, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) {
        if (id == 307) {
            menu.push_back(std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2) + " "
                + std::to_string(v3));
        }
    };
    Run(Update(5, 1));
    UIAchBalloonText* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetLines(), std::vector<std::string> { "Achieved: Slayer" });
    EXPECT_EQ(balloon->GetFontSize(), 20);
    EXPECT_EQ(balloon->GetX(), 0);
    EXPECT_EQ(balloon->GetY(), 50);
    EXPECT_EQ(balloon->GetWidth(), g_Renderer ? g_Renderer->Width() : 640) << "the banner spans the screen";
    EXPECT_EQ(balloon->GetHeight(), 50);
    EXPECT_EQ(effects, std::vector<std::string> { "77 1094 -1" });
    EXPECT_EQ(menu, std::vector<std::string> { "6 269 456 1" });

    // The stored record already says completed, so the same packet again counts as no change.
    // Without that comparison a resent update would play the effect twice.
    Run(Update(5, 1));
    EXPECT_EQ(effects.size(), 1u) << "a repeated completion";
    EXPECT_EQ(menu.size(), 1u);

    // The second completion arrives halfway through the first one's 10,000 ms and must start the
    // time anew.
    clock.AdvanceMs(5000);
    const std::uint32_t serial = mode->achieveBalloon;
    Run(Update(6, 1));
    EXPECT_EQ(mode->achieveBalloon, serial) << "the same balloon, refilled";
    EXPECT_EQ(balloon->GetLines(), std::vector<std::string> { "Achieved: Walker" });
    EXPECT_EQ(host.madeWindows.size(), 1u);
    // This is 14,999 ms after the first completion but 9,999 ms after the second. A time counted
    // from the first would have removed the banner already.
    clock.AdvanceMs(9999);
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial " + std::to_string(serial)), 0);
    // The last millisecond completes the 10,000, so the limit itself already counts as expired.
    clock.AdvanceMs(1);
    mode->UpdateTimedWindows();
    EXPECT_EQ(host.Count("delete serial " + std::to_string(serial)), 1);
    EXPECT_EQ(mode->achieveBalloon, 0u);

    // Achievement 9 is not in the table. It is still stored and announced, with nothing in place
    // of the name.
    Run(Update(9, 1));
    ASSERT_NE(Balloon(), nullptr);
    EXPECT_EQ(Balloon()->GetLines(), std::vector<std::string> { "Achieved: " }) << "an unknown id has no title";
    EXPECT_EQ(g_clientState.GetAchievementInfo(9).progress.completed, 1);
    g_clientState.m_accountId = 0;
}

TEST_F(AchievementPacketsTest, TheTracingWindowOpensOnlyWhileAnAchievementIsTraced)
{
    // Window 270 is not among the existing ones and nothing is traced yet, so the update passes
    // without a log line.
    EXPECT_TRUE(Run(Update(5, 0)).empty());
    ASSERT_TRUE(g_clientState.ToggleTrackedAchievement(5));
    UIWindow tracing;
    // Gives the host a real window object to hand out for id 271, so that the redraw mark set on
    // it can be read.
    host.windowObjects[271] = &tracing;
    EXPECT_EQ(Run(Update(5, 0)), std::vector<std::string> { "make 271" });
    EXPECT_TRUE(tracing.IsDirty());
    EXPECT_EQ(g_clientState.m_trackedAchievements[0].lines.size(), 1u);
}

TEST_F(AchievementPacketsTest, ARewardAddsItsTitleOnce)
{
    host.existingWindows.insert(270);
    // A result byte of 1 means the reward was refused: no title is added and the window is not
    // refreshed.
    EXPECT_TRUE(Run(ByteWriter().U16(0x0A26).U8(1).I32(5).Data()).empty());
    EXPECT_TRUE(g_clientState.m_earnedTitles.empty());

    EXPECT_EQ(Run(ByteWriter().U16(0x0A26).U8(0).I32(5).Data()), std::vector<std::string> { "window 270 msg 60" });
    EXPECT_EQ(g_clientState.m_earnedTitles, std::vector<int> { 40 });
    EXPECT_TRUE(g_clientState.IsNewTitleId(40));

    // The mark is cleared by hand so the second reward can show that a title already held is not
    // marked as new again.
    g_clientState.m_newTitleIds.clear();
    EXPECT_EQ(Run(ByteWriter().U16(0x0A26).U8(0).I32(5).Data()), std::vector<std::string> { "window 270 msg 60" });
    EXPECT_EQ(g_clientState.m_earnedTitles, std::vector<int> { 40 }) << "already held";
    EXPECT_FALSE(g_clientState.IsNewTitleId(40));
}

} // namespace
