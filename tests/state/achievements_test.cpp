/*
 * Tests how the client state records achievement progress, tracks a few achievements on screen,
 * collects reward titles and finds the latest completions. The fixture installs a table of four
 * achievements as the global one and replaces the hooks, so what the state tells the windows ends
 * up as text lines in a log. Tests usually build a progress with Progress, store it with
 * UpdateAchievementRecord and then read the records, the tracked entries or the log.
 */
#include "gamedata/achievementmgr.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/statelua.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The hook lambdas capture nothing and write to the running fixture's log through this pointer.
std::vector<std::string>* s_achievementLog = nullptr;

// A small achievement table, installed as the program's, and hooks that log what the
// achievement operations tell the windows.
class Achievements : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_achievementLog = &log;
        table.InsertInfo(1, "Plain", "", "", 0);
        // One character over what a plain line shows: 41 letters are cut to 40 and "..." is added.
        table.InsertResource(1, std::string(41, 'a'), 1, 0);
        table.InsertResource(1, "Short", 1, 0);
        // 39 ASCII bytes, then a two-byte character on bytes 40 and 41.
        table.InsertResource(1, std::string(39, 'b') + "\xB0\xA1", 1, 0);
        table.InsertInfo(2, "Counted", "", "", 0);
        // UI type 1 shows each line with its count and goal, as in "Hunt (3/10)"; achievement 1
        // keeps the type it was inserted with.
        table.SetUIType(2, 1, "");
        table.InsertResource(2, "Hunt", 10, 0);
        // Counted lines are cut earlier than plain ones: these 36 letters become 35 and "...".
        table.InsertResource(2, std::string(36, 'c'), 5, 0);
        table.InsertInfo(3, "Odd", "", "", 0);
        table.SetUIType(3, 2, "");
        table.InsertResource(3, "Anything", 1, 0);
        table.InsertInfo(4, "Fourth", "", "", 0);
        // Achievement 1 gets no reward title on purpose, to test the case without one.
        table.SetRewardTitle(2, 20);
        table.SetRewardTitle(3, 30);
        table.SetRewardTitle(4, 40);
        g_AchievementMgr = &table;

        SClientStateHooks hooks;
        hooks.addChatLine = [](std::string_view text, int kind, std::uint32_t color) {
            s_achievementLog->push_back(
                "chat " + std::to_string(kind) + " " + std::to_string(color) + " " + std::string(text));
        };
        hooks.deleteWindow = [](int id) { s_achievementLog->push_back("delete " + std::to_string(id)); };
        hooks.sendWindowMsg = [](int id, int message, int value) {
            s_achievementLog->push_back(
                "wnd " + std::to_string(id) + " " + std::to_string(message) + " " + std::to_string(value));
        };
        SetClientStateHooks(hooks);
        SGameDataHooks dataHooks;
        // Code page 949 has two-byte characters, so the cut sees the last two bytes of the third
        // line as one character and drops it whole, keeping 39 bytes and not 40.
        dataHooks.languageCodePage = [] { return 949; };
        SetGameDataHooks(dataHooks);
    }

    void TearDown() override
    {
        SetClientStateHooks({});
        SetGameDataHooks({});
        // The global points at a member of this fixture and must not outlive it.
        g_AchievementMgr = nullptr;
        s_achievementLog = nullptr;
    }

    static SAchievementProgress Progress(int id, std::vector<int> counts, int completed = 0, int time = 0)
    {
        SAchievementProgress progress;
        progress.id = id;
        progress.completed = static_cast<std::uint8_t>(completed);
        // Fills the counts from the front and leaves the rest as they were. std::copy does not
        // check the size, so pass no more counts than the array holds.
        std::copy(counts.begin(), counts.end(), progress.counts.begin());
        progress.completionTime = time;
        return progress;
    }

    const TrackedAchievement& Tracked(int id) const
    {
        for (const TrackedAchievement& entry : state.m_trackedAchievements) {
            if (entry.id == id) {
                return entry;
            }
        }
        // Throwing lets the function return a reference and still fails the test when the id is
        // not tracked.
        throw std::runtime_error("not tracked");
    }

    std::vector<int> TrackedIds() const
    {
        std::vector<int> ids;
        for (const TrackedAchievement& entry : state.m_trackedAchievements) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    CAchievementMgr table;
    std::vector<std::string> log;
    CClientState state;
};

} // namespace

