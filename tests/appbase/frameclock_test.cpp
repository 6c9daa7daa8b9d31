#include "appbase/configmgr.h"
#include "appbase/framepacer.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

TEST(ConfigMgr, IsMadeOnceAndFallsBackToTheMillisecondClock)
{
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    clock.SetPerfCounterAvailable(false);
    ASSERT_TRUE(CConfigMgr::CreateInstance());
    CConfigMgr* first = g_ConfigMgr;
    EXPECT_FALSE(CConfigMgr::CreateInstance());
    EXPECT_EQ(g_ConfigMgr, first);

    EXPECT_FALSE(g_ConfigMgr->UsesPerfCounter());
    EXPECT_EQ(g_ConfigMgr->Frequency(), 1'000'000u);
    EXPECT_EQ(g_ConfigMgr->TicksPerFrame(), 16'666u);
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    EXPECT_TRUE(g_ConfigMgr->GetCounter(before));
    clock.AdvanceMs(5);
    EXPECT_TRUE(g_ConfigMgr->GetCounter(after));
    EXPECT_EQ(after - before, 5000u);
    CConfigMgr::DestroyInstance();
    EXPECT_EQ(g_ConfigMgr, nullptr);
}

TEST(FramePacer, CountsWholeIntervalsAndCarriesTheRest)
{
    ManualClock clock(0xFFFF'FFF0u); // the clock wraps in the middle of the test
    ScopedClock scoped(clock);
    EXPECT_FALSE(SetFrameRate(0));
    ASSERT_TRUE(SetFrameRate(60)); // 16 ms, not 16.67

    clock.AdvanceMs(50);
    EXPECT_EQ(GetFrameSteps(), 3);
    clock.AdvanceMs(14); // 2 ms carried over + 14
    EXPECT_EQ(GetFrameSteps(), 1);
    clock.AdvanceMs(10);
    EXPECT_EQ(GetFrameSteps(), 0);

    g_fixedFrameStepping = 0;
    clock.AdvanceMs(100); // 110 ms since the mark: 6 intervals, 14 ms left
    EXPECT_EQ(GetFrameSteps(), 1);
    clock.AdvanceMs(2);
    g_fixedFrameStepping = 1;
    EXPECT_EQ(GetFrameSteps(), 1); // the mark moved by whole intervals while stepping was off

    clock.AdvanceMs(500);
    EXPECT_EQ(ResetFrameClock(), clock.Ms32());
    EXPECT_EQ(GetFrameSteps(), 0);
    EXPECT_TRUE(IsFrameDue());
}

// A frame that took far longer than a step (a world too big for one step, a process stopped
// for minutes) runs a few steps and drops the rest: catching up all of them would make the next
// frame longer still, and the client would never draw or read the server again.
TEST(FramePacer, ALongFrameRunsAFewStepsAndDropsTheBacklog)
{
    ManualClock clock(1000);
    ScopedClock scoped(clock);
    ASSERT_TRUE(SetFrameRate(60));
    g_fixedFrameStepping = 1;

    clock.AdvanceMs(16 * kMaxFrameSteps + 15);
    EXPECT_EQ(GetFrameSteps(), kMaxFrameSteps);
    clock.AdvanceMs(1); // the 15 ms left carry over
    EXPECT_EQ(GetFrameSteps(), 1);

    clock.AdvanceMs(180'000 + 7);
    EXPECT_EQ(GetFrameSteps(), kMaxFrameSteps);
    clock.AdvanceMs(8); // 7 + 8 ms: the three minutes are not caught up
    EXPECT_EQ(GetFrameSteps(), 0);
    clock.AdvanceMs(1);
    EXPECT_EQ(GetFrameSteps(), 1);
}
