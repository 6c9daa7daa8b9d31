/*
 * Checks millisecond arithmetic on a 32-bit counter that wraps, the swapping of the global clock,
 * and the system clock's own readings. The test with a ManualClock expects exact values, while
 * those on the system clock mostly check bounds, since its time and zone depend on the machine.
 */
#include "platform/clock.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <array>

TEST(Clock, UnsignedDifferenceHoldsAcrossTheWrap)
{
    struct Case {
        std::uint32_t then;
        std::uint32_t now;
        std::uint32_t elapsed;
    };
    // Subtraction is modulo 2^32, so 0x10 - 0xFFFFFF00 gives 0x110, or 272 ms, although now is the
    // smaller number.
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
        // Sleeping moves the manual clock instead of waiting: 0xFFFFFFF0 + 0x20 wraps to 0x10.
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
    // Asks for one millisecond after a sleep of two, which leaves a margin.
    EXPECT_GE(b - a, clock.PerfFrequency() / 1000);
    EXPECT_GT(clock.UnixTime(), 1'600'000'000);
    // The milliseconds belong to the same second (or the next, when it turned in between).
    const std::int64_t seconds = clock.UnixTime();
    const std::int64_t ms = clock.UnixTimeMs();
    EXPECT_GE(ms / 1000, seconds);
    EXPECT_LE(ms / 1000, seconds + 1);
    const plat::LocalTime local = clock.LocalNow();
    EXPECT_GE(local.year, 2020);
    EXPECT_TRUE(local.month >= 1 && local.month <= 12);
    EXPECT_TRUE(local.millisecond >= 0 && local.millisecond < 1000);
}

TEST(Clock, LocalTimeOfAGivenMoment)
{
    plat::Clock& clock = plat::SystemClock();
    // 1971-07-15 12:00 UTC lies on the 14th, 15th or 16th of July in every zone.
    const plat::LocalTime local = clock.LocalTimeAt(48'427'200);
    EXPECT_EQ(local.year, 1971);
    EXPECT_EQ(local.month, 7);
    EXPECT_GE(local.day, 14);
    EXPECT_LE(local.day, 16);
    EXPECT_EQ(local.millisecond, 0);

    // A negative time gives the same local time as 0, not one in the minute before. Comparing with
    // the epoch's own result keeps the check independent of the time zone.
    const plat::LocalTime before = clock.LocalTimeAt(-5);
    const plat::LocalTime epoch = clock.LocalTimeAt(0);
    EXPECT_EQ((std::array { before.year, before.month, before.day, before.hour, before.minute }),
        (std::array { epoch.year, epoch.month, epoch.day, epoch.hour, epoch.minute }));
}
