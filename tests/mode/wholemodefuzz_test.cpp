// The whole game mode under random map-server traffic: seeded rounds of framed packets of every
// id the pump hands to a handler, with random bodies of legal and short lengths and the world's
// actor ids sprinkled into them, go through the pump into a mode with a world, its own player
// and three actors. No crash, no hang, and in the sanitizer build no report; every round's
// bytes are taken. A bounded run of a few seconds, so CI runs it with the other tests; a longer
// hunt sets QUEN_WHOLE_MODE_FUZZ_ROUNDS and QUEN_WHOLE_MODE_FUZZ_SEED (a failure names its seed).
#include "actorworldpacketfixture.h"
#include "net/packetlengthtable.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned long kWholeModeFuzzRounds = 1000;
constexpr unsigned long kWholeModeFuzzSeed = 20261214;
constexpr int kWholeModeFuzzPacketsPerRound = 24;
// Longest body a variable packet gets beyond its minimum: enough for a few list records.
constexpr std::uint32_t kWholeModeFuzzExtraBytes = 240;

// The environment's number of the name, or the default when it is unset or no number.
unsigned long WholeModeFuzzSetting(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    char* end = nullptr;
    const unsigned long value = text != nullptr ? std::strtoul(text, &end, 10) : 0;
    return text != nullptr && end != text && *end == '\0' ? value : fallback;
}

// The ids with a handler, less the map-server moves: they connect to the address the packet
// names, and a random address is no peer of a test.
std::vector<std::uint16_t> WholeModeFuzzIds(const CGamePacketPump& pump)
{
    std::vector<std::uint16_t> ids;
    for (const SPacketLengthRow& row : CPacketLengthTable::Rows()) {
        if (row.id != 0x0092 && row.id != 0x0AC7 && pump.SlotOf(row.id) == CGamePacketPump::ESlot::Handler) {
            ids.push_back(row.id);
        }
    }
    return ids;
}

class WholeModeFuzzTest : public ActorWorldPacketFixture {
protected:
    // One framed packet of the id: a fixed id at its length, a variable one at its minimum or
    // longer; one variable packet in 32 claims a length below its minimum, a framing error
    // that drops the rest of the frame's bytes.
    void AppendPacket(std::vector<std::uint8_t>& bytes, std::uint16_t id)
    {
        const SPacketInfo info = CPacketLengthTable::GetInfo(id);
        std::size_t length = std::size_t(info.length);
        if (info.kind == 0) {
            length += m_random() % (kWholeModeFuzzExtraBytes + 1);
        }
        const std::size_t at = bytes.size();
        bytes.resize(at + length);
        for (std::size_t i = at + 2; i < bytes.size(); ++i) {
            bytes[i] = std::uint8_t(m_random() % 4 == 0 ? 0 : m_random());
        }
        // Known actor ids at a few 4-byte places reach the paths that find an actor.
        const std::uint32_t known[] = { kActorWorldOwnId, kActorWorldMemberId, kActorWorldStrangerId };
        for (int n = 0; n < 3 && length >= 6; ++n) {
            const std::size_t offset = at + 2 + m_random() % (length - 5);
            const std::uint32_t id32 = known[m_random() % 3];
            for (int b = 0; b < 4; ++b) {
                bytes[offset + std::size_t(b)] = std::uint8_t(id32 >> (8 * b));
            }
        }
        bytes[at] = std::uint8_t(id);
        bytes[at + 1] = std::uint8_t(id >> 8);
        if (info.kind == 0) {
            const bool shortClaim = m_random() % 32 == 0 && length > 4;
            const std::size_t claimed = shortClaim ? m_random() % 4 : length;
            bytes[at + 2] = std::uint8_t(claimed);
            bytes[at + 3] = std::uint8_t(claimed >> 8);
        }
    }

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
                AppendPacket(bytes, ids[m_random() % ids.size()]);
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
    std::mt19937 m_random { static_cast<std::mt19937::result_type>(m_seed) };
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
