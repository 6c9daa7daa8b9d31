/*
 * Covers the life of a pooled work: a pool makes or reuses it, a handle owns it and gives it back,
 * and a request queue holds handles until a worker may run them. The queue never hands out two
 * works of one key at once: popping marks the key busy until ReleaseKey is called. A semaphore
 * count that found only blocked works is remembered and returned on release. Registries are
 * declared before the queues and handles that use them, because works go back to their pool on
 * destruction.
 */
#include "probework.h"

#include "nlib/asyncworkptr.h"
#include "nlib/asyncworkrequestqueue.h"

#include <gtest/gtest.h>

TEST(NRecycleObjectPool, MakesWhileFewAreFreeThenReusesTheOldestAndResetsEachTime)
{
    // The argument is how many objects must be free before one is reused. Below that the pool
    // makes a new one, which delays the reuse of an object just given back.
    NRecycleObjectPool<ProbeWork> pool(2);
    auto* first = static_cast<ProbeWork*>(pool.Alloc());
    auto* second = static_cast<ProbeWork*>(pool.Alloc());
    first->label = 7;
    pool.Free(first);
    EXPECT_NE(pool.Alloc(), first) << "one free object is below the threshold of 2";
    EXPECT_EQ(pool.GetMadeCount(), 3u);
    pool.Free(second);
    EXPECT_EQ(pool.GetFreeCount(), 2u);

    EXPECT_EQ(pool.Alloc(), first) << "the oldest free object comes back first";
    EXPECT_EQ(first->label, 0) << "Reset ran again";
    // Two resets match the two times this object was handed out.
    EXPECT_EQ(first->resets.load(), 2);
    EXPECT_EQ(pool.GetMadeCount(), 3u);

    ProbeWork stranger;
    pool.Free(&stranger);
    EXPECT_EQ(pool.GetFreeCount(), 1u) << "an object the pool did not make is ignored";
}

TEST(NRecycleObjectPool, AlternatesTwoObjectsAndMakesAFourthWhenThreeCameBack)
{
    NRecycleObjectPool<ProbeWork> pool(2);
    NRecycleObject* a = pool.Alloc();
    pool.Free(a);
    NRecycleObject* b = pool.Alloc();
    EXPECT_NE(b, a);
    pool.Free(b);
    EXPECT_EQ(pool.Alloc(), a);
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(), b);
    // Only A is free here, one short of the threshold, so a third object is made. Giving back B
    // and C then leaves the order A, B, C, and the next two calls take A and B.
    NRecycleObject* c = pool.Alloc();
    pool.Free(b);
    pool.Free(c);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), b);
    NRecycleObject* d = pool.Alloc();
    EXPECT_TRUE(d != a && d != b && d != c) << "only C was left free, fewer than two";
    EXPECT_EQ(pool.GetMadeCount(), 4u);
}

TEST(NRecycleObjectPool, IgnoresNullForeignAndSecondGiveBacks)
{
    NRecycleObjectPool<ProbeWork> pool(2);
    NRecycleObject* mine = pool.Alloc();
    ProbeWork stranger;
    pool.Free(mine);
    // A null pointer, an object from elsewhere and one that is already free must each leave the
    // free count at 1.
    for (NRecycleObject* given : { static_cast<NRecycleObject*>(nullptr), static_cast<NRecycleObject*>(&stranger), mine }) {
        pool.Free(given);
        EXPECT_EQ(pool.GetFreeCount(), 1u) << given;
    }
    NRecycleObject* other = pool.Alloc();
    pool.Free(other);
    EXPECT_EQ(pool.Alloc(), mine);
    // Only the other object is free now, so a new one is made. A duplicate entry would have let
    // two owners share one work.
    EXPECT_NE(pool.Alloc(), mine) << "a work given back twice is handed out once";
}

TEST(NAsyncWorkPtr, GivesItsWorkBackOnceAndMovesLeaveEmptyHandles)
{
    ProbeRegistry registry;
    {
        NAsyncWorkPtr handle(&registry, ProbeWork::kPoolName);
        ASSERT_TRUE(handle);
        NAsyncWork* work = handle.Get();
        NAsyncWorkPtr moved(std::move(handle));
        EXPECT_FALSE(handle);
        EXPECT_EQ(moved.Get(), work);
        NAsyncWorkPtr assigned;
        assigned = std::move(moved);
        EXPECT_FALSE(moved);
        // Neither move gave the work back. It returns to the pool once, when the last handle
        // leaves the block.
        EXPECT_EQ(registry.probes.GetFreeCount(), 0u);
    }
    EXPECT_EQ(registry.probes.GetFreeCount(), 1u);

    NAsyncWorkPtr replaced(&registry, ProbeWork::kPoolName);
    replaced = NAsyncWorkPtr(&registry, ProbeWork::kPoolName);
    // One of the two came back from the block above, the other is the work that the assignment
    // replaced.
    EXPECT_EQ(registry.probes.GetFreeCount(), 2u) << "assigning over a handle gives its old work back";
}

