/*
 * Drives three kinds of scheduled task, a shutdown notice, an image upload in packets and a
 * ranking list, and checks what they put out and when. The fixture's hooks collect chat lines with
 * their time, collect packets, and answer name lookups from a vector the test fills. Time comes
 * from a manual clock: a test either ticks the scheduler second by second or calls a task's Run
 * directly. The shutdown tests run inside a mode, because those notices depend on which mode is
 * current.
 */
#include "appbase/appstate.h"
#include "appmode/captchauploadschedule.h"
#include "appmode/mode.h"
#include "appmode/modemgr.h"
#include "appmode/partialshutdownschedule.h"
#include "appmode/schedulehooks.h"
#include "appmode/showrankingscheduler.h"
#include "appbase/timescheduler.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "resource/timestamp.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs the test's body as the only frame of a mode, so the tasks see that mode running.
std::function<void()> s_body;

class CBodyMode final : public CMode {
public:
    int OnRun() override
    {
        s_body();
        // Quit is asked for here so that the manager's Run returns to RunInMode once the body is
        // done.
        g_modeMgr.Quit();
        return 0;
    }
};

// The time is part of the comparison, so an expected line fails when it is shown a second early or
// late, even if its text and colour are right.
struct SChatLine {
    std::int64_t atSec;
    std::string text;
    std::uint32_t colour;
    bool operator==(const SChatLine&) const = default;
};

using Bytes = std::vector<std::uint8_t>;

class ScheduleKindsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before the scheduler is created, so the scheduler and the tasks start
        // from kStart.
        clock.SetUnixTime(kStart);
        // Restarting the ids makes the first task of a test number 1, which
        // TasksTakeConsecutiveIds relies on.
        g_schedulerIdAlocator.Reset();
        g_app = SAppState {};
        LoadMsgStringTable();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
        SScheduleHooks hooks;
        hooks.addChatLine = [this](std::string_view text, std::uint32_t colour) {
            lines.push_back({ plat::UnixTime(), std::string(text), colour });
        };
        hooks.sendPacket = [this](std::span<const std::uint8_t> packet) {
            packets.emplace_back(packet.begin(), packet.end());
            return true;
        };
        // The id is an index into names. An id past the end gives an empty string, which the
        // ranking task takes as a name that is not known yet.
        hooks.playerName = [this](std::uint32_t id) { return id < names.size() ? names[id] : std::string(); };
        SetScheduleHooks(std::move(hooks));
    }

    void TearDown() override
    {
        // The hooks capture this fixture, so they are dropped before it goes away.
        SetScheduleHooks({});
        CTimeScheduler::DestroyInstance();
        g_modeMgr.SetFactory(CModeMgr::kLoginMode, nullptr);
        g_modeMgr.SetFactory(CModeMgr::kGameMode, nullptr);
    }

    static void RunInMode(int modeType, std::function<void()> body)
    {
        bool ran = false;
        // The wrapper captures locals by reference. It is therefore cleared before this function
        // returns, and ran proves that the manager really reached the body.
        s_body = [&] {
            EXPECT_NE(g_modeMgr.GetMode(modeType), nullptr);
            body();
            ran = true;
        };
        g_modeMgr.SetFactory(modeType, [] { return std::unique_ptr<CMode>(new CBodyMode); });
        EXPECT_TRUE(g_modeMgr.Run(modeType, "test.rsw"));
        EXPECT_TRUE(ran);
        s_body = nullptr;
    }

    // One scheduler tick every simulated second up to `untilSec`.
    void TickUntil(std::int64_t untilSec)
    {
        // Starts one second after the current time, so successive calls carry on from each other:
        // a call up to +2461 followed by one up to +2462 makes a single further tick. Stepping by
        // single seconds matters because the tests expect exact times for the output.
        for (std::int64_t sec = plat::UnixTime() + 1; sec <= untilSec; ++sec) {
            clock.SetUnixTime(sec);
            g_TimeScheduler->Process();
        }
    }

    // The scheduler owns the task and drops it after it ends, so the returned pointer is good only
    // while the task is still listed. Tests that run past the end keep the id and look the task up
    // again.
    CPartialShutDownSchedule* AddShutDown(std::int32_t endSec)
    {
        auto task = std::make_unique<CPartialShutDownSchedule>(kStart, 3600, CSchedule::REPEAT_INTERVAL);
        task->SetTimes(endSec, kStart);
        return static_cast<CPartialShutDownSchedule*>(g_TimeScheduler->AddSchedule(std::move(task)));
    }

    // Builds the expected text from message 2348 and the fields CTimeStamp gives for the end, so
    // no date has to be written out in a test.
    static std::string EndNotice(std::int32_t endSec)
    {
        CTimeStamp end;
        end.Set(endSec);
        return FormatMsg(
            2348, end.GetYear(), end.GetMonth(), end.GetDay(), end.GetHour(), end.GetMinute(), end.GetSecond());
    }

    // The lines of `text` at the given times, all in the notice colour.
    static std::vector<SChatLine> Notices(std::initializer_list<std::int64_t> atSec, const std::string& text)
    {
        std::vector<SChatLine> expected;
        for (const std::int64_t sec : atSec) {
            expected.push_back({ kStart + sec, text, CPartialShutDownSchedule::kNoticeColour });
        }
        return expected;
    }

    // Tests store sums with this value in 32 bits; the largest, kStart + 14400 = 1,700,014,400,
    // still fits below 2,147,483,647.
    static constexpr std::int64_t kStart = 1'700'000'000;
    ManualClock clock;
    // Declared after clock, since members are initialised in order and this one refers to it.
    ScopedClock scopedClock { clock };
    std::vector<SChatLine> lines;
    std::vector<Bytes> packets;
    std::vector<std::string> names;
};

} // namespace

