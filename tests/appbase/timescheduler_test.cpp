/*
 * Steps a manual clock through chosen seconds and calls the scheduler's Process to see which tasks
 * run. A task is due when more than its interval has passed since its last run, counted from its
 * creation at first. The scheduler owns the tasks added to it and removes finished ones on a later
 * tick, so the tests keep counters and ids outside the tasks. The clock, the id allocator and the
 * scheduler are set afresh for each test.
 */
#include "appbase/schedule.h"
#include "appbase/timescheduler.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts its runs and then behaves as the base task.
class CCountingSchedule final : public CSchedule {
public:
    CCountingSchedule(int intervalSec, int repeatKind, int& runs)
        : CSchedule(g_schedulerIdAlocator.NextId(), 0, intervalSec, repeatKind)
        , m_runs(runs)
    {
    }
    void Run(std::int64_t nowSec) override
    {
        ++m_runs;
        CSchedule::Run(nowSec);
    }

private:
    // The counter belongs to the test and must outlive the task, which lets it be read even after
    // the scheduler has deleted the task.
    int& m_runs;
};

class TimeSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is set before any task is made, so that intervals count from kStart.
        clock.SetUnixTime(kStart);
        // Restarts the numbering, as the ids are checked as 1, 2 and 3.
        g_schedulerIdAlocator.Reset();
        ASSERT_TRUE(CTimeScheduler::CreateInstance());
    }
    void TearDown() override { CTimeScheduler::DestroyInstance(); }

    CSchedule* Add(int intervalSec, int repeatKind, int& runs)
    {
        return g_TimeScheduler->AddSchedule(std::make_unique<CCountingSchedule>(intervalSec, repeatKind, runs));
    }
    void TickAt(std::int64_t sec)
    {
        clock.SetUnixTime(sec);
        g_TimeScheduler->Process();
    }

    static constexpr std::int64_t kStart = 1'000'000;
    ManualClock clock;
    ScopedClock scoped { clock };
};

} // namespace

TEST_F(TimeSchedulerTest, RepeatingTaskRunsWhenMoreThanItsIntervalPassed)
{
    int runs = 0;
    CSchedule* task = Add(1, CSchedule::REPEAT_INTERVAL, runs);
    TickAt(kStart + 1);
    EXPECT_EQ(runs, 0); // strictly more than one second
    TickAt(kStart + 2);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(task->GetLastRun(), kStart + 2);
    // The last run was at +2, so only one second has passed here and the task waits until +4.
    TickAt(kStart + 3);
    EXPECT_EQ(runs, 1);
    TickAt(kStart + 4);
    EXPECT_EQ(runs, 2);
}

TEST_F(TimeSchedulerTest, OnceTaskIsGoneAfterTheNextTickAndIntervalZeroNeverRuns)
{
    int onceRuns = 0;
    int idleRuns = 0;
    // Only the id is kept, because the pointer is dead once the finished task has been removed.
    const int onceId = Add(1, CSchedule::REPEAT_ONCE, onceRuns)->GetId();
    const int idleId = Add(0, CSchedule::REPEAT_INTERVAL, idleRuns)->GetId();
    TickAt(kStart + 5);
    EXPECT_EQ(onceRuns, 1);
    ASSERT_NE(g_TimeScheduler->FindSchedule(onceId), nullptr);
    // The tick that runs the task only makes it inactive; the following tick takes it out.
    EXPECT_FALSE(g_TimeScheduler->FindSchedule(onceId)->IsActive());
    TickAt(kStart + 6);
    EXPECT_EQ(g_TimeScheduler->FindSchedule(onceId), nullptr);
    EXPECT_EQ(onceRuns, 1);
    TickAt(kStart + 100'000);
    EXPECT_EQ(idleRuns, 0);
    EXPECT_NE(g_TimeScheduler->FindSchedule(idleId), nullptr);
}

TEST_F(TimeSchedulerTest, IdsRunAcrossKindsAndRandomIntervalsStayInRange)
{
    int runs = 0;
    EXPECT_EQ(Add(5, CSchedule::REPEAT_ONCE, runs)->GetId(), 1);
    EXPECT_EQ(Add(5, CSchedule::REPEAT_INTERVAL, runs)->GetId(), 2);
    CSchedule* random = Add(1, CSchedule::REPEAT_RANDOM, runs);
    EXPECT_EQ(random->GetId(), 3);
    EXPECT_EQ(g_TimeScheduler->AddSchedule(nullptr), nullptr);
    EXPECT_EQ(g_TimeScheduler->Count(), 3u);
    // Two seconds exceed the first interval of 1, so the task runs and draws its next interval
    // between 30 and 330.
    TickAt(kStart + 2);
    EXPECT_GE(random->GetInterval(), 30);
    EXPECT_LE(random->GetInterval(), 330);
    EXPECT_EQ(g_TimeScheduler->FindSchedule(99), nullptr);
}