TEST(NAsyncWorkPtr, IsEmptyWithoutARegistryAPoolOrAWorkClass)
{
    ProbeRegistry registry;
    EXPECT_FALSE(NAsyncWorkPtr(nullptr, ProbeWork::kPoolName));
    EXPECT_FALSE(NAsyncWorkPtr(&registry, "NoSuchPool"));
    EXPECT_FALSE(NAsyncWorkPtr(&registry, PlainRecycled::kPoolName));
    EXPECT_EQ(registry.plains.GetFreeCount(), 1u) << "an object that is not a work goes back to its pool";
}

namespace {

// Key and label are set after the handle has taken the work, because Reset clears both when a work
// is handed out. The cast holds since this pool makes nothing but ProbeWork.
NAsyncWorkPtr MakeWork(ProbeRegistry& registry, std::uint64_t key, int label = 0)
{
    NAsyncWorkPtr handle(&registry, ProbeWork::kPoolName);
    handle->SetWorkKey(key);
    static_cast<ProbeWork*>(handle.Get())->label = label;
    return handle;
}

// Takes the counts as well as reporting them, so a later call sees just what was added in between.
int DrainCounts(plat::Semaphore& semaphore)
{
    int counts = 0;
    while (semaphore.TryAcquire()) {
        ++counts;
    }
    return counts;
}

// The handle must not be empty, as the work is read without a check.
int LabelOf(const NAsyncWorkPtr& handle)
{
    return static_cast<ProbeWork*>(handle.Get())->label;
}

} // namespace

TEST(NAsyncWorkRequestQueue, SkipsBusyKeysAndTakesTheFirstFreeOneInOrder)
{
    ProbeRegistry registry;
    NAsyncWorkRequestQueue queue;
    ASSERT_TRUE(queue.IsOk());
    EXPECT_FALSE(queue.Pop());
    queue.Push(MakeWork(registry, 1, 10));
    queue.Push(MakeWork(registry, 1, 11));
    queue.Push(MakeWork(registry, 2, 20));
    queue.Push(MakeWork(registry, 1, 12));
    EXPECT_EQ(DrainCounts(queue.GetSemaphore()), 4);

    NAsyncWorkPtr first = queue.Pop();
    EXPECT_EQ(LabelOf(first), 10);
    NAsyncWorkPtr other = queue.Pop();
    EXPECT_EQ(LabelOf(other), 20) << "key 1 is busy, so the key-2 work is taken";
    // Works 11 and 12 are still queued but share the busy key 1. This fruitless pop is what the
    // queue remembers as a deferred wake-up.
    EXPECT_FALSE(queue.Pop()) << "both keys busy";

    queue.ReleaseKey(1);
    EXPECT_EQ(DrainCounts(queue.GetSemaphore()), 1) << "the deferred wake-up is paid back";
    EXPECT_EQ(LabelOf(queue.Pop()), 11);
}

TEST(NAsyncWorkRequestQueue, LooksAtNoMoreThanFortyWorksAndDefersTheWakeUp)
{
    // With 39 blocked works ahead, the key-2 work is the 40th and still within reach. With 40
    // ahead it is the 41st and stays unseen although its key is free.
    for (const std::size_t busyAhead : { std::size_t { 39 }, std::size_t { 40 } }) {
        SCOPED_TRACE(busyAhead);
        ProbeRegistry registry;
        NAsyncWorkRequestQueue queue;
        queue.Push(MakeWork(registry, 1));
        NAsyncWorkPtr running = queue.Pop();
        for (std::size_t i = 0; i < busyAhead; ++i) {
            queue.Push(MakeWork(registry, 1));
        }
        queue.Push(MakeWork(registry, 2, 99));
        // Clears the counts from the pushes, so that those found below can come only from
        // ReleaseKey.
        DrainCounts(queue.GetSemaphore());

        NAsyncWorkPtr taken = queue.Pop();
        if (busyAhead < NAsyncWorkRequestQueue::kScanLimit) {
            EXPECT_EQ(LabelOf(taken), 99);
            continue;
        }
        EXPECT_FALSE(taken) << "the 41st work is not looked at";
        queue.ReleaseKey(1);
        EXPECT_EQ(DrainCounts(queue.GetSemaphore()), 1);
        queue.ReleaseKey(1);
        EXPECT_EQ(DrainCounts(queue.GetSemaphore()), 0) << "one deferred wake-up, paid back once";
    }
}

TEST(NAsyncWorkRequestQueue, DestroyingItGivesQueuedWorksBackUnexecuted)
{
    ProbeRegistry registry;
    std::vector<ProbeWork*> works;
    {
        NAsyncWorkRequestQueue queue;
        for (int i = 0; i < 3; ++i) {
            NAsyncWorkPtr work = MakeWork(registry, i);
            // The raw pointer is taken before the handle moves into the queue. It stays usable
            // after the queue is gone, because the pool keeps the works it gets back.
            works.push_back(static_cast<ProbeWork*>(work.Get()));
            queue.Push(std::move(work));
        }
    }
    EXPECT_EQ(registry.probes.GetFreeCount(), 3u);
    for (ProbeWork* work : works) {
        EXPECT_EQ(work->executes.load(), 0);
        EXPECT_EQ(work->completes.load(), 0);
    }
}
