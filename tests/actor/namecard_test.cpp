/*
 * Checks a store of name cards that asks the server for those it lacks. GetCard returns a card at
 * once, filled or not, and queues its id while the card is not ready; ProcessRequests, called once
 * a frame, turns the queue into packets handed to a callback. SetCard stores a reply and makes the
 * card ready, which stops the asking. Serialize and Deserialize carry the cards over to another
 * holder as a byte block. A manual clock controls when an unanswered id may be asked again.
 */
#include "actor/actornamecardholder.h"

#include "support/bytewriter.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using NameCardBytes = std::vector<std::uint8_t>;

// A holder whose requests are recorded, on a manual clock.
class NameCardTest : public ::testing::Test {
protected:
    // Declared before the holder, whose callback writes into it, so it is built earlier and
    // destroyed later.
    std::vector<NameCardBytes> sent;
    // The bytes are copied out of the span, since a span does not own them and may be invalid
    // after the call.
    CActorNameCardHolder holder { [this](std::span<const std::uint8_t> packet) {
        sent.emplace_back(packet.begin(), packet.end());
    } };
    ManualClock clock { 5000 };
    // Refers to the clock above, so it has to follow it: members are destroyed in reverse order
    // and the scope ends while the clock still exists.
    ScopedClock clockScope { clock };
};

NameCardBytes NameRequest(std::uint32_t id)
{
    // Two fixed bytes, then the id with its low byte first: 0x01020304 gives 68 03 04 03 02 01.
    return { 0x68, 0x03, std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(id >> 16), std::uint8_t(id >> 24) };
}

// The texts all differ, so a field stored in the wrong place shows up in a comparison.
SNameCardRecord NameCardReply(std::uint32_t id, std::string name)
{
    SNameCardRecord record;
    record.id = id;
    record.name = std::move(name);
    record.partyName = "party";
    record.guildName = "guild";
    record.positionName = "rank";
    record.titleName = "title";
    record.extraLine = "extra";
    record.groupNumber = 3;
    return record;
}

TEST_F(NameCardTest, UnknownIdIsQueuedOnceAndRequestedNextFrame)
{
    const CActorNameCard& first = holder.GetCard(0x01020304);
    EXPECT_TRUE(first.name.empty());
    EXPECT_FALSE(first.ready);
    // A second request for the same id before the frame runs must not add another queue entry.
    holder.GetCard(0x01020304);
    EXPECT_EQ(holder.PendingCount(), 1u);
    holder.ProcessRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], NameRequest(0x01020304));
    // The id was taken off the queue by the send, so a frame without a new GetCard stays silent
    // even though no reply has come.
    holder.ProcessRequests();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(NameCardTest, IdZeroIsDroppedWithoutASend)
{
    holder.GetCard(0);
    // The drop is checked after the frame, so it does not matter whether GetCard or
    // ProcessRequests discards the zero.
    holder.ProcessRequests();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(holder.PendingCount(), 0u);
}

TEST_F(NameCardTest, TwoIdsGoOutInConsecutiveFramesInTheOrderAsked)
{
    // The higher id comes first, which tells the order of asking from numeric order.
    holder.GetCard(9);
    holder.GetCard(4);
    holder.ProcessRequests();
    holder.ProcessRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], NameRequest(9));
    EXPECT_EQ(sent[1], NameRequest(4));
}

TEST_F(NameCardTest, AnIdIsAskedAgainOnlyAfterTenSecondsAlsoAcrossTheClockWrap)
{
    // The second start lies 4096 ms before the 32-bit clock wraps to 0, so the waiting time
    // crosses the wrap. Unsigned subtraction still gives the right age there, while comparing
    // absolute times would not.
    for (const std::uint32_t start : { 5000u, 0xFFFFF000u }) {
        SCOPED_TRACE(start);
        // The holder is shared by both passes; without clearing it, the second pass would begin
        // with id 7 already asked.
        holder.Clear();
        sent.clear();
        clock.SetMs(start);
        holder.GetCard(7);
        holder.ProcessRequests();
        // One millisecond short of the expiry the id must still be held back; at exactly the
        // expiry, after the next advance, it goes out again.
        clock.AdvanceMs(CActorNameCardHolder::kRequestExpiryMs - 1);
        holder.GetCard(7);
        holder.ProcessRequests();
        EXPECT_EQ(sent.size(), 1u);
        clock.AdvanceMs(1);
        holder.GetCard(7);
        holder.ProcessRequests();
        EXPECT_EQ(sent.size(), 2u);
    }
}

