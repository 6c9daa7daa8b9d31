/*
 * Drives a byte queue through its public calls and checks how it moves, grows and releases its
 * storage while bytes stay in order. Numbered byte runs go in through Write or PushFront and come
 * out through Read, Peek, Skip or Unread, so a misplaced copy shows up as a wrong value. Capacity
 * is checked next to size because the two change separately. Each test builds its own queue, so no
 * state passes between them.
 */
#include "net/packetqueue.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

// The values wrap after 255, so index 256 holds the same value as index 0; a run started at 7 or
// 90 is told apart from its neighbour by its first byte.
std::vector<std::uint8_t> Counting(std::size_t size, std::uint8_t first = 0)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

TEST(PacketQueue, CompactsAndDoublesWhenTheTailIsFull)
{
    CPacketQueue queue;
    ASSERT_EQ(queue.GetCapacity(), 40960u);
    const auto bytes = Counting(40000);
    ASSERT_TRUE(queue.Write(bytes));
    ASSERT_TRUE(queue.Skip(10000));
    ASSERT_EQ(queue.GetSize(), 30000u);

    // Only 960 of the 40960 bytes are free behind the tail, and 30000 unread plus 20000 new bytes
    // exceed the whole storage even after moving to the front, so it doubles once.
    ASSERT_TRUE(queue.Write(Counting(20000, 7)));
    EXPECT_EQ(queue.GetCapacity(), 81920u);
    EXPECT_EQ(queue.GetSize(), 50000u);
    std::vector<std::uint8_t> out(50000);
    ASSERT_TRUE(queue.Read(out));
    EXPECT_TRUE(std::equal(bytes.begin() + 10000, bytes.end(), out.begin()));
    EXPECT_EQ(out[30000], 7);
}

TEST(PacketQueue, CompactsWithoutGrowingWhenThereIsRoomInFront)
{
    CPacketQueue queue(100);
    ASSERT_TRUE(queue.Write(Counting(90)));
    ASSERT_TRUE(queue.Skip(80));
    // The tail has 10 free bytes, but 10 unread plus 50 new make 60, which fits in 100 once the
    // unread bytes move to the front.
    ASSERT_TRUE(queue.Write(Counting(50, 90)));
    EXPECT_EQ(queue.GetCapacity(), 100u);
    EXPECT_EQ(queue.Unread()[0], 80);
    EXPECT_EQ(queue.Unread()[10], 90);
}

TEST(PacketQueue, OneLargeWriteGrowsUntilItFits)
{
    CPacketQueue queue;
    const auto bytes = Counting(200000);
    ASSERT_TRUE(queue.Write(bytes));
    // Doubling stops at the first size that fits: 40960 * 4 is 163840, too small for 200000, and
    // 40960 * 8 is 327680.
    EXPECT_EQ(queue.GetCapacity(), 40960u * 8);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), queue.Unread().begin()));
}

// A burst of packets grew the storage to tens of megabytes, kept for the rest of the session
// after the program had read them: emptied, the queue gives back what grew past a megabyte.
TEST(PacketQueue, AnEmptiedQueueGivesBackTheStorageABurstGrew)
{
    CPacketQueue queue;
    const auto burst = Counting(3u << 20);
    ASSERT_TRUE(queue.Write(burst));
    ASSERT_TRUE(queue.Skip(burst.size() - 10));
    // 3 MiB is 3145728 bytes: 40960 * 64 gives 2621440, so one more doubling is needed. Ten unread
    // bytes are enough to hold on to it.
    EXPECT_EQ(queue.GetCapacity(), 40960u * 128) << "unread bytes keep it";
    std::vector<std::uint8_t> rest(10);
    ASSERT_TRUE(queue.Read(rest));
    EXPECT_EQ(rest.front(), burst[burst.size() - 10]);
    EXPECT_EQ(queue.GetCapacity(), 40960u);

    ASSERT_TRUE(queue.Write(burst));
    ASSERT_TRUE(queue.Skip(burst.size()));
    EXPECT_EQ(queue.GetCapacity(), 40960u);
    const auto busy = Counting(600000);
    ASSERT_TRUE(queue.Write(busy));
    ASSERT_TRUE(queue.Skip(busy.size()));
    // 600000 bytes need 655360 of storage, which is under a megabyte, so emptying the queue leaves
    // it alone.
    EXPECT_EQ(queue.GetCapacity(), 40960u * 16) << "a busy map's storage stays";
}

TEST(PacketQueue, ReadPeekAndSkipNeedEnoughBytes)
{
    CPacketQueue queue;
    ASSERT_TRUE(queue.Write(Counting(3)));
    std::uint8_t four[4] = {};
    // A short request must fail whole: the three bytes stay queued instead of being handed out in
    // part.
    EXPECT_FALSE(queue.Read(four));
    EXPECT_FALSE(queue.Peek(four));
    EXPECT_FALSE(queue.Skip(4));
    EXPECT_EQ(queue.GetSize(), 3u);
    std::uint8_t two[2] = {};
    EXPECT_TRUE(queue.Peek(two));
    EXPECT_EQ(queue.GetSize(), 3u);
    EXPECT_TRUE(queue.Read(two));
    EXPECT_EQ(two[1], 1);
    EXPECT_EQ(queue.GetSize(), 1u);
}

TEST(PacketQueue, PushFrontPutsBytesBeforeTheUnreadOnes)
{
    CPacketQueue queue;
    ASSERT_TRUE(queue.Write(Counting(10)));
    ASSERT_TRUE(queue.Skip(6));
    ASSERT_TRUE(queue.PushFront(Counting(3, 100)));
    // The storage becomes exactly the 3 new plus 4 unread bytes, so the write that follows has to
    // grow from a capacity of 7.
    EXPECT_EQ(queue.GetCapacity(), 7u);
    const std::vector<std::uint8_t> expected { 100, 101, 102, 6, 7, 8, 9 };
    EXPECT_EQ(std::vector(queue.Unread().begin(), queue.Unread().end()), expected);
    ASSERT_TRUE(queue.Write(Counting(1, 50)));
    EXPECT_EQ(queue.GetSize(), 8u);
}

TEST(PacketQueue, RefusesToPassItsCap)
{
    CPacketQueue queue;
    std::vector<std::uint8_t> chunk(CPacketQueue::kMaxBytes / 4);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(queue.Write(chunk));
    }
    // The last doubling lands exactly on the cap, so a single further byte is refused at either
    // end and the size stays as it was.
    EXPECT_EQ(queue.GetCapacity(), CPacketQueue::kMaxBytes);
    const std::uint8_t one[1] = { 1 };
    EXPECT_FALSE(queue.Write(one));
    EXPECT_FALSE(queue.PushFront(one));
    EXPECT_EQ(queue.GetSize(), CPacketQueue::kMaxBytes);
    queue.Reset();
    EXPECT_EQ(queue.GetCapacity(), 40960u);
    EXPECT_EQ(queue.GetSize(), 0u);
}

} // namespace