TEST_F(Achievements, UpdateCreatesThenUpdatesWithTheLocalDate)
{
    ManualClock clock;
    clock.SetUtcOffsetSec(9 * 3600);
    ScopedClock scoped(clock);
    // An unknown id gives a default record, and asking does not need the id to exist.
    EXPECT_EQ(state.GetAchievementInfo(7), SAchievementRecord {});

    // Id 7 is not in the table, so a record can be made from progress alone. Its time of 0 falls
    // on 1 January 1970 in this zone too.
    state.UpdateAchievementRecord(Progress(7, { 1, 2 }));
    SAchievementRecord record = state.GetAchievementInfo(7);
    EXPECT_EQ(record.known, 1);
    EXPECT_EQ(record.progress.counts[1], 2);
    EXPECT_EQ((std::array<int, 3> { record.year, record.month, record.day }), (std::array<int, 3> { 1970, 1, 1 }));

    // 2023-12-31 15:00 UTC is already the first of January in UTC+9.
    SAchievementProgress done = Progress(7, { 3 }, 1, 1704034800);
    done.rewardReceived = 1;
    state.UpdateAchievementRecord(done);
    record = state.GetAchievementInfo(7);
    EXPECT_EQ(record.progress, done);
    EXPECT_EQ((std::array<int, 3> { record.year, record.month, record.day }), (std::array<int, 3> { 2024, 1, 1 }));

    int year = 0;
    int month = 0;
    int day = 0;
    // A time before the epoch still has to give a valid date.
    CClientState::SplitDate(-5, year, month, day);
    EXPECT_EQ((std::array<int, 3> { year, month, day }), (std::array<int, 3> { 1970, 1, 1 }));
}

TEST_F(Achievements, DisplayLinesByUiType)
{
    // Every goal of achievement 1 is 1, so only the second line, with a count of 1, is shown as
    // done.
    state.UpdateAchievementRecord(Progress(1, { 0, 1, 0 }));
    state.UpdateAchievementRecord(Progress(2, { 3, 5 }));
    ASSERT_TRUE(state.ToggleTrackedAchievement(1));
    ASSERT_TRUE(state.ToggleTrackedAchievement(2));
    ASSERT_TRUE(state.ToggleTrackedAchievement(3));

    using Line = TrackedAchievement::SLine;
    EXPECT_EQ(Tracked(1).name, "Plain");
    EXPECT_EQ(Tracked(1).lines,
        (std::vector<Line> { { "- " + std::string(40, 'a') + "...", false }, { "- Short", true },
            { "- " + std::string(39, 'b') + "...", false } }));
    EXPECT_EQ(Tracked(2).lines,
        (std::vector<Line> { { "- Hunt (3/10)", false }, { "- " + std::string(35, 'c') + "...(5/5)", true } }));
    // UI type 2 gives a single empty line and ignores the resource text.
    EXPECT_EQ(Tracked(3).lines, (std::vector<Line> { { "", false } }));

    // The achievement is marked completed, yet its second goal has only 4 of 5: a line's own count
    // decides whether it is done, not the achievement's flag.
    state.UpdateAchievementRecord(Progress(2, { 10, 4 }, 1));
    state.RefreshTrackedAchievement(2);
    EXPECT_EQ(Tracked(2).completed, 1);
    EXPECT_EQ(Tracked(2).lines[0], (Line { "- Hunt (10/10)", true }));
    EXPECT_FALSE(Tracked(2).lines[1].done);
}