TEST_F(ScheduleKindsTest, ShutDownFortyMinutesAwayNoticesEachStepInTheGameMode)
{
    const std::int32_t end = kStart + 2400;
    RunInMode(CModeMgr::kGameMode, [&] {
        const int id = AddShutDown(end)->GetId();
        TickUntil(kStart + 2461);
        // A second late each: 30, 15, 10, 5, 3 and 1 minute before the end.
        EXPECT_EQ(lines, Notices({ 601, 1501, 1801, 2101, 2221, 2341 }, EndNotice(end)));
        // The task turns inactive at +2461, a minute and a second after the end, but stays listed
        // until the next tick removes it.
        ASSERT_NE(g_TimeScheduler->FindSchedule(id), nullptr);
        EXPECT_FALSE(g_TimeScheduler->FindSchedule(id)->IsActive());
        TickUntil(kStart + 2462);
        EXPECT_EQ(g_TimeScheduler->FindSchedule(id), nullptr);
    });
}

TEST_F(ScheduleKindsTest, ShutDownNinetyMinutesAwayStartsFiftyMinutesBeforeTheEnd)
{
    const std::int32_t end = kStart + 5400;
    RunInMode(CModeMgr::kGameMode, [&] {
        AddShutDown(end);
        TickUntil(kStart + 5462);
        // The end is at +5400, so the first line at 2401 is 3000 seconds before it plus the second
        // of delay. The next comes at 4501, 15 minutes before the end: there is no separate line
        // at the 30 minute mark.
        EXPECT_EQ(lines, Notices({ 2401, 4501, 4801, 5101, 5221, 5341 }, EndNotice(end)));
        EXPECT_EQ(g_TimeScheduler->Count(), 0u);
    });
}

TEST_F(ScheduleKindsTest, ShutDownHoursAwayTellsTheTimeLeftEveryHour)
{
    const std::int32_t end = kStart + 4 * 3600;
    RunInMode(CModeMgr::kGameMode, [&] {
        AddShutDown(end);
        TickUntil(kStart + 10803);
        // Each hourly run falls a second further behind: 3601, 7202, 10803. At 3601 there are
        // 14400 - 3601 = 10799 seconds left, shown as 2 hours 59 minutes. At 10803 only 3597 are
        // left, less than an hour, so the text changes to the end notice.
        const std::vector<SChatLine> expected = {
            { kStart + 3601, FormatMsg(2349, 2, 59), CPartialShutDownSchedule::kNoticeColour },
            { kStart + 7202, FormatMsg(2349, 1, 59), CPartialShutDownSchedule::kNoticeColour },
            { kStart + 10803, EndNotice(end), CPartialShutDownSchedule::kNoticeColour },
        };
        EXPECT_EQ(lines, expected);
    });
}

TEST_F(ScheduleKindsTest, ShutDownInTheLoginModeShowsNothingInTheLastHour)
{
    RunInMode(CModeMgr::kLoginMode, [&] {
        CPartialShutDownSchedule* task = AddShutDown(kStart + 2400);
        // This goes 200 seconds past the end. Outside the game mode the notices are held back and
        // the task does not end, so the raw pointer is still good for the checks below.
        TickUntil(kStart + 2600);
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(task->GetNoticeIndex(), 0);
        EXPECT_TRUE(task->IsActive());
    });
}

