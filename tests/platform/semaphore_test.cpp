/*
 * Checks the counting semaphore and the wait over several of them, first on one thread and then
 * with a second thread releasing. Each wait or take that succeeds uses up one count, so the tests
 * release a known number and then drain it, and a final failing take proves that nothing is left
 * over.
 */
#include "platform/semaphore.h"

#include "support/descriptorexhaustion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>
#include <time.h>

TEST(Semaphore, CountsReleasesAndTakesWithoutWaiting)
{
    plat::Semaphore semaphore;
    ASSERT_TRUE(semaphore.IsValid());
    EXPECT_FALSE(semaphore.TryAcquire());
    // Three and one make a count of 4, so the loop below takes exactly four times and the fifth
    // take fails.
    EXPECT_TRUE(semaphore.Release(3));
    EXPECT_TRUE(semaphore.Release());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(semaphore.TryAcquire()) << i;
    }
    EXPECT_FALSE(semaphore.TryAcquire());
    EXPECT_FALSE(semaphore.Release(0));
}

TEST(Semaphore, RefusesToPassTheMaximum)
{
    plat::Semaphore semaphore;
    EXPECT_TRUE(semaphore.Release(plat::Semaphore::kMaxCount - 1));
    EXPECT_TRUE(semaphore.Release(1));
    EXPECT_FALSE(semaphore.Release(1));
    // One take brings the count from the maximum to one below it, so a single release fits again.
    EXPECT_TRUE(semaphore.TryAcquire());
    EXPECT_TRUE(semaphore.Release(1));
}

TEST(Semaphore, WithoutDescriptorsItIsInvalidAndEveryOperationFails)
{
    // Must be declared before the semaphore, whose constructor has to run while no descriptor can
    // be had.
    ScopedDescriptorExhaustion exhausted;
    plat::Semaphore semaphore;
    EXPECT_FALSE(semaphore.IsValid());
    EXPECT_FALSE(semaphore.Release());
    EXPECT_FALSE(semaphore.TryAcquire());
    std::array<plat::Semaphore*, 1> list { &semaphore };
    EXPECT_EQ(plat::WaitAny(list), -1);
}

TEST(WaitAny, LowestSignalledIndexWinsEveryTime)
{
    plat::Semaphore first;
    plat::Semaphore second;
    plat::Semaphore third;
    std::array<plat::Semaphore*, 3> list { &first, &second, &third };
    // Counts start at 1, 1, 2. The waits take index 0, then 1; one more release makes index 0 win
    // again, and the last two waits drain index 2.
    third.Release(2);
    second.Release(1);
    first.Release(1);
    EXPECT_EQ(plat::WaitAny(list), 0);
    EXPECT_EQ(plat::WaitAny(list), 1);
    first.Release(1);
    EXPECT_EQ(plat::WaitAny(list), 0);
    EXPECT_EQ(plat::WaitAny(list), 2);
    EXPECT_EQ(plat::WaitAny(list), 2);
    EXPECT_FALSE(third.TryAcquire());
    EXPECT_EQ(plat::WaitAny({}), -1);
}

// A time-out of 0 only looks; a longer one gives up once it has passed, unless a count comes
// first, and then the count is taken as without a time-out.
TEST(WaitAny, GivesUpWhenItsTimeOutHasPassed)
{
    plat::Semaphore first;
    plat::Semaphore second;
    std::array<plat::Semaphore*, 2> list { &first, &second };
    EXPECT_EQ(plat::WaitAny(list, 0u), plat::kWaitTimedOut);
    second.Release(1);
    EXPECT_EQ(plat::WaitAny(list, 0u), 1);
    const auto monotonicUs = [] {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    };
    const std::int64_t startUs = monotonicUs();
    EXPECT_EQ(plat::WaitAny(list, 30u), plat::kWaitTimedOut);
    EXPECT_GE(monotonicUs() - startUs, 30000);

    std::thread releaser([&] { first.Release(1); });
    EXPECT_EQ(plat::WaitAny(list, 60000u), 0);
    releaser.join();
    EXPECT_FALSE(first.TryAcquire());
    EXPECT_EQ(plat::WaitAny({}, 0u), -1);
}

TEST(WaitAny, WakesWhenAnotherThreadReleases)
{
    plat::Semaphore first;
    plat::Semaphore second;
    std::array<plat::Semaphore*, 2> list { &first, &second };
    int woken = -2;
    // The release may come before or after the wait begins; both orders must give index 1. The
    // result is read only after the join, which makes the access free of a race.
    std::thread waiter([&] { woken = plat::WaitAny(list); });
    second.Release();
    waiter.join();
    EXPECT_EQ(woken, 1);
    EXPECT_FALSE(second.TryAcquire());
}
