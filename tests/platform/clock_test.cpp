#include "platform/clock.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

TEST(Clock, UnsignedDifferenceHoldsAcrossTheWrap)
{
    struct Case {
        std::uint32_t then;
        std::uint32_t now;
        std::uint32_t elapsed;
    };
    const Case cases[] = {
        {100, 250, 150},
        {0xFFFFFF00u, 0x00000010u, 0x110},
        {0xFFFFFFFFu, 0u, 1},
        {5, 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::MsSince(c.now, c.then), c.elapsed);
        EXPECT_TRUE(plat::MsSince(c.now, c.then) < c.elapsed + 1);
    }
}

TEST(Clock, InstalledClockIsSeenByEveryCallerAndRemoved)
{
    ManualClock manual(0xFFFFFFF0u);
    {
        ScopedClock scope(manual);
        const std::uint32_t start = plat::Ms32();
        plat::SleepMs(0x20);
        EXPECT_EQ(plat::Ms32(), 0x10u);
        EXPECT_EQ(plat::MsSince(plat::Ms32(), start), 0x20u);
        manual.SetUnixTime(42);
        EXPECT_EQ(plat::UnixTime(), 42);
    }
    EXPECT_EQ(&plat::CurrentClock(), &plat::SystemClock());
}

TEST(Clock, SystemClockMovesForwardAndKnowsTheDate)
{
    plat::Clock& clock = plat::SystemClock();
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    ASSERT_TRUE(clock.PerfCounter(a));
    clock.SleepMs(2);
    ASSERT_TRUE(clock.PerfCounter(b));
    EXPECT_GE(b - a, clock.PerfFrequency() / 1000);
    EXPECT_GT(clock.UnixTime(), 1'600'000'000);
    const plat::LocalTime local = clock.LocalNow();
    EXPECT_GE(local.year, 2020);
    EXPECT_TRUE(local.month >= 1 && local.month <= 12);
    EXPECT_TRUE(local.millisecond >= 0 && local.millisecond < 1000);
}