// An end that is not after the start leaves the hourly interval: the first run shows the past
// end once, skips the remaining notices, and the next run ends the task.
TEST_F(ScheduleKindsTest, ShutDownWithAnEndInThePastEndsAfterOneNotice)
{
    const std::int32_t end = kStart - 10;
    RunInMode(CModeMgr::kGameMode, [&] {
        AddShutDown(end);
        // The runs fall at 3601 and 7202; the tick at 7203 is the one that removes the ended task.
        TickUntil(kStart + 7203);
        EXPECT_EQ(lines, Notices({ 3601 }, EndNotice(end)));
        EXPECT_EQ(g_TimeScheduler->Count(), 0u);
    });
}

TEST_F(ScheduleKindsTest, CaptchaGoesOutInChunksOnePerTick)
{
    Bytes image(2500);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7);
    }
    const CCaptchaUploadSchedule::UploadId uploadId = { 0x11, 0x22, 0x33, 0x44 };
    const int id = g_TimeScheduler->AddSchedule(CCaptchaUploadSchedule::Create(kStart, uploadId, 2500, image))->GetId();

    // The first tick sends nothing. The packets then go out at +2, +3 and +4, and the tick at +5
    // removes the finished task.
    TickUntil(kStart + 1);
    EXPECT_TRUE(packets.empty());
    TickUntil(kStart + 4);
    ASSERT_EQ(packets.size(), 3u);
    // Bytes 2 and 3 hold the whole packet's length, low byte first: 1024 + 8 = 1032 is 0x0408, and
    // the last chunk's 452 + 8 = 460 is 0x01CC. The upload id follows, and the second value is
    // where the chunk starts in the image.
    const std::pair<Bytes, std::size_t> expected[] = {
        { { 0x54, 0x0A, 0x08, 0x04, 0x11, 0x22, 0x33, 0x44 }, 0 },
        { { 0x54, 0x0A, 0x08, 0x04, 0x11, 0x22, 0x33, 0x44 }, 1024 },
        { { 0x54, 0x0A, 0xCC, 0x01, 0x11, 0x22, 0x33, 0x44 }, 2048 },
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [header, from] = expected[i];
        // For the last chunk 2500 - 2048 = 452 bytes remain, fewer than a full 1024.
        const std::size_t chunk = std::min<std::size_t>(1024, image.size() - from);
        Bytes whole = header;
        whole.insert(whole.end(), image.begin() + from, image.begin() + from + chunk);
        EXPECT_EQ(packets[i], whole) << i;
    }
    EXPECT_FALSE(g_TimeScheduler->FindSchedule(id)->IsActive());
    TickUntil(kStart + 5);
    EXPECT_EQ(g_TimeScheduler->FindSchedule(id), nullptr);
    EXPECT_EQ(packets.size(), 3u);
}

TEST_F(ScheduleKindsTest, CaptchaLengthsAreCheckedAgainstTheImage)
{
    const Bytes image(100, 0xAB);
    const CCaptchaUploadSchedule::UploadId uploadId = { 1, 2, 3, 4 };
    // A length below zero or above the 100 bytes of the image gives no task at all.
    EXPECT_EQ(CCaptchaUploadSchedule::Create(kStart, uploadId, -1, image), nullptr);
    EXPECT_EQ(CCaptchaUploadSchedule::Create(kStart, uploadId, 101, image), nullptr);

    // Nothing to send: the first due run ends it.
    g_TimeScheduler->AddSchedule(CCaptchaUploadSchedule::Create(kStart, uploadId, 0, image));
    // Only the given length of a larger image goes out.
    g_TimeScheduler->AddSchedule(CCaptchaUploadSchedule::Create(kStart, uploadId, 10, image));
    TickUntil(kStart + 3);
    ASSERT_EQ(packets.size(), 1u);
    // An 8-byte header and the 10 bytes asked for. The zero-length task adds no packet, and both
    // tasks are gone by +3.
    EXPECT_EQ(packets[0].size(), 18u);
    EXPECT_EQ(packets[0][2], 18);
    EXPECT_EQ(g_TimeScheduler->Count(), 0u);
}

