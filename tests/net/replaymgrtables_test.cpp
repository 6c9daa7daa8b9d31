/*
 * Checks the lookup tables and small conversions of CReplayMgr: modes, speeds, server types, menu
 * windows, header fields and play time. Most tests walk a table of rows and build a new manager
 * for each, so no row inherits the state of the one before. The playback flag lives outside the
 * manager, in g_ReplayPlaying and behind IsReplayPlaying, so the fixture clears both around each
 * test.
 */
#include "net/replaymgr.h"

#include "gamedata/replayflag.h"
#include "support/manualclock.h"
#include "ui/controls/uicontrolhooks.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class ReplayTablesTest : public ::testing::Test {
protected:
    void SetUp() override { SetFlag(false); }
    void TearDown() override { SetFlag(false); }
    static void SetFlag(bool on)
    {
        // The variable and the setter are written together because SetMode is later checked
        // against both; setting one alone could leave them disagreeing before the call.
        g_ReplayPlaying = on;
        SetReplayPlaying(on);
    }
};

TEST_F(ReplayTablesTest, SetModeChoosesTheModeAndThePlaybackFlag)
{
    struct SCase {
        int kind;
        bool flagBefore;
        int mode;
        bool flagAfter;
    };
    // Kinds 1 to 4 clear the flag and 5 to 8 set it, whatever it was. Kind 4 ends in mode 1 and
    // kind 5 in mode 6. The kinds outside that range (0, 9, -3) fall back to mode 1 and leave the
    // flag as it was, which is why 0 appears with both starting values.
    const SCase cases[] = {
        { 1, true, 1, false },
        { 2, true, 2, false },
        { 3, true, 3, false },
        { 4, true, 1, false },
        { 4, false, 1, false },
        { 5, false, 6, true },
        { 5, true, 6, true },
        { 6, false, 6, true },
        { 7, false, 7, true },
        { 8, false, 8, true },
        { 0, true, 1, true },
        { 0, false, 1, false },
        { 9, true, 1, true },
        { -3, false, 1, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        CReplayMgr replay;
        SetFlag(c.flagBefore);
        replay.SetMode(c.kind);
        EXPECT_EQ(replay.GetMode(), c.mode);
        EXPECT_EQ(g_ReplayPlaying, c.flagAfter);
        EXPECT_EQ(IsReplayPlaying(), c.flagAfter);
    }
}

TEST_F(ReplayTablesTest, SpeedsStepBetweenAQuarterAndFour)
{
    struct SCase {
        float speed;
        float factor;
        float scale;
        int index;
        float up;
        float down;
    };
    // For the seven known speeds the scale is the reciprocal, so 4.0 gives 0.25. Stepping stops at
    // 0.25 and 4.0; 8.0 and 16.0 have an index but do not step. An unknown speed such as 3.0 gets
    // index 0, neutral factors and no step.
    const SCase cases[] = {
        { 0.25f, 1.4f, 4.0f, 1, 0.5f, 0.25f },
        { 0.5f, 1.2f, 2.0f, 2, 1.0f, 0.25f },
        { 1.0f, 1.0f, 1.0f, 3, 2.0f, 0.5f },
        { 2.0f, 0.8f, 0.5f, 4, 4.0f, 1.0f },
        { 4.0f, 0.6f, 0.25f, 5, 4.0f, 2.0f },
        { 8.0f, 0.4f, 0.125f, 6, 8.0f, 8.0f },
        { 16.0f, 0.2f, 0.0625f, 7, 16.0f, 16.0f },
        { 3.0f, 1.0f, 1.0f, 0, 3.0f, 3.0f },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.speed);
        CReplayMgr replay;
        replay.SetSpeed(c.speed);
        EXPECT_FLOAT_EQ(replay.GetSpeedFactor(), c.factor);
        EXPECT_FLOAT_EQ(replay.GetTimeScale(), c.scale);
        EXPECT_EQ(replay.GetSpeedIndex(), c.index);
        replay.SpeedUp();
        EXPECT_FLOAT_EQ(replay.GetSpeed(), c.up);
        // SpeedUp has moved the speed, so it is set again; from 1.0 a step down would otherwise
        // start at 2.0 and give 1.0, not 0.5.
        replay.SetSpeed(c.speed);
        replay.SpeedDown();
        EXPECT_FLOAT_EQ(replay.GetSpeed(), c.down);
    }
}

