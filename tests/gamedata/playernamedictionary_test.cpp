/*
 * Checks a name look-up that answers at once and asks the server later for what it lacks. A
 * look-up queues the id, a frame takes it from the queue and hands a packet to the sender hook,
 * and AddName stores the answer. A manual clock and a recording hook replace real time and the
 * network, so the tests can compare exactly which ids were sent.
 */
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "scopedhooks.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Kept outside the fixture so that the sender hook can reach them without a capture. They outlive
// a test, so the fixture's constructor has to empty them.
std::vector<std::uint32_t> s_sentIds;
std::vector<std::vector<std::uint8_t>> s_requestPackets;

SGameDataHooks RequestSender()
{
    SGameDataHooks hooks;
    hooks.sendPacket = [](std::span<const std::uint8_t> bytes) {
        s_requestPackets.emplace_back(bytes.begin(), bytes.end());
        // The id sits in bytes 2 to 5, low byte first: 69 03 07 00 00 00 reads as 7. A packet of
        // another length is recorded as 0xFFFFFFFF, which fails the comparison instead of reading
        // past the end.
        s_sentIds.push_back(bytes.size() == 6 ? std::uint32_t(bytes[2]) | std::uint32_t(bytes[3]) << 8
                    | std::uint32_t(bytes[4]) << 16 | std::uint32_t(bytes[5]) << 24
                                              : 0xFFFFFFFFu);
    };
    return hooks;
}

// The clock starts just below the wrap, so every interval below crosses it.
class PlayerNames : public ::testing::Test {
protected:
    // Members are built before this body and destroyed after the destructor's, so the dictionary
    // lives wholly while the manual clock and the recording hook are installed.
    PlayerNames()
    {
        s_sentIds.clear();
        s_requestPackets.clear();
        CPlayerNameDictionary::CreateInstance();
    }
    ~PlayerNames() override { CPlayerNameDictionary::DestroyInstance(); }

    CPlayerNameDictionary& names() { return *g_PlayerNameDictionary; }
    // Time moves before the queue is processed, so Frame(0) handles requests at the present
    // moment.
    void Frame(std::uint32_t advanceMs = 16)
    {
        clock.AdvanceMs(advanceMs);
        names().ProcessRequests();
    }

    ManualClock clock { 0xFFFF0000u };
    ScopedClock scopedClock { clock };
    ScopedGameDataHooks hooks { RequestSender() };
    const std::string nameless = GetMsgString(581);
};

TEST_F(PlayerNames, UnknownNamesAreAskedForOncePerFrameInOrder)
{
    // Id 7 is looked up twice but may be sent only once. Twelve frames give the ten different ids
    // their turn with some to spare.
    EXPECT_EQ(names().GetName(7), nameless);
    EXPECT_EQ(names().GetName(7), nameless);
    for (std::uint32_t id = 8; id < 17; ++id) {
        names().GetName(id);
    }
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
    }
    EXPECT_EQ(s_sentIds, (std::vector<std::uint32_t> { 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 }));
    EXPECT_EQ(s_requestPackets[0], (std::vector<std::uint8_t> { 0x69, 0x03, 7, 0, 0, 0 }));
    EXPECT_FALSE(names().HasName(7));
}

TEST_F(PlayerNames, InFlightRequestBlocksUntilItTimesOut)
{
    // The look-up is repeated before each frame because a request dropped while another is in
    // flight is not kept. The block ends 10000 ms after the send: 9999 ms still holds it, and the
    // last Frame(1) completes the interval.
    names().GetName(7);
    Frame(0);
    names().GetName(7);
    Frame(9999);
    EXPECT_EQ(s_sentIds.size(), 1u) << "dropped when reached while in flight";
    names().GetName(7);
    Frame(0);
    EXPECT_EQ(s_sentIds.size(), 1u) << "9999 ms after the send it still blocks";
    names().GetName(7);
    Frame(1);
    EXPECT_EQ(s_sentIds, (std::vector<std::uint32_t> { 7, 7 }));
}