TEST_F(ScheduleKindsTest, RankingWithKnownNamesPrintsAtOnce)
{
    // Id 3 has a placeholder name, which the list replaces with the text of message 581, as it
    // does for the empty places.
    names = { "", "Alpha", "Beta", "<NAMELESS>", "Delta" };
    SRankingRecord record;
    record.valid = 1;
    record.rankType = 1;
    for (int i = 0; i < 10; ++i) {
        record.points[i] = 1000 - i * 10;
    }
    record.characterIds[0] = 1;
    record.characterIds[1] = 2;
    record.characterIds[2] = 3;
    record.characterIds[3] = 4; // places 5 to 10 are empty
    record.ownPoints = 7;
    auto task = std::make_unique<CShowRankingScheduler>(kStart, 1, CSchedule::REPEAT_INTERVAL);
    task->SetRecord(record);
    // Run is called directly, without the scheduler, so every line carries the time kStart.
    task->Run(kStart);

    const std::string unknown = GetMsgString(581);
    std::vector<SChatLine> expected = { { kStart, "=========== ALCHEMIST RANK =============", 0x9BCD9B } };
    const std::string placeNames[] = { "Alpha", "Beta", unknown, "Delta" };
    for (int place = 1; place <= 10; ++place) {
        const std::string name = place <= 4 ? placeNames[place - 1] : unknown;
        char line[128];
        // The points are padded to four places, so 1000 fills the field and place 5, an empty one,
        // still prints its 960 after the unknown name.
        std::snprintf(line, sizeof line, "[ %2d ] %s  :  %4d POINT", place, name.c_str(), record.points[place - 1]);
        expected.push_back({ kStart, line, 0xCDFFCD });
    }
    expected.push_back({ kStart, "===========================================", 0x9BCD9B });
    expected.push_back({ kStart, "MY POINT    :     7 POINT ", 0xCDFFCD });
    expected.push_back({ kStart, "===========================================", 0x9BCD9B });
    EXPECT_EQ(lines, expected);
    // A literal line as well, so the check does not rest only on text built with the test's own
    // format string.
    EXPECT_EQ(lines[1].text, "[  1 ] Alpha  :  1000 POINT");
    EXPECT_FALSE(task->IsActive());
}

TEST_F(ScheduleKindsTest, RankingWaitsForNamesAtMostThreeSeconds)
{
    names = { "", "Alpha" };
    SRankingRecord record;
    record.valid = 1;
    record.rankType = 7;
    record.characterIds[0] = 1;
    record.characterIds[1] = 2; // never known
    auto task = std::make_unique<CShowRankingScheduler>(kStart, 1, CSchedule::REPEAT_INTERVAL);
    task->SetRecord(record);
    task->Run(kStart);
    // The pointer is moved into the scheduler here, so the id has to come from what AddSchedule
    // returns.
    const int id = g_TimeScheduler->AddSchedule(std::move(task))->GetId();
    TickUntil(kStart + 2);

    const std::string waiting = GetMsgString(3481);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (SChatLine { kStart, waiting, CShowRankingScheduler::kWaitColour }));
    EXPECT_EQ(lines[1], (SChatLine { kStart + 2, waiting, CShowRankingScheduler::kWaitColour }));

    TickUntil(kStart + 3);
    // Two waiting lines, then the list: title, ten places, bar, own points and bar make 14.
    ASSERT_EQ(lines.size(), 2u + 14u);
    // An unknown rank type: the bar as its title, colour 0 throughout.
    EXPECT_EQ(lines[2], (SChatLine { kStart + 3, "===========================================", 0 }));
    EXPECT_EQ(lines[3].text.rfind("[  1 ] Alpha  :", 0), 0u);
    // "[  2 ] " is seven characters long, so the replacement for the name that never came starts
    // at offset 7.
    EXPECT_EQ(lines[4].text.find(GetMsgString(581)), 7u);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].colour, 0u);
    }
    EXPECT_FALSE(g_TimeScheduler->FindSchedule(id)->IsActive());
    TickUntil(kStart + 4);
    EXPECT_EQ(g_TimeScheduler->FindSchedule(id), nullptr);
}

TEST_F(ScheduleKindsTest, RankingWithoutARecordShowsNothing)
{
    CShowRankingScheduler task(kStart, 1, CSchedule::REPEAT_INTERVAL);
    task.SetRecord(SRankingRecord {});
    task.Run(kStart);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(task.IsActive());
}

TEST_F(ScheduleKindsTest, TasksTakeConsecutiveIds)
{
    // Ids are handed out at construction, since none of these tasks is given to the scheduler; the
    // order of the declarations decides the numbers.
    const Bytes image(4);
    const CPartialShutDownSchedule shutDown(kStart, 3600, CSchedule::REPEAT_INTERVAL);
    const auto captcha = CCaptchaUploadSchedule::Create(kStart, {}, 4, image);
    const CShowRankingScheduler ranking(kStart, 1, CSchedule::REPEAT_INTERVAL);
    EXPECT_EQ(shutDown.GetId(), 1);
    EXPECT_EQ(captcha->GetId(), 2);
    EXPECT_EQ(ranking.GetId(), 3);
}
