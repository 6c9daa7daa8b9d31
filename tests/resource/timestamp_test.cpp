/*
 * Checks time stamps held as seconds since 1970 against local calendar parts and the program
 * clock. The calendar tests fix the time zone at nine hours ahead of UTC, so the expected seconds
 * do not depend on the machine, and the last test drives a manual clock.
 */
#include "resource/timestamp.h"
#include "support/manualclock.h"
#include "support/scopedtimezone.h"

#include <gtest/gtest.h>

TEST(TimeStamp, LocalPartsRoundTrip)
{
    ScopedTimeZone zone("KST-9");
    CTimeStamp stamp;
    stamp.SetDateTime(2024, 2, 29, 23, 59, 58, -1);
    EXPECT_EQ(stamp.Get(), 1709218798); // 2024-02-29 14:59:58 UTC
    EXPECT_EQ(stamp.GetYear(), 2024);
    EXPECT_EQ(stamp.GetMonth(), 2);
    EXPECT_EQ(stamp.GetDay(), 29);
    EXPECT_EQ(stamp.GetHour(), 23);
    EXPECT_EQ(stamp.GetMinute(), 59);
    EXPECT_EQ(stamp.GetSecond(), 58);

    // Month 13 of 2023 carries over into January 2024.
    stamp.SetDate(2023, 13, 1, 5);
    std::uint16_t y = 0, m = 0, d = 0, h = 0;
    stamp.GetDateParts(y, m, d, h);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 1);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(h, 5);
}

TEST(TimeStamp, AddTimeNormalises)
{
    ScopedTimeZone zone("KST-9");
    CTimeStamp stamp;
    stamp.SetDate(2024, 12, 31, 20);
    const std::int32_t before = stamp.Get();
    // 20:00 on 31 December plus 25 hours is 21:00 on 1 January 2025.
    EXPECT_EQ(stamp.AddTime(0, 25, 0), before + 25 * 3600);
    EXPECT_EQ(stamp.GetYear(), 2025);
    EXPECT_EQ(stamp.GetDay(), 1);
    EXPECT_EQ(stamp.GetHour(), 21);
    // Days, hours and minutes add to the already moved stamp: one day less 90 minutes is 86400 -
    // 5400 seconds.
    EXPECT_EQ(stamp.AddTime(1, 0, -90), before + 25 * 3600 + 86400 - 5400);
}

TEST(TimeStamp, NegativeValuesReadAsTheEpochInLocalTime)
{
    ScopedTimeZone zone("KST-9");
    CTimeStamp stamp;
    stamp.Set(-5);
    SDateTime out;
    stamp.GetDateTime(out);
    EXPECT_EQ(stamp.Get(), 0);
    EXPECT_EQ(out.year, 1970);
    EXPECT_EQ(out.month, 1);
    EXPECT_EQ(out.day, 1);
    EXPECT_EQ(out.hour, 9);
    EXPECT_EQ(out.minute, 0);
    EXPECT_EQ(out.reserved1, 0);
}

TEST(TimeStamp, PastAndBeforeFollowTheProgramClock)
{
    ManualClock clock;
    ScopedClock scope(clock);
    clock.SetUnixTime(1'000'000);
    CTimeStamp stamp;
    stamp.SetNow();
    EXPECT_EQ(stamp.Get(), 1'000'000);
    // A stamp equal to the current second is not yet past.
    EXPECT_FALSE(stamp.IsPast());
    clock.SetUnixTime(1'000'001);
    EXPECT_TRUE(stamp.IsPast());
    EXPECT_TRUE(stamp.IsBefore(1'000'001));
    EXPECT_FALSE(stamp.IsBefore(1'000'000));
}