TEST_F(PlayerNames, StaleNamesAreReturnedAndAskedForAgain)
{
    names().AddName(7, "Alice");
    clock.AdvanceMs(600000);
    EXPECT_EQ(names().GetName(7), "Alice");
    Frame(0);
    EXPECT_TRUE(s_sentIds.empty()) << "exactly the lifetime is still fresh";
    clock.AdvanceMs(1);
    EXPECT_EQ(names().GetName(7), "Alice");
    Frame(0);
    EXPECT_EQ(s_sentIds, std::vector<std::uint32_t> { 7 });
}

TEST_F(PlayerNames, AddNameAnswersRequests)
{
    names().GetName(7);
    Frame();
    names().AddName(7, "Alice");
    names().QueueRequest(7);
    names().AddName(8, "Bob"); // only pending: dropped unsent once reached
    names().QueueRequest(8);
    names().GetName(0);
    Frame();
    Frame();
    EXPECT_EQ(s_sentIds, std::vector<std::uint32_t> { 7 }) << "fresh names and id 0 are never sent";

    names().AddName(7, "Alicia");
    // Both stored names are now 1 ms past their lifetime, but only 7 is looked up, so only 7 is
    // asked for.
    clock.AdvanceMs(600001);
    names().GetName(7);
    Frame();
    EXPECT_EQ(s_sentIds, (std::vector<std::uint32_t> { 7, 7 })) << "the answered request no longer blocks";
    EXPECT_EQ(names().GetName(7), "Alicia");
}

TEST_F(PlayerNames, ClearForgetsEverything)
{
    names().AddName(7, "Alice");
    names().GetName(8);
    Frame();
    names().Clear();
    EXPECT_FALSE(names().HasName(7));
    // This second request comes 16 ms after the first, far inside the time for which an unanswered
    // one would block it.
    names().GetName(8);
    Frame();
    EXPECT_EQ(s_sentIds, (std::vector<std::uint32_t> { 8, 8 })) << "no request counts as in flight";
}

TEST_F(PlayerNames, WithoutASenderNothingLeavesTheQueue)
{
    // Id 7 must stay queued through a frame that has no sender, since it is not looked up again
    // before the hook returns.
    SetGameDataHooks({});
    names().GetName(7);
    Frame();
    SetGameDataHooks(RequestSender());
    Frame();
    EXPECT_EQ(s_sentIds, std::vector<std::uint32_t> { 7 });
}

TEST(PlayerNameByCharId, EmptyWithoutTheDictionary)
{
    EXPECT_EQ(GetPlayerNameByCharId(7), "");
}

// A server may name characters without end (answers nobody asked for, players that come and go):
// past the bound the names start over, with one log line, and are asked for again when needed.
TEST_F(PlayerNames, TheNamesStartOverPastTheBound)
{
    // Fills the dictionary exactly to its bound. Replacing id 1 adds no entry and so clears
    // nothing; the next new id empties it and is then stored itself, and the one after it finds
    // room, which is why a single log line is expected.
    for (std::uint32_t id = 1; id <= kMaxPlayerNames; ++id) {
        names().AddName(id, "n");
    }
    testing::internal::CaptureStderr();
    names().AddName(1, "again");
    EXPECT_TRUE(names().HasName(kMaxPlayerNames)) << "a stored id is replaced in place";
    names().AddName(kMaxPlayerNames + 1, "new");
    names().AddName(kMaxPlayerNames + 2, "newer");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(names().HasName(1));
    EXPECT_FALSE(names().HasName(kMaxPlayerNames));
    EXPECT_EQ(names().GetName(kMaxPlayerNames + 1), "new");
    EXPECT_EQ(names().GetName(kMaxPlayerNames + 2), "newer");
    EXPECT_EQ(names().GetName(1), nameless);
    Frame();
    EXPECT_EQ(s_sentIds, (std::vector<std::uint32_t> { 1 })) << "asked for again";
}

} // namespace