TEST_F(Achievements, TrackingAtMostThree)
{
    for (const int id : { 1, 2, 3 }) {
        EXPECT_TRUE(state.ToggleTrackedAchievement(id));
    }
    // No progress was stored for 3, so tracking it is what created its record.
    EXPECT_EQ(state.GetAchievementInfo(3).known, 1);
    // The fourth is refused with a chat line, and the tracked list stays as it was.
    EXPECT_FALSE(state.ToggleTrackedAchievement(4));
    EXPECT_EQ(log, (std::vector<std::string> { "chat 1 " + std::to_string(0x64FFFF) + " " + GetMsgString(2680) }));
    EXPECT_EQ(TrackedIds(), (std::vector<int> { 1, 2, 3 }));

    log.clear();
    // Toggling a tracked id removes it. The result is true while others remain and false for the
    // last one, whose removal also deletes window 271.
    EXPECT_TRUE(state.ToggleTrackedAchievement(2));
    EXPECT_EQ(TrackedIds(), (std::vector<int> { 1, 3 }));
    EXPECT_TRUE(state.ToggleTrackedAchievement(1));
    EXPECT_FALSE(state.ToggleTrackedAchievement(3));
    EXPECT_EQ(log, (std::vector<std::string> { "delete 271" }));

    // An id the table does not know is neither tracked nor given a record.
    EXPECT_FALSE(state.ToggleTrackedAchievement(99));
    state.RefreshTrackedAchievement(99);
    EXPECT_TRUE(state.m_trackedAchievements.empty());
    EXPECT_EQ(state.GetAchievementInfo(99).known, 0);
}

TEST_F(Achievements, RewardTitlesStayOrderedByText)
{
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    // The titles' texts come from this script. Its first two names sort against the order of their
    // ids, so sorting by number would give another result.
    ASSERT_EQ(OpenStateLua(state, "Titles = { [20] = 'Zeta', [30] = 'Alpha', [40] = 'Mid' }\n"
                                  "function GetTitleString(id) return Titles[id] end\n"),
        "");
    EXPECT_EQ(state.AddRewardTitle(1), -1); // no reward title
    EXPECT_EQ(state.AddRewardTitle(99), -1); // unknown achievement
    EXPECT_EQ(state.AddRewardTitle(2), 20);
    EXPECT_EQ(state.AddRewardTitle(3), 30);
    EXPECT_EQ(state.AddRewardTitle(4), 40);
    EXPECT_EQ(state.AddRewardTitle(3), -1);
    // Ordered by text: Alpha is 30, Mid is 40 and Zeta is 20.
    EXPECT_EQ(state.m_earnedTitles, (std::vector<int> { 30, 40, 20 }));
    // Only the three successful additions send a window message; the refused ones and the repeat
    // send none.
    EXPECT_EQ(log, (std::vector<std::string>(3, "wnd 10 60 0")));

    std::vector<int> inOrder;
    for (const int title : { 20, 30, 20 }) {
        // Unlike the titles above, this helper keeps the order of adding and only drops the
        // repeated 20.
        CClientState::AddUniqueValue(inOrder, title);
    }
    EXPECT_EQ(inOrder, (std::vector<int> { 20, 30 }));
}

TEST_F(Achievements, LatestTwoCompletions)
{
    // -7 shows whether an output was written: without completions both stay, and with a single one
    // only `latest` changes.
    int second = -7;
    int latest = -7;
    state.GetLatestAchievements(second, latest);
    EXPECT_EQ(second, -7);
    EXPECT_EQ(latest, -7);

    state.UpdateAchievementRecord(Progress(5, {}, 1, 100));
    state.GetLatestAchievements(second, latest);
    EXPECT_EQ(latest, 5);
    EXPECT_EQ(second, -7);

    state.UpdateAchievementRecord(Progress(7, {}, 1, 300));
    state.UpdateAchievementRecord(Progress(9, {}, 1, 200));
    // This one has the highest time but is not completed, so 300 (id 7) and 200 (id 9) win.
    state.UpdateAchievementRecord(Progress(12, {}, 0, 900)); // not completed
    state.GetLatestAchievements(second, latest);
    EXPECT_EQ(latest, 7);
    EXPECT_EQ(second, 9);

    state.UpdateAchievementRecord(Progress(11, {}, 1, 300)); // ties with the latest, which stays
    // 11 has taken second place from 9, since 300 is above 200; 13 has the same time and does not
    // displace it.
    state.UpdateAchievementRecord(Progress(13, {}, 1, 300));
    state.GetLatestAchievements(second, latest);
    EXPECT_EQ(latest, 7);
    EXPECT_EQ(second, 11);
}
