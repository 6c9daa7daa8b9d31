#include "actor/actormsgqueue.h"
#include "actor/timereached.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

bool QueueAnyDue(const CActorMsgQueue& queue, std::uint32_t now)
{
    return std::any_of(
        queue.begin(), queue.end(), [now](const SActorQueueRecord& r) { return TimeReached(now, r.dueTime); });
}

SActorQueueRecord QueueRecordDue(std::uint32_t dueTime)
{
    SActorQueueRecord record;
    record.dueTime = dueTime;
    return record;
}

// The quick answer never hides a due record, whatever the due times (across the clock's wrap,
// spread over more than half of it, taken out in any order); and for records close together
// it tells "nothing due" before the first of them.
TEST(ActorMsgQueueTest, TheQuickAnswerNeverHidesADueRecord)
{
    std::mt19937 random(57);
    for (int round = 0; round < 2000; ++round) {
        CActorMsgQueue queue;
        const std::uint32_t base = random();
        const std::uint32_t spread = round % 3 == 0 ? 0xFFFFFFFFu : round % 3 == 1 ? 5000u : 0x7FFFFFFFu;
        const int count = 1 + int(random() % 5);
        for (int n = 0; n < count; ++n) {
            queue.push_back(QueueRecordDue(base + std::uint32_t(random() % (std::uint64_t(spread) + 1))));
        }
        if (round % 4 == 0) {
            queue.erase(std::next(queue.begin(), int(random() % std::uint32_t(count))));
            if (round % 8 == 0) {
                queue.Narrow();
            }
        }
        for (int probe = 0; probe < 20; ++probe) {
            const std::uint32_t now
                = probe < 10 ? std::uint32_t(random()) : base + std::uint32_t(random() % 10000) - 5000;
            if (QueueAnyDue(queue, now)) {
                ASSERT_TRUE(queue.MayHaveDue(now)) << round << " " << now;
            }
        }
    }

    CActorMsgQueue close;
    EXPECT_FALSE(close.MayHaveDue(0));
    const std::uint32_t start = 0xFFFFFF00u; // the records straddle the wrap
    for (const std::uint32_t delay : { 300u, 100u, 500u }) {
        close.push_back(QueueRecordDue(start + delay));
    }
    EXPECT_FALSE(close.MayHaveDue(start));
    EXPECT_FALSE(close.MayHaveDue(start + 99));
    EXPECT_TRUE(close.MayHaveDue(start + 100));
    close.erase(std::next(close.begin()));
    close.Narrow();
    EXPECT_FALSE(close.MayHaveDue(start + 299));
    EXPECT_TRUE(close.MayHaveDue(start + 300));
    close.clear();
    EXPECT_FALSE(close.MayHaveDue(start + 300));
}

} // namespace
