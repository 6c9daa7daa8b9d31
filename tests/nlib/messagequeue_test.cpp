/*
 * Checks how messages travel: a queue that pairs each stored record with one semaphore count, and
 * a global manager that hands a posted message to the receiver registered under an id. Object
 * numbering is covered as well. A consumer takes a count from the semaphore first and then pops,
 * as popping does not touch the count.
 */
#include "nlib/inter.h"
#include "nlib/messagemgr.h"
#include "nlib/messagequeue.h"
#include "nlib/object.h"

#include "support/descriptorexhaustion.h"

#include <gtest/gtest.h>

#include <vector>

TEST(NObject, IdsCountUpInOrderOfConstruction)
{
    NObject first;
    NObject second;
    NObject third;
    // Objects made earlier in the process may already have used up ids, so the first one is only
    // bounded from below and the others are compared with it.
    EXPECT_GE(first.GetObjectId(), 1u);
    EXPECT_EQ(second.GetObjectId(), first.GetObjectId() + 1);
    EXPECT_EQ(third.GetObjectId(), first.GetObjectId() + 2);
}

TEST(NMessageQueue, EmptyPopReturnsNothingWithoutBlocking)
{
    NMessageQueue queue;
    ASSERT_TRUE(queue.IsOk());
    EXPECT_FALSE(queue.Pop().has_value());
    EXPECT_FALSE(queue.GetSemaphore().TryAcquire());
}

TEST(NMessageQueue, KeepsPushOrderWhileGrowingAndShrinkingWithOneCountPerRecord)
{
    NMessageQueue queue;
    std::uint32_t nextPushed = 0;
    std::uint32_t nextPopped = 0;
    // Uneven rounds of pushes and pops so the deque wraps over its blocks.
    for (int round = 0; round < 20; ++round) {
        // Each round adds 300 and removes 200, so the queue grows by 100 a round and holds 2000
        // records after 20 rounds.
        for (int i = 0; i < 300; ++i, ++nextPushed) {
            // The three fields get different values derived from one number, so swapped fields or
            // mixed-up records are noticed.
            queue.Push(nextPushed, -static_cast<std::intptr_t>(nextPushed), nextPushed * 2);
        }
        for (int i = 0; i < 200; ++i, ++nextPopped) {
            ASSERT_TRUE(queue.GetSemaphore().TryAcquire());
            const auto message = queue.Pop();
            ASSERT_TRUE(message.has_value());
            ASSERT_EQ(message->id, nextPopped);
            ASSERT_EQ(message->wparam, -static_cast<std::intptr_t>(nextPopped));
            ASSERT_EQ(message->lparam, static_cast<std::intptr_t>(nextPopped * 2));
        }
    }
    std::uint32_t counts = 0;
    while (queue.GetSemaphore().TryAcquire()) {
        ++counts;
    }
    // 6000 pushes less 4000 pops must leave 2000 counts. A pop that also took a count would make
    // this smaller.
    EXPECT_EQ(counts, nextPushed - nextPopped);
    for (; nextPopped < nextPushed; ++nextPopped) {
        ASSERT_EQ(queue.Pop()->id, nextPopped);
    }
    EXPECT_FALSE(queue.Pop().has_value());
}

TEST(NMessageQueue, WithoutASemaphoreTheQueueIsNotOk)
{
    if (!kPolymorphicCallsSurviveExhaustion) {
        GTEST_SKIP() << "UBSan's vptr check needs descriptors";
    }
    // Must come before the queue, whose semaphore then finds no descriptor to use when it is
    // created.
    ScopedDescriptorExhaustion exhausted;
    NMessageQueue queue;
    EXPECT_FALSE(queue.IsOk());
}

namespace {

// Stores what it is sent instead of acting on it. Delivery happens inside PostTo, so a test can
// look at the list right after posting.
class RecordingReceiver : public NInter {
public:
    void PushMessage(std::uint32_t id, std::intptr_t wparam, std::intptr_t lparam) override
    {
        received.push_back(NMessage { id, wparam, lparam });
    }
    std::vector<NMessage> received;
};

// Makes the global manager for each test and destroys it afterwards, so that no registration of a
// local receiver outlives its test.
class NMessageMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(NMessageMgr::CreateInstance()); }
    void TearDown() override { NMessageMgr::DestroyInstance(); }
};

} // namespace

TEST_F(NMessageMgrTest, PostsToTheRegisteredReceiverOnly)
{
    RecordingReceiver first;
    RecordingReceiver second;
    ASSERT_TRUE(g_MessageMgr->Register(7, &first));
    ASSERT_TRUE(g_MessageMgr->Register(8, &second));
    // A second creation is refused while an instance exists, and the posts below show that both
    // registrations survive the attempt.
    EXPECT_FALSE(NMessageMgr::CreateInstance());

    EXPECT_TRUE(g_MessageMgr->PostTo(7, 1, 2, 3));
    EXPECT_TRUE(g_MessageMgr->PostTo(8, 4, 5, 6));
    EXPECT_TRUE(g_MessageMgr->PostTo(7, 9, 10, 11));
    EXPECT_FALSE(g_MessageMgr->PostTo(99, 1, 1, 1));

    ASSERT_EQ(first.received.size(), 2u);
    EXPECT_EQ(first.received[0].id, 1u);
    EXPECT_EQ(first.received[1].lparam, 11);
    ASSERT_EQ(second.received.size(), 1u);
    EXPECT_EQ(second.received[0].wparam, 5);
}

TEST_F(NMessageMgrTest, SecondRegisterKeepsTheFirstAndUnregisterNeedsTheSameReceiver)
{
    RecordingReceiver first;
    RecordingReceiver other;
    ASSERT_TRUE(g_MessageMgr->Register(5, &first));
    EXPECT_FALSE(g_MessageMgr->Register(5, &other));

    // Naming another receiver has no effect. A caller whose own registration was refused therefore
    // cannot remove the one that holds the id.
    g_MessageMgr->Unregister(5, &other);
    EXPECT_TRUE(g_MessageMgr->PostTo(5, 1, 0, 0));
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(other.received.empty());

    g_MessageMgr->Unregister(5, &first);
    EXPECT_FALSE(g_MessageMgr->PostTo(5, 1, 0, 0));
    EXPECT_TRUE(g_MessageMgr->Register(5, &other));
}
