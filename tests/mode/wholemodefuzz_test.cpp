// The whole game mode under random map-server traffic: seeded rounds of framed packets of every
// id the pump hands to a handler, with random bodies of legal and short lengths and the world's
// actor ids sprinkled into them, go through the pump into a mode with a world, its own player
// and three actors. No crash, no hang, and in the sanitizer build no report; every round's
// bytes are taken. A bounded run of a few seconds, so CI runs it with the other tests; a longer
// hunt sets QUEN_WHOLE_MODE_FUZZ_ROUNDS and QUEN_WHOLE_MODE_FUZZ_SEED (a failure names its seed).
#include "actorworldpacketfixture.h"
#include "randommappackets.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kWholeModeFuzzRounds = 1000;
constexpr unsigned long kWholeModeFuzzSeed = 20261214;
constexpr int kWholeModeFuzzPacketsPerRound = 24;
constexpr std::uint32_t kWholeModeFuzzKnownIds[] = { kActorWorldOwnId, kActorWorldMemberId, kActorWorldStrangerId };

class WholeModeFuzzTest : public ActorWorldPacketFixture {
protected:
    // The rounds; the number of rounds that left bytes behind.
    int RunRounds()
    {
        TempInstallRoot root;
        const std::vector<std::uint16_t> ids = WholeModeFuzzIds(mode->Packets());
        int unfinished = 0;
        const unsigned long rounds = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_ROUNDS", kWholeModeFuzzRounds);
        for (unsigned long round = 0; round < rounds; ++round) {
            std::vector<std::uint8_t> bytes;
            for (int n = 0; n < kWholeModeFuzzPacketsPerRound; ++n) {
                m_packets.Append(bytes, m_packets.Pick(ids), kWholeModeFuzzKnownIds);
            }
            host.connection.InjectReceived(bytes);
            mode->ProcessPackets();
            host.log.clear();
            actorLog.clear();
            if (!mode->IsRunning()) {
                // A packet ended the mode (a disconnect, a restart): the rest waits for the
                // next mode, so the next round starts on a new one.
                host.connection.ResetReceiveQueues();
                TearDown();
                SetUp();
                continue;
            }
            unfinished += host.connection.ReceiveQueue().GetSize() != 0 ? 1 : 0;
        }
        return unfinished;
    }

    const unsigned long m_seed = WholeModeFuzzSetting("QUEN_WHOLE_MODE_FUZZ_SEED", kWholeModeFuzzSeed);
    RandomMapPackets m_packets { m_seed };
};

TEST_F(WholeModeFuzzTest, RandomPacketsOfEveryHandlerLeaveTheModeWhole)
{
    ASSERT_GT(WholeModeFuzzIds(mode->Packets()).size(), 250u); // the landed handlers, not an empty table
    // The rounds change the process's client state at random, so they run in a child of
    // their own and leave nothing to the tests after them.
    SCOPED_TRACE("QUEN_WHOLE_MODE_FUZZ_SEED=" + std::to_string(m_seed));
    EXPECT_EXIT(std::exit(RunRounds() == 0 && !HasFailure() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