TEST_F(NameCardTest, AReadyCardStopsTheRequestsAndGetNameLeavesANotReadyCard)
{
    // GetName creates an empty card but queues nothing, so showing a name alone causes no traffic;
    // GetCard on the same id then queues it.
    EXPECT_EQ(holder.GetName(11), "");
    EXPECT_TRUE(holder.HasCard(11));
    EXPECT_EQ(holder.PendingCount(), 0u);
    holder.GetCard(11);
    EXPECT_EQ(holder.PendingCount(), 1u);

    // The reply arrives while the id is still queued, so ProcessRequests has to discard the entry
    // instead of sending it.
    holder.SetCard(NameCardReply(11, "Alde"));
    holder.ProcessRequests();
    EXPECT_TRUE(sent.empty());
    const CActorNameCard& card = holder.GetCard(11);
    EXPECT_TRUE(card.ready);
    EXPECT_EQ(card.extraLine, "extra");
    EXPECT_EQ(card.groupNumber, 3);
    EXPECT_EQ(holder.FindIdByName("Alde"), 11u);
    // The search is case sensitive, and 0 stands for no match.
    EXPECT_EQ(holder.FindIdByName("alde"), 0u);

    holder.SetName(12, "Bree");
    // A name alone does not complete a card, so it still counts as not ready.
    EXPECT_FALSE(holder.GetCard(12).ready);
    holder.RemoveCard(11);
    EXPECT_FALSE(holder.HasCard(11));
}

TEST_F(NameCardTest, ARoundTripKeepsIdsAndTextsOneToFourInIdOrderNotReady)
{
    // Stored as 30, 2, 17 but written as 2, 17, 30.
    holder.SetCard(NameCardReply(30, "Zed"));
    holder.SetCard(NameCardReply(2, "Amy"));
    holder.SetName(17, "");
    // The byte already in the block shows that Serialize appends and does not overwrite.
    NameCardBytes block { 0xAA };
    EXPECT_EQ(holder.Serialize(block), 3u);
    // After the old byte come 4 bytes of count and, for each card, an id and four text lengths of
    // 4 bytes each. The two filled cards add 17 bytes of text each and the empty one none: 1 + 4 +
    // 60 + 34 = 99.
    EXPECT_EQ(block.size(), 1u + 4 + 3 * 20 + 2 * (3 + 5 + 5 + 4));
    EXPECT_EQ(block[1], 3);
    EXPECT_EQ(block[5], 2); // the first record is the lowest id

    CActorNameCardHolder copy;
    // Present beforehand to show that reading a block replaces the cards instead of adding to
    // them.
    copy.SetName(99, "gone");
    EXPECT_EQ(copy.Deserialize(std::span(block).subspan(1)), 3u);
    EXPECT_FALSE(copy.HasCard(99));
    EXPECT_EQ(copy.GetName(30), "Zed");
    // A restored card lacks fields such as the title, so it stays not ready until a reply
    // completes it.
    EXPECT_FALSE(copy.GetCard(30).ready);
    copy.SetCard(NameCardReply(30, "Zed"));
    EXPECT_EQ(copy.GetCard(30).positionName, "rank");
    EXPECT_EQ(copy.GetCard(30).titleName, "title");
    EXPECT_EQ(copy.GetName(2), "Amy");
}

TEST_F(NameCardTest, EmptyCasesChangeNothing)
{
    NameCardBytes block;
    EXPECT_EQ(holder.Serialize(block), 0u);
    // An empty holder writes nothing at all, not even a count of 0.
    EXPECT_TRUE(block.empty());
    holder.SetName(5, "kept");
    // An empty span leaves the cards alone, whereas a block with cards replaces them.
    EXPECT_EQ(holder.Deserialize({}), 0u);
    EXPECT_EQ(holder.GetName(5), "kept");
}

TEST_F(NameCardTest, MalformedBlocksStopCleanlyAndKeepTheWholeCardsBefore)
{
    // One good card, then a record made bad as each case says.
    const auto block = [](std::uint32_t count, const NameCardBytes& tail) {
        ByteWriter w;
        w.U32(count);
        // The good card: id 1, a name of 3 bytes and three empty texts.
        w.U32(1).U32(3).Bytes("abc").U32(0).U32(0).U32(0);
        NameCardBytes bytes = w.Data();
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    const auto record = [](std::uint32_t firstLength, std::size_t bytesAfter) {
        ByteWriter w;
        // Id 2 and its first length, followed by filler. With 40 and 20 the text claims 40 bytes
        // where 20 remain.
        w.U32(2).U32(firstLength);
        NameCardBytes bytes = w.Data();
        bytes.resize(bytes.size() + bytesAfter, 'x');
        return bytes;
    };
    struct SCase {
        const char* name;
        NameCardBytes bytes;
    };
    // The counts promise more cards than can be read, so reading has to stop at the data's end and
    // not trust the count. The length 2^32 - 1 matters because adding it to a 32-bit offset would
    // wrap to a small number and slip past a simple end check.
    const SCase cases[] = {
        { "truncated record", block(2, { 2, 0, 0, 0, 1 }) },
        { "count lies", block(1000000, {}) },
        { "length past the end", block(2, record(40, 20)) },
        { "length of 2^32 - 1", block(2, record(0xFFFFFFFFu, 20)) },
        { "short count", { 1, 0 } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CActorNameCardHolder reader;
        const std::uint32_t read = reader.Deserialize(c.bytes);
        // Fewer than 4 bytes cannot hold the count, so there is no first card to expect.
        if (c.bytes.size() < 4) {
            EXPECT_EQ(read, 0u);
            continue;
        }
        EXPECT_EQ(read, 1u);
        EXPECT_EQ(reader.GetName(1), "abc");
        EXPECT_FALSE(reader.HasCard(2));
    }
}

} // namespace