TEST_F(ReplayTablesTest, ALocalServerPlaysTheReplaysOfThreeServerTypes)
{
    for (int current = 0; current <= 5; ++current) {
        for (int recorded = 0; recorded <= 5; ++recorded) {
            CReplayMgr replay;
            const char name[] = "A";
            const std::array<std::uint8_t, 20> map {};
            ASSERT_TRUE(replay.SetHeaderInfo(0, 0, name, map, 0, 0, 0, 0, 0, recorded, 0));
            // Type 2 also plays recordings of types 0 and 1; another type plays just its own, so
            // current 3 accepts recorded 3 and refuses 2.
            const bool expected = current == 2 ? recorded <= 2 : recorded == current;
            EXPECT_EQ(replay.IsServerTypePlayable(current), expected) << current << " " << recorded;
        }
    }
}

TEST_F(ReplayTablesTest, MenuWindowsFollowTheRecordOptionsDuringPlayback)
{
    struct SCase {
        int windowId;
        int option; // -1: none decides
        bool blockedWithoutOption;
    };
    const SCase cases[] = {
        { 175, 8, true },
        { 177, 2, true },
        { 178, 1, true },
        { 179, 3, true },
        { 182, 5, true },
        { 184, -1, false },
        { 254, -1, false },
        { 269, -1, false },
        { 493, -1, false },
        { 999, -1, true },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.windowId);
        CReplayMgr replay;
        EXPECT_FALSE(replay.IsMenuWindowBlocked(c.windowId)); // outside playback
        replay.SetMode(CReplayMgr::kLoaded);
        // Only the sign of option is used here: 0 or more means a record option governs the
        // window, and before any options are set such a window is open.
        EXPECT_EQ(replay.IsMenuWindowBlocked(c.windowId), c.option >= 0 ? false : c.blockedWithoutOption);
        std::array<std::uint8_t, 10> options {};
        replay.SetRecordOptions(options);
        EXPECT_EQ(replay.IsMenuWindowBlocked(c.windowId), c.blockedWithoutOption);
        // Leaves playback before the next row, whose first check expects a manager outside it.
        replay.SetMode(CReplayMgr::kIdle);
    }
}

TEST_F(ReplayTablesTest, HeadInfoNeedsANameAndAMapRecord)
{
    CReplayMgr replay;
    const std::array<std::uint8_t, 20> map { 'a' };
    EXPECT_FALSE(replay.SetHeaderInfo(1, 2, "", map, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(replay.SetHeaderInfo(1, 2, "Name", {}, 0, 0, 0, 0, 0, 0, 0));
    // The refused calls must not have written the header.
    EXPECT_EQ(replay.Head().dateWord, 0u);
    EXPECT_TRUE(replay.SetHeaderInfo(1, 2, std::string(80, 'x'), map, 0, 0, 0, 0, 0, 0, 0));
    // Eighty characters are cut to 63, which leaves index 63 for the terminating zero.
    EXPECT_EQ(replay.Head().name[62], 'x');
    EXPECT_EQ(replay.Head().name[63], 0);
}

TEST_F(ReplayTablesTest, PlayTimeIsSplitIntoHoursMinutesAndSeconds)
{
    ManualClock clock(0xFFFFF000); // the recording runs across the clock's wrap
    ScopedClock scoped(clock);
    CReplayMgr replay;
    replay.StartClock();
    // The start lies 4096 ms before the 32-bit wrap, so the end reading is smaller than the start
    // and only an unsigned difference gives 3723999.
    clock.AdvanceMs(((1 * 60 + 2) * 60 + 3) * 1000 + 999);
    replay.SetTotalTime();
    EXPECT_EQ(replay.Head().totalTimeMs, 3723999u);
    // The lowest byte holds 1 hour, the third 2 minutes and the top one 3 seconds; the 999 ms are
    // dropped.
    EXPECT_EQ(replay.GetPlayTimeHms(), 0x03020001u);
}

} // namespace
